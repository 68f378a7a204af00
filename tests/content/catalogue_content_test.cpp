// The shipped catalogue: every pack complete, every puzzle exact in drags as played, hard to the end and unique.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/table_puzzle.h"
#include "core/cluster.h"
#include "core/puzzle.h"
#include "engine/folders.h"
#include "kit/mode_type.h"
#include "support/drags.h"

namespace {

// One row of any of the three tables, as the content has it.
struct Row {
    std::string table;
    int level = 0;  // the pack; ModeType::daily for daily rows
    int stage = 0;  // stage id, or the day
    int index = 0;  // within the day
    int moves = 0;
    std::string map;
    std::string rewardCode;
    // In the packs the sign tells two kinds apart: 1 to 2, or -10 to -30. Daily rows keep it
    // positive and use rewardCode instead.
    int reward = 0;

    // Judged by the table and not by the pack number, so that the first test can check that the
    // two agree.
    bool Hard() const { return table == "puzzles_hard"; }
    bool FirstLesson() const { return level == beginner && stage == 1; }
    // Hard rows store their map in another format, which is converted before decoding. A map that
    // does not decode throws, and Check turns that into a problem text.
    Board StartBoard() const {
        return PuzzleRecords::PuzzleInfoBase(Hard() ? PuzzleRecords::ConvertHardPuzzleFormat(map) : map, 0, 0)
            .CreateBoard();
    }
};

// Read once, on the first call, and never changed afterwards, so ByPack can hand out pointers into
// it and the worker threads can share it.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(MAKIJAM_CATALOGUE, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot open ") + MAKIJAM_CATALOGUE);
        auto read = [&](const char* table, const char* sql, auto fill) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
            while (sqlite3_step(s) == SQLITE_ROW) {
                Row r;
                r.table = table;
                fill(s, r);
                all.push_back(r);
            }
            sqlite3_finalize(s);
        };
        // Copies the text at once, because SQLite's pointer is only good until the next step.
        auto text = [](sqlite3_stmt* s, int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); };
        // Columns are taken by position, so a change in their order would put values into the
        // wrong fields. ORDER BY 1 sorts by the first column, and the checks for consecutive
        // stages rely on that order.
        for (const char* table : {"puzzles", "puzzles_hard"})
            read(table, (std::string("SELECT * FROM ") + table + " ORDER BY 1").c_str(), [&](sqlite3_stmt* s, Row& r) {
                r.level = sqlite3_column_int(s, 1), r.moves = sqlite3_column_int(s, 2), r.map = text(s, 3);
                r.stage = sqlite3_column_int(s, 4), r.reward = sqlite3_column_int(s, 5);
            });
        read("puzzles_daily", "SELECT * FROM puzzles_daily ORDER BY 1", [&](sqlite3_stmt* s, Row& r) {
            r.level = ModeType::daily, r.stage = sqlite3_column_int(s, 1), r.moves = sqlite3_column_int(s, 2);
            r.map = text(s, 3), r.index = sqlite3_column_int(s, 4), r.rewardCode = text(s, 5);
            r.reward = sqlite3_column_int(s, 6);
        });
        sqlite3_close(db);
        return all;
    }();
    return rows;
}

std::map<int, std::vector<const Row*>> ByPack() {
    std::map<int, std::vector<const Row*>> packs;
    for (const Row& r : Rows()) packs[r.level].push_back(&r);
    return packs;
}

int FixedCells(const Board& b) {
    return static_cast<int>(std::count_if(b.Blocks().begin(), b.Blocks().end(),
                                          [](const Block& k) { return k.BlockType() == obstacleFixed; }));
}

