// Catalogue load time: a full Init of the committed puzzles.db and of a generated one of the same size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "catalogue/table_puzzle.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "kit/mode_type.h"
#include "support/positions.h"

namespace fs = std::filesystem;

namespace {

// Writes each block as column, row, orientation, type and length, joined by commas, with a space
// after every block, the last included. Column comes before row here, so a block at row 3, column
// 2 starts "2,3,".
std::string MapString(const Board& board) {
    std::string map;
    for (const Block& b : board.Blocks())
        map += std::to_string(b.Column()) + "," + std::to_string(b.Row()) + "," + std::to_string(b.Orientation()) +
               "," + std::to_string(b.BlockType()) + "," + std::to_string(b.Length()) + " ";
    return map;
}

// Each block's letter at its top-left cell; the cells it covers stay '.', which the reader skips.
std::string HardMap(const Board& board) {
    // 36 cells are the 6 x 6 board row by row, so row 2, column 3 lands at 2 * 6 + 3 = 15. Rows
    // and columns must stay within 0 to 5.
    std::string grid(36, '.');
    for (const Block& b : board.Blocks()) {
        const bool flat = b.IsHorizontal();
        // Player and fixed obstacle are tested before direction, so their letters carry neither
        // direction nor length. Of the others, a length of 3 gives '3' or 'C', and any other
        // length gives '2' or 'B'.
        grid[b.Row() * 6 + b.Column()] = b.BlockType() == player          ? 'X'
                                         : b.BlockType() == obstacleFixed ? '#'
                                         : flat                           ? (b.Length() == 3 ? '3' : '2')
                                                                          : (b.Length() == 3 ? 'C' : 'B');
    }
    return grid;
}

// The committed catalogue's shape: 5 levels of 300, 17 themes and 18 hard packs of 50, and
// three daily puzzles for each of 316 days; about 4,200 puzzles of 8 to 13 blocks.
int WriteGeneratedCatalogue(const fs::path& path) {
    // SQLite creates a missing file but not its folders. An earlier file has to go first, or
    // CREATE TABLE would meet tables that already exist.
    fs::create_directories(path.parent_path());
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The closing BEGIN puts all the inserts below into one transaction; without it each row would
    // be committed on its own, which is far slower.
    sqlite3_exec(db,
                 "CREATE TABLE puzzles(uid INTEGER PRIMARY KEY, level INTEGER, moves INTEGER, map TEXT, stage INTEGER,"
                 " reward INTEGER);"
                 "CREATE TABLE puzzles_daily(uid INTEGER PRIMARY KEY, day INTEGER, moves INTEGER, map TEXT, note TEXT,"
                 " reward_type TEXT, reward INTEGER);"
                 "CREATE TABLE puzzles_hard(uid INTEGER PRIMARY KEY, level INTEGER, moves INTEGER, map TEXT,"
                 " stage INTEGER, reward INTEGER);"
                 "BEGIN",
                 nullptr, nullptr, nullptr);
    // The fixed seed starts each run from the same random sequence, so timings of different runs
    // can be compared.
    std::mt19937 rng(2024);
    // rng() % 6 is 0 to 5, which gives 8 to 13 blocks. The generator is held by reference, so each
    // call moves it on.
    auto board = [&rng] { return RandomBoard(rng, 8 + static_cast<int>(rng() % 6)); };
    int rows = 0;
    // The numbered parameters let a statement place its values in any column order: the daily
    // insert puts ?5 before ?4. Moves cycle through 10 to 39 with the running row count: row 29
    // gets 39 and row 30 gets 10 again.
    auto insert = [&](const char* sql, int a, const std::string& map, int b, const char* text = nullptr) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, a);
        sqlite3_bind_int(statement, 2, 10 + rows % 30);
        sqlite3_bind_text(statement, 3, map.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 4, b);
        if (text) sqlite3_bind_text(statement, 5, text, -1, SQLITE_STATIC);
        sqlite3_step(statement);
        // A statement left unfinalized would keep sqlite3_close from closing the database.
        sqlite3_finalize(statement);
        ++rows;
    };
    // Levels and themes share the puzzles table and are told apart by the level column alone.
    for (int level = beginner; level <= ultimate; ++level)
        for (int id = 1; id <= 300; ++id)
            insert("INSERT INTO puzzles VALUES(NULL, ?1, ?2, ?3, ?4, 0)", level, MapString(board()), id);
    for (int theme = paris; theme <= singapore; ++theme)
        for (int id = 1; id <= 50; ++id)
            insert("INSERT INTO puzzles VALUES(NULL, ?1, ?2, ?3, ?4, 0)", theme, MapString(board()), id);
    for (int pack = hard_001; pack <= hard_018; ++pack)
        for (int id = 1; id <= 50; ++id) insert("INSERT INTO puzzles_hard VALUES(NULL, ?1, ?2, ?3, ?4, 0)", pack, HardMap(board()), id);
    // k = 0, 1, 2 gives rewards 1, 2, 3 with types "h", "h", "c". The total is 1500 + 850 + 900 +
    // 948 = 4198 rows.
    for (int day = 1; day <= 316; ++day)
        for (int k = 0; k < 3; ++k)
            insert("INSERT INTO puzzles_daily VALUES(NULL, ?1, ?2, ?3, '', ?5, ?4)", day, MapString(board()), 1 + k,
                   k == 2 ? "c" : "h");
    // Must come before the close, which would roll an open transaction back.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rows;
}

