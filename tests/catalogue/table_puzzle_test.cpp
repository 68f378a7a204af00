// The puzzle catalogue over real SQLite files: what it loads, its lookups, and damaged files and rows.
#include "catalogue/table_puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "catalogue/sqlite_util.h"
#include "catalogue_files.h"
#include "kit/mode_type.h"

namespace {

namespace fs = std::filesystem;

std::string BoardId(const std::string& map) { return PuzzleRecords::PuzzleInfoBase(map, 0, 0).CreateBoard().ID; }

// Many rows, so that the file spans many pages and a cut or a scribble lands inside the tables.
void WriteLargeCatalogue(const fs::path& path) {
    CatalogueFile file(path, (std::string("PRAGMA page_size=512;") + kCatalogueSchema).c_str());
    file.Sql("BEGIN");
    for (int id = 1; id <= 400; ++id) file.Stage(beginner, id, kMapB, id);
    file.Daily(1, kMapA).Hard(hard_001, 1, kHardMap).Sql("COMMIT");
}

class TablePuzzleTest : public CatalogueTest {
protected:
    TablePuzzle table;
};

TEST_F(TablePuzzleTest, ReadsEachTableByColumnPosition) {
    CatalogueFile(Package())
        .Stage(beginner, 1, kMapA, 7, 1)
        .Stage(beginner, 2, kMapB + " \n", 8, -20)
        .Stage(paris, 31, kMapB, 3, 0)
        .Hard(hard_002, 1, kHardMap, 4, 2)
        .Daily(1, kMapA, 6, "c", 30)
        .Daily(2, kMapB, 9, "h", 2);

    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    EXPECT_TRUE(table.init);
    EXPECT_EQ(table.Error(), "");
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(table.GetPuzzelCount(beginner), 2);
    EXPECT_EQ(table.GetStartStageId(beginner), 1);
    EXPECT_EQ(table.GetEndStageID(beginner), 2);
    EXPECT_EQ(table.GetMinMove(beginner, 2), 8);
    EXPECT_EQ(table.GetRewardNum(beginner, 2), -20);
    EXPECT_EQ(table.GetPuzzle(beginner, 1).ID, BoardId(kMapA));
    EXPECT_EQ(table.GetPuzzle(beginner, 2).ID, BoardId(kMapB));
    EXPECT_EQ(table.GetStartStageId(paris), 31);
    EXPECT_EQ(table.GetEndStageID(paris), 31);

    EXPECT_EQ(table.GetPuzzle(hard_002, 1).ID, BoardId("0,2,1,1,2 2,2,0,0,2 1,4,0,0,2"));
    EXPECT_EQ(table.GetMinMove(hard_002, 1), 4);
    EXPECT_EQ(table.GetRewardNum(hard_002, 1), 2);

    EXPECT_EQ(table.dailyMaxDay, 2);
    EXPECT_EQ(table.GetDailyPuzzle(1, 0).ID, BoardId(kMapA));
    EXPECT_EQ(table.GetDailyPuzzleRewardType(1, 0), PuzzleRewardType::Coin);
    EXPECT_EQ(table.GetDailyPuzzleRewardNum(1, 0), 30);
    EXPECT_EQ(table.GetDailyPuzzleInfo(2, 0).minMove, 9);
    EXPECT_EQ(table.GetDailyPuzzleRewardType(2, 0), PuzzleRewardType::Hint);
}

TEST_F(TablePuzzleTest, InitTwiceLoadsOnce) {
    CatalogueFile(Package()).Stage(beginner, 1, kMapA, 7).Daily(1, kMapA);
    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    CatalogueFile(Package()).Stage(beginner, 1, kMapB, 9).Stage(beginner, 2, kMapB).Daily(1, kMapA);
    infos.clear();

    EXPECT_TRUE(table.Init("puzzles.db", true, 1));
    EXPECT_TRUE(infos.empty());  // not even the working copy was touched
    EXPECT_EQ(table.GetPuzzelCount(beginner), 1);
    EXPECT_EQ(table.GetMinMove(beginner, 1), 7);
}

TEST_F(TablePuzzleTest, StageIdZeroIsSkippedInPuzzlesOnly) {
    CatalogueFile(Package())
        .Stage(beginner, 0, kMapA, 99)
        .Stage(beginner, 1, kMapA, 1)
        .Stage(beginner, 2, kMapA, 2)
        .Hard(hard_001, 0, kHardMap, 50)
        .Hard(hard_001, 1, kHardMap, 51);
    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    EXPECT_EQ(table.GetPuzzelCount(beginner), 2);
    EXPECT_EQ(table.GetStartStageId(beginner), 1);
    EXPECT_EQ(table.GetMinMove(beginner, 1), 1);
    EXPECT_EQ(table.GetPuzzelCount(hard_001), 2);
    EXPECT_EQ(table.GetStartStageId(hard_001), 0);
    EXPECT_EQ(table.GetMinMove(hard_001, 0), 50);
    EXPECT_TRUE(table.SkippedRows().empty());
}

TEST_F(TablePuzzleTest, StageLookupsCountFromTheLevelsFirstIdAndStopAtItsLast) {
    CatalogueFile(Package()).Stage(master, 5, kMapA, 5).Stage(master, 6, kMapA, 6).Stage(master, 7, kMapA, 7);
    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    const struct {
        int id, minMove, stageNumber;
    } cases[] = {{5, 5, 1}, {6, 6, 2}, {7, 7, 3}, {8, 7, 4}, {1000, 7, 996}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.GetMinMove(master, c.id), c.minMove) << c.id;
        EXPECT_EQ(table.GetPuzzleInfo(master, c.id).GetID(), c.minMove) << c.id;
        EXPECT_EQ(table.GetStageNumber(master, c.id), c.stageNumber) << c.id;
    }
}

