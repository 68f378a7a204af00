// libFuzzer target: any bytes as the packaged puzzles.db go through a full Init, which either
// loads, and then every record serves its lookups, or refuses the file with a message and
// leaves no working copy; nothing may escape or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "catalogue/table_puzzle.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "fuzz/fuzz_check.h"

namespace fs = std::filesystem;

namespace {

fs::path& Root() {
    static fs::path root = fs::temp_directory_path() / ("makijam-catalogue-fuzz-" + std::to_string(getpid()));
    return root;
}

// Every lookup a loaded catalogue offers, at the edges of each level and day. A board
// that was accepted at load must build again: a MapError here escapes and is a finding.
void Exercise(const TablePuzzle& table) {
    for (const auto& [level, list] : table.puzzles) {
        const int first = table.GetStartStageId(level), last = table.GetEndStageID(level);
        for (const int id : {first, last, last + 1}) {
            table.GetPuzzle(level, id);
            table.GetMinMove(level, id);
            table.GetRewardNum(level, id);
            FUZZ_REQUIRE(table.GetStageNumber(level, id) >= 1);
        }
        FUZZ_REQUIRE(table.GetPuzzelCount(level) == static_cast<int>(list.size()));
    }
    for (const int day : {1, 2, 11, 30, table.dailyMaxDay, table.dailyMaxDay + 1}) {
        try {
            const int count = table.GetDailyPuzzleCount(day);
            for (int index = 0; index <= count; ++index) {
                table.GetDailyPuzzle(day, index);
                table.GetDailyPuzzleRewardType(day, index);
                table.GetDailyPuzzleRewardNum(day, index);
            }
        } catch (const std::out_of_range&) {
            // A catalogue without day 1 has nothing to fall back on; the game never ships one.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetAssetsFolder((Root() / "assets").string());
    engine::SetDataFolder(Root() / "data");
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    fs::create_directories(Root() / "assets");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(Root(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(Root() / "assets" / "puzzles.db", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    TablePuzzle table;
    // The first byte picks the play days, so the daily window moves too.
    const int playDays = size > 0 ? data[0] % 64 : 0;
    if (table.Init("puzzles.db", true, playDays)) {
        Exercise(table);
    } else {
        FUZZ_REQUIRE(!table.Error().empty());
        FUZZ_REQUIRE(!fs::exists(Root() / "data" / "puzzles.db"));
    }
    return 0;
}