// Loads the catalogue in assetsFolder. With fromPackage, every run first deletes the working
// copy as a new build does, so it pays for the copy too.
void Init(benchmark::State& state, const std::string& assetsFolder, bool fromPackage) {
    engine::SetAssetsFolder(assetsFolder);
    std::size_t loaded = 0, skipped = 0;
    for (auto _ : state) {
        TablePuzzle table;
        if (!table.Init("puzzles.db", fromPackage, 30)) {
            state.SkipWithError(table.Error().c_str());
            return;
        }
        // Reset in each iteration, so the counter reports one load and not the sum of them all.
        loaded = 0;
        for (const auto& [level, list] : table.puzzles) loaded += list.size();
        for (const auto& [day, list] : table.dailyPuzzles) loaded += list.size();
        skipped = table.SkippedRows().size();
        benchmark::DoNotOptimize(table);
    }
    state.counters["records"] = static_cast<double>(loaded);
    state.counters["skipped_rows"] = static_cast<double>(skipped);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const fs::path scratch = fs::temp_directory_path() / ("makijam-catalogue-bench-" + std::to_string(getpid()));
    const fs::path generated = scratch / "generated";
    // Built once, before any benchmark runs, so generating it is in no timing.
    const int rows = WriteGeneratedCatalogue(generated / "puzzles.db");
    std::printf("generated catalogue: %d rows, %ju bytes\n", rows,
                static_cast<std::uintmax_t>(fs::file_size(generated / "puzzles.db")));
    // Each load would otherwise print the working copy's deletion lines.
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});

    struct Run {
        const char* name;
        std::string folder;
        bool fromPackage;
    };
    std::vector<Run> runs = {{"Init/generated/working_copy", generated.string(), false},
                             {"Init/generated/from_package", generated.string(), true}};
    const fs::path committed = fs::path(MAKIJAM_ASSETS_DIR) / "puzzles.db";
    if (fs::exists(committed)) {
        runs.push_back({"Init/committed/working_copy", MAKIJAM_ASSETS_DIR, false});
        runs.push_back({"Init/committed/from_package", MAKIJAM_ASSETS_DIR, true});
    } else {
        std::printf("note: %s is not there yet; only the generated catalogue is measured\n", committed.c_str());
    }
    // This only registers; the functions run in RunSpecifiedBenchmarks, after the loop variable is
    // gone, so run and data are captured by value.
    for (const Run& run : runs) {
        // Each run gets its own data folder, so the first iteration of a working-copy run
        // makes the copy and the rest find it.
        benchmark::RegisterBenchmark(run.name,
                                     [run, data = scratch / "data" / run.name](benchmark::State& state) {
                                         // The slashes in the name nest the folders, as in
                                         // data/Init/generated/working_copy. The library may call
                                         // this function several times, and the later calls find
                                         // the same folder.
                                         engine::SetDataFolder(data);
                                         Init(state, run.folder, run.fromPackage);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(scratch);
    return 0;
}