TEST_F(TablePuzzleTest, LookupsOfALevelOrDayWithoutPuzzlesThrowNamingIt) {
    CatalogueFile(Package()).Stage(master, 5, kMapA);
    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    auto messageOf = [](auto lookup) -> std::string {
        try {
            lookup();
        } catch (const std::out_of_range& e) {
            return e.what();
        }
        return "no exception";
    };
    EXPECT_EQ(messageOf([&] { table.GetPuzzle(super, 1); }), "TablePuzzle: no puzzles for level 3");
    EXPECT_EQ(messageOf([&] { table.GetPuzzelCount(1017); }), "TablePuzzle: no puzzles for level 1017");
    EXPECT_EQ(messageOf([&] { table.GetMinMove(master, 4); }),
              "TablePuzzle: stage 4 lies before the first stage 5 of level 2");
    EXPECT_EQ(messageOf([&] { table.GetDailyPuzzle(7, 0); }),
              "TablePuzzle: no daily puzzles for day 7, nor for day 1 in its place");
}

TEST_F(TablePuzzleTest, DailyRowsAreKeptInAWindowAroundThePlayDays) {
    auto range = [](int from, int to) {
        std::set<int> days;
        for (int day = from; day <= to; ++day) days.insert(day);
        return days;
    };
    auto join = [](std::set<int> a, const std::set<int>& b) { return a.insert(b.begin(), b.end()), a; };
    const struct {
        int lastDay, playDays;
        std::set<int> loaded;
    } cases[] = {
        {45, 30, join(range(1, 10), range(30, 40))},
        {45, 0, range(1, 11)},
        {45, -3, range(1, 11)},
        {45, 5, range(1, 15)},
        {12, 30, range(1, 10)},
    };
    for (const auto& c : cases) {
        CatalogueFile file(Package());
        for (int day = c.lastDay; day >= 1; --day) file.Daily(day, kMapA, day);  // order does not matter
        TablePuzzle daily;
        ASSERT_TRUE(daily.Init("puzzles.db", true, c.playDays));
        std::set<int> loaded;
        for (const auto& [day, list] : daily.dailyPuzzles) loaded.insert(day);
        EXPECT_EQ(loaded, c.loaded) << c.lastDay << " days, play days " << c.playDays;
        EXPECT_EQ(daily.dailyMaxDay, c.lastDay);
    }
}

