// makijam --play runs whole stages headless with play-solution; the saved records show the clears.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "catalogue/table_puzzle.h"
#include "engine/folders.h"
#include "kit/mode_type.h"
#include "support/headless_run.h"

namespace {

namespace fs = std::filesystem;

class StageClearE2E : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("makijam-e2e-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::pair<int, std::string> Run(const std::string& script, int stage) {
        const HeadlessOutcome run = RunHeadless(MAKIJAM, dir_, script, "--play beginner " + std::to_string(stage));
        return {run.status, run.err};
    }
    fs::path dir_;
};

TEST_F(StageClearE2E, PlaysBeginnerStagesFiveAndFiftyToTheClearAndOpensTheNext) {
    engine::SetAssetsFolder(MAKIJAM_ASSETS_DIR);
    engine::SetDataFolder(dir_ / "catalogue");
    TablePuzzle catalogue;
    ASSERT_TRUE(catalogue.Init("puzzles.db", false, 0)) << catalogue.Error();
    for (int stage : {5, 50}) {
        const int id = catalogue.GetStartStageId(beginner) + stage - 1;
        const std::string key = "0_" + std::to_string(id), next = "0_" + std::to_string(id + 1);
        const auto [status, err] =
            // Stage 50 is a reward stage: its banner first, and its reward before the clear panel.
            Run("wait 2.5\nexpect-scene Game\nplay-solution\nwait 6\nexpect-pref " + key +
                    " 1|0|3|" + std::to_string(catalogue.GetMinMove(beginner, id)) + "|1\nexpect-pref " + next +
                    " 0|0|0|0|0\nexpect-text Perfect!\n",
                stage);
        EXPECT_EQ(status, 0) << "stage " << stage << ": " << err;
    }
}

TEST_F(StageClearE2E, ABadStageOrMoveIsNamed) {
    const auto [status, err] = Run("frames 1\n", 999);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("stage 999 is not in the pack"), std::string::npos) << err;
    const auto [blocked, why] = Run("wait 1\nmove-block 0 2 5\n", 5);
    EXPECT_EQ(blocked, 1);
    EXPECT_NE(why.find("block 0 stopped at (2, 1), not at (2, 5)"), std::string::npos) << why;
}

}  // namespace