TEST(ShippedCatalogue, HoldsEveryPackWithConsecutiveStagesAndLoadsWhole) {
    const auto packs = ByPack();
    std::map<int, std::size_t> expected;
    for (int level = beginner; level <= ultimate; ++level) expected[level] = 200;
    for (int theme = paris; theme < themeEnd; ++theme) expected[theme] = 60;
    for (int pack = hard_001; pack < hardEnd; ++pack) expected[pack] = 60;
    expected[ModeType::daily] = 366 * 3;
    ASSERT_EQ(packs.size(), expected.size());
    for (const auto& [level, rows] : packs) {
        ASSERT_EQ(rows.size(), expected[level]) << "pack " << level;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const Row& r = *rows[k];
            EXPECT_EQ(r.Hard(), level >= hard_001) << "pack " << level << " is in " << r.table;
            if (level == ModeType::daily) {
                // Three rows a day: row k = 4 must be day 4 / 3 + 1 = 2, index 4 % 3 = 1.
                EXPECT_EQ(r.stage, static_cast<int>(k / 3 + 1));
                EXPECT_EQ(r.index, static_cast<int>(k % 3));
            } else {
                EXPECT_EQ(r.stage, static_cast<int>(k + 1)) << "pack " << level;
            }
        }
    }

    // The game's own reader takes every row.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("shipped-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    engine::SetDataFolder(data.string());
    engine::SetAssetsFolder(std::filesystem::path(MAKIJAM_CATALOGUE).parent_path().string());
    TablePuzzle table;
    ASSERT_TRUE(table.Init("puzzles.db", false, 1)) << table.Error();
    EXPECT_TRUE(table.SkippedRows().empty());
    EXPECT_EQ(table.dailyMaxDay, 366);
    EXPECT_EQ(table.GetPuzzelCount(ultimate), 200);
    EXPECT_EQ(table.GetPuzzelCount(hard_018), 60);
    std::filesystem::remove_all(data);
}

// Each block of ten stages is on average harder than the one before, and the packs span
// the moves they promise.
TEST(ShippedCatalogue, DifficultyRisesThroughEveryPack) {
    for (const auto& [level, rows] : ByPack()) {
        if (level == ModeType::daily) continue;
        // Both blocks have ten stages, so comparing sums compares averages. A pack of 60 gives
        // five comparisons, b = 10 to 50.
        for (std::size_t b = 10; b + 10 <= rows.size(); b += 10) {
            int before = 0, now = 0;
            for (std::size_t k = 0; k < 10; ++k) before += rows[b - 10 + k]->moves, now += rows[b + k]->moves;
            EXPECT_GT(now, before) << "pack " << level << ", stages " << b + 1 << " to " << b + 10;
        }
    }
    const auto packs = ByPack();
    EXPECT_EQ(packs.at(beginner)[0]->moves, 1);
    EXPECT_EQ(packs.at(beginner)[1]->moves, 2);
    EXPECT_EQ(packs.at(beginner)[2]->moves, 2);
    EXPECT_EQ(packs.at(ultimate).back()->moves, 51);
    for (std::size_t k = 195; k < 200; ++k) EXPECT_GE(packs.at(ultimate)[k]->moves, 45) << "ultimate stage " << k + 1;
    EXPECT_GE(packs.at(hard_018)[58]->moves, 55);
    for (const Row* r : packs.at(ModeType::daily)) {
        // One band for each of the day's three puzzles, widened by 2 at both ends: index 0 may
        // need 3 to 12 moves, index 2 may need 16 to 32.
        const int lo[3] = {5, 10, 18}, hi[3] = {10, 18, 30};
        EXPECT_GE(r->moves, lo[r->index] - 2) << "day " << r->stage;
        EXPECT_LE(r->moves, hi[r->index] + 2) << "day " << r->stage;
    }
}

TEST(ShippedCatalogue, RewardStagesAndDailyRewards) {
    for (const Row& r : Rows()) {
        if (r.level == ModeType::daily) {
            // The two codes alternate: day 1 runs c, h, c and day 2 runs h, c, h.
            EXPECT_EQ(r.rewardCode, (r.stage + r.index) % 2 == 0 ? "h" : "c") << "day " << r.stage;
            EXPECT_TRUE(r.rewardCode == "h" ? r.reward >= 1 && r.reward <= 2 : r.reward >= 10 && r.reward <= 20);
        } else if (r.stage % 10 == 0) {
            // Tens are tested before fifteens, so stage 30, a multiple of both, falls here; the
            // next branch gets 15, 45, 75 and so on.
            EXPECT_TRUE(r.reward == 1 || r.reward == 2) << "pack " << r.level << " stage " << r.stage;
        } else if (r.stage % 15 == 0) {
            EXPECT_TRUE(r.reward <= -10 && r.reward >= -30) << "pack " << r.level << " stage " << r.stage;
        } else {
            EXPECT_EQ(r.reward, 0) << "pack " << r.level << " stage " << r.stage;
        }
    }
}