TEST_F(TablePuzzleTest, DailyDaysWrapAroundTheTableThenFallBackToDayOne) {
    const struct {
        int lastDay, playDays, day, served;
    } cases[] = {
        {45, 30, 35, 35},  // loaded
        {45, 30, 20, 1},   // 20 mod 45 is 20, outside the window
        {45, 30, 50, 5},   // wraps to day 5
        {45, 30, 90, 1},   // wraps to day 0, which has none
        {15, 5, 20, 5},    // wraps to day 5, loaded through the window
        {15, 5, -4, 1},
    };
    for (const auto& c : cases) {
        CatalogueFile file(Package());
        for (int day = 1; day <= c.lastDay; ++day) file.Daily(day, kMapA, day);
        TablePuzzle daily;
        ASSERT_TRUE(daily.Init("puzzles.db", true, c.playDays));
        EXPECT_EQ(daily.ConvertDailyPuzzleDay(c.day), c.served) << c.day;
        EXPECT_EQ(daily.GetDailyPuzzleInfo(c.day, 0).minMove, c.served) << c.day;
    }
}

TEST_F(TablePuzzleTest, DailyIndexPastTheDaysPuzzlesGivesTheFirst) {
    CatalogueFile(Package()).Daily(1, kMapA, 10).Daily(1, kMapA, 11).Daily(1, kMapA, 12).Daily(2, kMapB, 20);
    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    EXPECT_EQ(table.GetDailyPuzzleCount(1), 3);
    EXPECT_EQ(table.GetDailyPuzzleCount(2), 1);
    EXPECT_EQ(table.GetDailyPuzzleCount(40), 3);  // served by day 1
    const struct {
        int index, minMove;
    } cases[] = {{0, 10}, {1, 11}, {2, 12}, {3, 10}, {-1, 10}};
    for (const auto& c : cases) EXPECT_EQ(table.GetDailyPuzzleInfo(1, c.index).minMove, c.minMove) << c.index;
    EXPECT_EQ(table.GetDailyPuzzleInfo(2, 1).minMove, 20);
}

