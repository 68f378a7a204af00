// makijam on a data folder another copy of the game is using: refused with a message naming the holder; started once it is free.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/folders.h"
#include "support/headless_run.h"

namespace {

namespace fs = std::filesystem;

TEST(MakijamDataFolder, ASecondCopyOnTheSameDataFolderIsRefusedUntilTheFirstEnds) {
    const fs::path dir = fs::temp_directory_path() / ("makijam-data-folder-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string script = "wait 4\nexpect-scene title\n";
    {
        const engine::DataFolderLock running(dir / "data");  // this test process plays the first copy
        ASSERT_EQ(running.Refusal(), "");
        const HeadlessOutcome second = RunHeadless(MAKIJAM, dir, script);
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(second.err, "makijam: another copy of the game (process " + std::to_string(getpid()) +
                                  ") is running with the data folder " + (dir / "data").string() +
                                  "; close it first, or give this one a folder of its own with --data-dir\n");
        EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db")) << "the refused copy opened the store";
    }
    const HeadlessOutcome alone = RunHeadless(MAKIJAM, dir, script);
    EXPECT_EQ(alone.status, 0) << alone.err;
    fs::remove_all(dir);
}

}  // namespace