// What one puzzle turned out to be, worked out away from the test's thread.
struct Verdict {
    std::string problem;  // empty when the puzzle keeps every rule
    // Stays empty when the puzzle failed before its cluster was explored, and for the first
    // lesson.
    std::string signature;
};

// Reports the first broken rule as text rather than through a test macro, because it runs on
// worker threads. Each failing return assigns the problem and then yields v through the comma
// operator.
Verdict Check(const Row& r) {
    Verdict v;
    // An exception leaving a thread would end the whole program, so a bad map becomes a problem
    // text. The empty board only gives start a value, and the check right after the lambda returns
    // before it is used.
    Board start = [&] {
        try {
            return r.StartBoard();
        } catch (const std::exception& e) {
            v.problem = std::string("does not decode: ") + e.what();
            return Board(std::vector<Block>{});
        }
    }();
    if (!v.problem.empty()) return v;
    const int fixed = FixedCells(start);
    if (r.Hard() ? fixed < 1 || fixed > 4 : fixed != 0) return v.problem = std::to_string(fixed) + " fixed cells", v;
    const auto solution = Puzzle::FindSolutionBFS(start);
    if (!solution) return v.problem = "has no solution", v;
    if (solution->MoveCount != r.moves)
        return v.problem = "needs " + std::to_string(solution->MoveCount) + " moves, not " + std::to_string(r.moves), v;
    // The rating counts drags: the stored minimum must be what play needs, not only what the
    // search lists.
    if (r.moves != 1 && LeavesInOneDrag(start))
        return v.problem = "is cleared in one drag but rated " + std::to_string(r.moves), v;
    const std::optional<int> drags = FewestDrags(start);
    // An empty optional equals no number, so a puzzle that drags cannot clear fails here too.
    if (drags != r.moves)
        return v.problem = "is cleared in " + (drags ? std::to_string(*drags) : "no") + " drags, not " +
                           std::to_string(r.moves), v;
    if (r.FirstLesson()) return v;  // a one-move lesson cannot do without idle blocks
    const ClusterInfo cluster = ExploreCluster(start);
    // Set before the depth check, so a puzzle that fails from here on still takes part in the
    // search for shared clusters.
    v.signature = cluster.signature;
    if (cluster.depth != r.moves)
        return v.problem = "is not the farthest start of its cluster: another needs " + std::to_string(cluster.depth), v;
    // Block 0 is not an obstacle and stays. Any other block is idle if the puzzle needs at least
    // as many moves without it: a 12-move puzzle must drop to 11 or fewer. A board left with no
    // solution does not count as idle.
    for (std::size_t i = 1; i < start.Blocks().size(); ++i) {
        const auto without = Puzzle::FindSolutionBFS(Board(ExceptElement(start.Blocks(), i)));
        if (without && without->MoveCount >= r.moves) return v.problem = "block " + std::to_string(i) + " is idle", v;
    }
    return v;
}

// Every puzzle of every table: well formed, solvable in exactly its stored moves by the
// search and by drags as played, the farthest start of its cluster, no obstacle idle, no
// cluster shared. The checks run on every core.
TEST(ShippedCatalogue, EveryPuzzleIsExactDeepestAndUnique) {
    const std::vector<Row>& rows = Rows();
    // Sized before the threads start, and each thread writes only the elements whose index it
    // drew, so no lock is needed.
    std::vector<Verdict> verdicts(rows.size());
    std::atomic<std::size_t> next{0};
    {
        // The inner scope joins the threads: jthread waits in its destructor, so all verdicts are
        // in before they are read.
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
            workers.emplace_back([&] {
                // next++ gives each index out once, so a worker with quick puzzles simply takes
                // more of them.
                for (std::size_t i; (i = next++) < rows.size();) verdicts[i] = Check(rows[i]);
            });
    }
    std::map<std::string, std::size_t> clusters;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const std::string where = r.table + " pack " + std::to_string(r.level) + " stage/day " + std::to_string(r.stage) +
                                  " (" + r.map + ")";
        EXPECT_EQ(verdicts[i].problem, "") << where;
        // Empty signatures would otherwise all look like one shared cluster.
        if (verdicts[i].signature.empty()) continue;
        // emplace keeps the first row with a signature, so the message names that row by its
        // position in Rows().
        const auto [it, fresh] = clusters.emplace(verdicts[i].signature, i);
        EXPECT_TRUE(fresh) << where << " shares its cluster with row " << it->second;
    }
}

}  // namespace