TEST_F(TablePuzzleTest, RewardCodesOtherThanCoinGiveHints) {
    CatalogueFile file(Package());
    for (const char* code : {"h", "c", "x", "", "C"}) file.Daily(1, kMapA, 5, code, 3);
    file.Sql("INSERT INTO puzzles_daily VALUES(NULL, 1, 5, '" + kMapA + "', NULL, NULL, 3)");
    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    const PuzzleRewardType expected[] = {PuzzleRewardType::Hint, PuzzleRewardType::Coin, PuzzleRewardType::Hint,
                                         PuzzleRewardType::Hint, PuzzleRewardType::Hint, PuzzleRewardType::Hint};
    ASSERT_EQ(table.GetDailyPuzzleCount(1), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(table.GetDailyPuzzleRewardType(1, i), expected[i]) << i;
}

TEST_F(TablePuzzleTest, EveryCallBuildsAFreshBoard) {
    CatalogueFile(Package()).Stage(beginner, 1, kMapA).Daily(1, kMapA);
    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    for (auto get : {+[](const TablePuzzle& t) { return t.GetPuzzle(beginner, 1); },
                     +[](const TablePuzzle& t) { return t.GetDailyPuzzle(1, 0); }}) {
        Board first = get(table);
        const Board second = get(table);
        EXPECT_NE(&first.Blocks(), &second.Blocks());
        first.AddNewValue(1, 2);
        EXPECT_EQ(second.Blocks()[1].Row(), 0);
        EXPECT_EQ(get(table).Blocks()[1].Row(), 0);
    }
}

TEST_F(TablePuzzleTest, TheWorkingCopyIsMadeOnceAndReplacedOnlyWithDeleteOld) {
    CatalogueFile(Package()).Stage(beginner, 1, kMapA, 1);
    ASSERT_TRUE(TablePuzzle().Init("puzzles.db", false, 1));
    EXPECT_EQ(ReadBytes(WorkingCopy()), ReadBytes(Package()));

    CatalogueFile(Package()).Stage(beginner, 1, kMapA, 2);
    TablePuzzle kept;
    ASSERT_TRUE(kept.Init("puzzles.db", false, 1));
    EXPECT_EQ(kept.GetMinMove(beginner, 1), 1);
    EXPECT_TRUE(infos.empty());

    TablePuzzle replaced;
    ASSERT_TRUE(replaced.Init("puzzles.db", true, 1));
    EXPECT_EQ(replaced.GetMinMove(beginner, 1), 2);
    EXPECT_EQ(infos, (std::vector<std::string>{"SQLiteUtil.DeleteDataFile - before delete: puzzles.db",
                                               "SQLiteUtil.DeleteDataFile - after delete: puzzles.db"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TablePuzzleTest, AnEditedWorkingCopyIsCopiedAfreshFromItsPackage) {
    const struct {
        const char* name;
        std::function<void(const fs::path& copy)> spoil;
    } cases[] = {
        // In range, so that only the digest can tell: a 1-move stage is an easy perfect.
        {"a row edited within range",
         [](const fs::path& copy) { CatalogueFile::Edit(copy, "UPDATE puzzles SET moves = 1"); }},
        {"a row added",
         [](const fs::path& copy) {
             CatalogueFile::Edit(copy, "INSERT INTO puzzles VALUES(9, 0, 3, '1,2,1,1,2', 3, 0)");
         }},
        {"the digest record gone (a copy made before records)",
         [](const fs::path&) { fs::remove(SQLiteUtil::GetDigestPath("puzzles.db")); }},
        {"the digest record of other bytes",
         [](const fs::path&) { WriteBytes(SQLiteUtil::GetDigestPath("puzzles.db"), std::string(64, '0') + "\n"); }},
    };
    CatalogueFile(Package()).Stage(beginner, 1, kMapA, 7).Stage(beginner, 2, kMapB, 9).Daily(1, kMapA);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TablePuzzle().Init("puzzles.db", true, 1));
        c.spoil(WorkingCopy());
        infos.clear();
        TablePuzzle loaded;
        ASSERT_TRUE(loaded.Init("puzzles.db", false, 1)) << loaded.Error();
        EXPECT_EQ(loaded.GetMinMove(beginner, 1), 7);
        EXPECT_EQ(loaded.GetPuzzelCount(beginner), 2);
        EXPECT_EQ(ReadBytes(WorkingCopy()), ReadBytes(Package()));
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0].rfind("TablePuzzle.Init - the working copy " + WorkingCopy().string() + " ", 0), 0u)
            << infos[0];
        EXPECT_TRUE(infos[0].ends_with("; copying the package afresh")) << infos[0];
        EXPECT_TRUE(errors.empty());
        infos.clear();
        ASSERT_TRUE(TablePuzzle().Init("puzzles.db", false, 1));  // the fresh copy is kept
        EXPECT_TRUE(infos.empty());
    }
    // Without a package there is nothing to copy afresh: the edited copy is read, row by row checked.
    CatalogueFile::Edit(WorkingCopy(), "UPDATE puzzles SET moves = 0 WHERE stage = 2");
    fs::remove(Package());
    TablePuzzle alone;
    ASSERT_TRUE(alone.Init("puzzles.db", false, 1));
    EXPECT_EQ(alone.GetPuzzelCount(beginner), 1);
    ASSERT_EQ(alone.SkippedRows().size(), 1u);
    EXPECT_NE(alone.SkippedRows()[0].find("column 2 (minimum moves) 0 is outside 1 to 100; row skipped"),
              std::string::npos);
}

TEST_F(TablePuzzleTest, AWorkingCopyIsReadWithoutWritingAnythingBesideIt) {
    // A package left in WAL mode would otherwise make SQLite create -wal and -shm files.
    CatalogueFile(Package()).Sql("PRAGMA journal_mode=WAL").Stage(beginner, 1, kMapA);
    ASSERT_TRUE(TablePuzzle().Init("puzzles.db", false, 1));
    const std::string before = ReadBytes(WorkingCopy());
    ASSERT_TRUE(TablePuzzle().Init("puzzles.db", false, 1));
    EXPECT_EQ(ReadBytes(WorkingCopy()), before);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(WorkingCopy().parent_path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"puzzles.db", "puzzles.db.sha256"}));  // the copy and its digest
}

// One way of spoiling a catalogue: it writes the package (or leaves it out).
struct Spoiled {
    const char* name;
    void (*make)(const fs::path& package);
    const char* reason;
};

const Spoiled kSpoiledCatalogues[] = {
    {"missing", [](const fs::path&) {}, "does not exist"},
    {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "is not a file"},
    {"empty", [](const fs::path& p) { WriteBytes(p, ""); }, "is empty (0 bytes)"},
    {"garbage", [](const fs::path& p) { WriteBytes(p, std::string(3000, '\x9c') + "not a database"); },
     "is not a SQLite database"},
    {"truncated",
     [](const fs::path& p) {
         WriteLargeCatalogue(p);
         WriteBytes(p, ReadBytes(p).substr(0, 512 * 9));
     },
     "is damaged"},
    {"scribbled over",
     [](const fs::path& p) {
         WriteLargeCatalogue(p);
         std::string bytes = ReadBytes(p);
         for (std::size_t i = 512 * 1; i < 512 * 3; ++i) bytes[i] = static_cast<char>(i * 31);  // b-tree pages
         WriteBytes(p, bytes);
     },
     "is damaged"},
    {"without a table", [](const fs::path& p) { CatalogueFile(p).Sql("DROP TABLE puzzles_hard"); },
     "has no readable table puzzles_hard (no such table: puzzles_hard)"},
    {"with a view for a table",
     [](const fs::path& p) {
         CatalogueFile(p).Sql("DROP TABLE puzzles; CREATE VIEW puzzles AS SELECT * FROM puzzles_hard");
     },
     "has no readable table puzzles (access to view \"puzzles\" prohibited)"},
    {"with too few columns",
     [](const fs::path& p) {
         CatalogueFile(p).Sql("DROP TABLE puzzles_daily; CREATE TABLE puzzles_daily(a, b, c, d, e)");
     },
     "has a table puzzles_daily of 5 columns; 7 are needed"},
};

TEST_F(TablePuzzleTest, AnUnusableCatalogueGivesOneClearMessageAndLeavesNoWorkingCopy) {
    for (const Spoiled& spoiled : kSpoiledCatalogues) {
        SCOPED_TRACE(spoiled.name);
        fs::remove_all(Root() / "assets");
        fs::remove_all(Root() / "data");
        spoiled.make(Package());
        errors.clear();
        TablePuzzle broken;
        EXPECT_FALSE(broken.Init("puzzles.db", false, 1));
        EXPECT_FALSE(broken.init);
        EXPECT_TRUE(broken.puzzles.empty() && broken.dailyPuzzles.empty());
        EXPECT_NE(broken.Error().find(spoiled.reason), std::string::npos) << broken.Error();
        EXPECT_NE(broken.Error().find(Package().string()), std::string::npos) << broken.Error();
        EXPECT_EQ(errors, std::vector<std::string>{broken.Error()});
        EXPECT_FALSE(fs::exists(WorkingCopy()));
        EXPECT_THROW(broken.GetPuzzle(beginner, 1), std::out_of_range);
    }
}

TEST_F(TablePuzzleTest, APackageThatCannotBeReachedIsAReadError) {
    CatalogueFile(Package()).Stage(beginner, 1, kMapA);
    engine::SetAssetsFolder("jar:file://" + (Root() / "game.apk").string() + "!/assets");
    EXPECT_FALSE(table.Init("puzzles.db", false, 1));
    EXPECT_EQ(table.Error(), "Puzzle catalogue puzzles.db not loaded: the packaged file jar:file://" +
                                 (Root() / "game.apk").string() +
                                 "!/assets/puzzles.db cannot be read: only file:// locations can be read here");
    EXPECT_FALSE(fs::exists(WorkingCopy()));

    // Once the package can be reached, the next start loads it: nothing stale was left behind.
    engine::SetAssetsFolder("file://" + (Root() / "assets").string());
    EXPECT_TRUE(table.Init("puzzles.db", false, 1));
    EXPECT_EQ(table.GetPuzzelCount(beginner), 1);
}

TEST_F(TablePuzzleTest, ADamagedWorkingCopyIsReplacedFromAGoodPackage) {
    CatalogueFile(Package()).Stage(beginner, 1, kMapA, 7);
    for (const Spoiled& spoiled : kSpoiledCatalogues) {
        if (spoiled.reason == std::string("does not exist")) continue;
        SCOPED_TRACE(spoiled.name);
        fs::remove_all(Root() / "data");
        spoiled.make(WorkingCopy());
        TablePuzzle healed;
        EXPECT_TRUE(healed.Init("puzzles.db", false, 1)) << healed.Error();
        EXPECT_EQ(healed.GetMinMove(beginner, 1), 7);
        EXPECT_EQ(ReadBytes(WorkingCopy()), ReadBytes(Package()));
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(TablePuzzleTest, ADamagedWorkingCopyWithoutAGoodPackageNamesBothProblems) {
    const struct {
        bool package;
        const char* message;
    } cases[] = {
        {false, ", and the packaged file {package} does not exist"},
        {true, ", and the packaged file {package} is empty (0 bytes)"},
    };
    for (const auto& c : cases) {
        fs::remove_all(Root() / "assets");
        if (c.package) WriteBytes(Package(), "");
        WriteBytes(WorkingCopy(), "garbage, not a catalogue at all.");
        errors.clear();
        TablePuzzle broken;
        EXPECT_FALSE(broken.Init("puzzles.db", false, 1));
        std::string expected = c.message;
        expected.replace(expected.find("{package}"), 9, Package().string());
        EXPECT_EQ(broken.Error(), "Puzzle catalogue puzzles.db not loaded: the working copy " + WorkingCopy().string() +
                                      " is not a SQLite database (file is not a database)" + expected);
        EXPECT_EQ(errors, std::vector<std::string>{broken.Error()});
        EXPECT_FALSE(fs::exists(WorkingCopy()));
    }
}

// A bad row is put between two good ones of the same table.
struct BadRow {
    const char* table;
    const char* row;  // the values after column 0
    const char* problem;
};

const BadRow kBadRows[] = {
    {"puzzles", "'one', 5, '1,2,1,1,2', 2, 0", "column 1 (level) is text, not an integer"},
    {"puzzles", "0, 5, X'312C32', 2, 0", "column 3 (map) is a blob, not text"},
    {"puzzles", "0, 5, '1,2,1,1,2', 2.5, 0", "column 4 (stage id) is a real number, not an integer"},
    {"puzzles", "0, 5, '1,2,1,1,2', 2, NULL", "column 5 (reward amount) is absent (NULL), not an integer"},
    {"puzzles", "0, 5000000000, '1,2,1,1,2', 2, 0", "column 2 (minimum moves) 5000000000 does not fit 32 bits"},
    {"puzzles", "0, 5, '1,2,1,1,2 4,0,0,3', 2, 0", "column 3 (map): map element 2 \"4,0,0,3\" has 4 fields"},
    {"puzzles", "0, 5, '4,0,0,0,3', 2, 0", "column 3 (map): the map has no player block"},
    {"puzzles", "0, 5, '1,2,1,1,2 2,1,0,0,2', 2, 0", "overlaps map element 1"},
    {"puzzles", "0, 5, '1,2,1,1,2 5,4,0,0,3', 2, 0", "leaves the 6 x 6 grid"},
    {"puzzles_daily", "'first', 5, '1,2,1,1,2', '', 'h', 1", "column 1 (day) is text, not an integer"},
    {"puzzles_daily", "1, 5, '1,2,1,1,2', '', X'68', 1", "column 5 (reward type) is a blob, not text"},
    {"puzzles_daily", "1, 5, '1,2,1,1,2', '', 'c', 'ten'", "column 6 (reward amount) is text, not an integer"},
    {"puzzles_daily", "1, 5, '', '', 'c', 1", "column 3 (map): map element 1 \"\" has 1 fields"},
    {"puzzles_hard", "1001, 5, '............X.B.........B..........', 2, 0",
     "column 3 (hard map): a hard map has 36 characters, this one 35"},
    {"puzzles_hard", "1001, 5, '............X.Q.....................', 2, 0",
     "column 3 (hard map): map element 2 \"2,2,0,0,0\": length 0 is out of range (2 to 3)"},
    {"puzzles_hard", "1001, 5, '.B....2.....X.......................', 2, 0", "overlaps map element 1"},
    {"puzzles_hard", "1001, 5, '............X...3...................', 2, 0", "leaves the 6 x 6 grid"},
    {"puzzles_hard", "1001, NULL, '............X.......................', 2, 0", "column 2 (minimum moves) is absent"},
    // Values out of range, and stage ids that do not follow (the good rows are stages 1 and 2).
    {"puzzles", "0, 0, '1,2,1,1,2', 2, 0", "column 2 (minimum moves) 0 is outside 1 to 100"},
    {"puzzles", "0, -5, '1,2,1,1,2', 2, 0", "column 2 (minimum moves) -5 is outside 1 to 100"},
    {"puzzles", "0, 101, '1,2,1,1,2', 2, 0", "column 2 (minimum moves) 101 is outside 1 to 100"},
    {"puzzles", "0, 5, '1,2,1,1,2', 2, 2147483647", "column 5 (reward amount) 2147483647 is outside -100 to 5"},
    {"puzzles", "0, 5, '1,2,1,1,2', 2, -101", "column 5 (reward amount) -101 is outside -100 to 5"},
    {"puzzles", "0, 5, '1,2,1,1,2', 1, 0", "column 4 (stage id) 1 repeats or goes back after 1 in level 0"},
    {"puzzles", "0, 5, '1,2,1,1,2', 3, 0", "column 4 (stage id) 3 leaves a gap after 1 in level 0"},
    {"puzzles_hard", "1001, 5, '............X.......................', 1, 0",
     "column 4 (stage id) 1 repeats or goes back after 1 in level 1001"},
    {"puzzles_hard", "1001, 150, '............X.......................', 2, 0",
     "column 2 (minimum moves) 150 is outside 1 to 100"},
    {"puzzles_daily", "0, 5, '1,2,1,1,2', '', 'h', 1", "column 1 (day) 0 is before day 1"},
    {"puzzles_daily", "1, 5, '1,2,1,1,2', '', 'h', 6", "column 6 (reward amount) of hints 6 is outside 1 to 5"},
    {"puzzles_daily", "1, 5, '1,2,1,1,2', '', 'c', 0", "column 6 (reward amount) of coins 0 is outside 1 to 100"},
    {"puzzles_daily", "1, 5, '1,2,1,1,2', '', 'c', 101", "column 6 (reward amount) of coins 101 is outside 1 to 100"},
};

TEST_F(TablePuzzleTest, ARowThatCannotBeReadIsReportedAndSkipped) {
    for (const BadRow& bad : kBadRows) {
        SCOPED_TRACE(bad.row);
        const std::string table(bad.table);
        const int level = table == "puzzles" ? beginner : hard_001;
        CatalogueFile file(Package());
        if (table == "puzzles_daily") {
            file.Daily(1, kMapA, 1).Sql("INSERT INTO puzzles_daily VALUES(70, " + std::string(bad.row) + ")");
            file.Daily(1, kMapA, 3);
        } else {
            const bool hard = table == "puzzles_hard";
            hard ? file.Hard(level, 1, kHardMap, 1) : file.Stage(level, 1, kMapA, 1);
            file.Sql("INSERT INTO " + table + " VALUES(70, " + bad.row + ")");
            hard ? file.Hard(level, 2, kHardMap, 3) : file.Stage(level, 2, kMapA, 3);
            file.Daily(1, kMapA);
        }
        errors.clear();
        TablePuzzle loaded;
        ASSERT_TRUE(loaded.Init("puzzles.db", true, 1)) << loaded.Error();

        ASSERT_EQ(loaded.SkippedRows().size(), 1u);
        const std::string& line = loaded.SkippedRows()[0];
        EXPECT_EQ(line.rfind("Puzzle catalogue " + WorkingCopy().string() + ": table " + table +
                                 ", row 2 (column 0 = 70): ",
                             0),
                  0u)
            << line;
        EXPECT_NE(line.find(bad.problem), std::string::npos) << line;
        EXPECT_EQ(errors.back(), line);
        const std::vector<std::string> othersLogged(errors.begin(), errors.end() - 1);
        EXPECT_EQ(othersLogged, std::string(bad.row).find('Q') != std::string::npos
                                    ? std::vector<std::string>{"Q is invalid character"}
                                    : std::vector<std::string>{});

        if (table == "puzzles_daily") {
            ASSERT_EQ(loaded.GetDailyPuzzleCount(1), 2);
            EXPECT_EQ(loaded.GetDailyPuzzleInfo(1, 1).minMove, 3);
        } else {
            ASSERT_EQ(loaded.GetPuzzelCount(level), 2);
            EXPECT_EQ(loaded.GetMinMove(level, 2), 3);
        }
    }
}

TEST_F(TablePuzzleTest, DailyRowsOutsideTheWindowAreNotReadButCountTowardsTheLastDay) {
    CatalogueFile(Package())
        .Daily(1, kMapA)
        .Sql("INSERT INTO puzzles_daily VALUES(NULL, 60, 5, 'not a map', '', 'h', 1)");
    ASSERT_TRUE(table.Init("puzzles.db", false, 1));
    EXPECT_TRUE(table.SkippedRows().empty());
    EXPECT_EQ(table.dailyMaxDay, 60);
}

}  // namespace
