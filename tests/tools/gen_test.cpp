// The catalogue builder's pieces: stored notations, harvests, pruning, the plan and the file it writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include <unistd.h>

#include "catalogue/table_puzzle.h"
#include "core/cluster.h"
#include "core/map_writer.h"
#include "core/puzzle.h"
#include "engine/folders.h"
#include "kit/mode_type.h"
#include "support/blocks.h"
#include "support/drags.h"
#include "support/positions.h"
#include "tools/gen/catalogue_db.h"
#include "tools/gen/harvest.h"
#include "tools/gen/plan.h"

namespace {

std::vector<int> SortedCodes(const Board& b) {
    std::vector<int> codes;
    for (const Block& k : b.Blocks()) codes.push_back(k.ID() * 10 + static_cast<int>(k.BlockType()));
    std::sort(codes.begin(), codes.end());
    return codes;
}

TEST(StoredNotations, BoardsSurviveBothWritersAndReaders) {
    std::mt19937 rng(3);
    std::vector<Board> boards;
    for (const NamedPosition& p : RecordPositions()) boards.push_back(BoardFromGrid(p.grid));
    for (int i = 0; i < 200; ++i) boards.push_back(RandomBoard(rng, 4 + i % 10));
    for (const Board& b : boards) {
        const Board fromMap = PuzzleRecords::PuzzleInfoBase(ToMapString(b), 0, 0).CreateBoard();
        ASSERT_EQ(fromMap.Blocks().size(), b.Blocks().size());
        for (std::size_t i = 0; i < b.Blocks().size(); ++i) {
            EXPECT_TRUE(fromMap.Blocks()[i].Equals(b.Blocks()[i]));
            EXPECT_EQ(fromMap.Blocks()[i].BlockType(), b.Blocks()[i].BlockType());
        }
        // The hard map lists blocks by their first cells, so only the set of blocks is kept.
        const Board fromHard =
            PuzzleRecords::PuzzleInfoBase(PuzzleRecords::ConvertHardPuzzleFormat(ToHardMap(b)), 0, 0).CreateBoard();
        EXPECT_EQ(SortedCodes(fromHard), SortedCodes(b)) << ToHardMap(b);
    }
}

TEST(StoredNotations, HardMapRefusesWhatItCannotHold) {
    EXPECT_THROW(ToHardMap(Board({Player(0), V(0, 4, 4)})), std::invalid_argument);                 // too long
    EXPECT_THROW(ToHardMap(Board({Player(0), H(0, 0, 2, obstacleFixed)})), std::invalid_argument);  // wide wall
    EXPECT_THROW(ToHardMap(Board({Player(0), V(1, 1)})), std::invalid_argument);                    // overlap
    EXPECT_EQ(ToHardMap(Board({Player(0), V(2, 2), H(0, 0, 1, obstacleFixed)})),
              "#...........X.B.....................");
}

TEST(Harvest, TheSameJobFindsTheSameClustersAndAnotherSeedOthers) {
    for (const HarvestJob::Kind kind : {HarvestJob::Kind::Random, HarvestJob::Kind::Climb}) {
        HarvestJob job;
        job.kind = kind;
        job.seed = 11;
        job.walls = kind == HarvestJob::Kind::Climb;
        job.explorations = 120;
        job.keepFrom = 3;
        auto signatures = [](const std::vector<Found>& found) {
            std::vector<std::string> s;
            for (const Found& f : found) s.push_back(f.signature + "@" + f.board.ID);
            return s;
        };
        const std::vector<Found> first = Harvest(job);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(signatures(Harvest(job)), signatures(first));
        job.seed = 12;
        EXPECT_NE(signatures(Harvest(job)), signatures(first));
        for (const Found& f : first) {
            EXPECT_GE(f.moves, job.keepFrom);
            EXPECT_EQ(FixedCells(f.board) > 0, job.walls) << f.board.ID;
            EXPECT_EQ(Puzzle::FindSolutionBFS(f.board)->MoveCount, f.moves);
        }
    }
}

// Sparse boards make many clusters in which the player can stand at the right edge; none of
// those is kept as a start, and every start needs in drags what it is rated.
TEST(Harvest, KeepsNoStartThatPlayClearsSooner) {
    HarvestJob job;
    job.seed = 5;
    job.explorations = 400;
    job.keepFrom = 2;
    job.fewestBlocks = 1, job.mostBlocks = 6;
    const std::vector<Found> found = Harvest(job);
    ASSERT_GT(found.size(), 50u);
    std::map<int, int> byMoves;
    for (const Found& f : found) {
        ++byMoves[f.moves];
        EXPECT_NE(f.board.Blocks()[0].Column(), Board::Width - 2) << f.board.ID;
        EXPECT_EQ(FewestDrags(f.board), f.moves) << f.board.ID;
        const std::optional<Found> curated = Curate(f.board);
        ASSERT_TRUE(curated);
        EXPECT_EQ(FewestDrags(curated->board), curated->moves) << curated->board.ID;
    }
    EXPECT_GT(byMoves[2], 0);
}

// The catalogue curates what the harvest found without exploring its cluster again: that
// must give what curating the board afresh gives, blocks in the same order.
TEST(Curate, AHarvestedClusterCuratesAsItsBoardDoes) {
    for (const bool walls : {false, true}) {
        HarvestJob job;
        job.kind = HarvestJob::Kind::Climb;
        job.seed = 21;
        job.walls = walls;
        job.explorations = 150;
        job.keepFrom = 4;
        const std::vector<Found> found = Harvest(job);
        ASSERT_GT(found.size(), 5u);
        for (const Found& f : found) {
            const Found quick = Curate(f);
            const std::optional<Found> fresh = Curate(f.board);
            ASSERT_TRUE(fresh);
            EXPECT_EQ(ToMapString(quick.board), ToMapString(fresh->board));
            EXPECT_EQ(quick.moves, fresh->moves);
            EXPECT_EQ(quick.signature, fresh->signature);
        }
    }
}

// A climb does not explore again the cluster of a block taken out of a cluster it met
// before: taking one block out of any two positions of a cluster gives positions of one
// cluster.
TEST(Harvest, OneBlockTakenOutOfAnyPositionOfAClusterGivesOneCluster) {
    std::mt19937 rng(9);
    int compared = 0;
    for (int i = 0; compared < 40 && i < 400; ++i) {
        const Board start = RandomBoard(rng, 7 + i % 5);
        Board walked = start;
        for (int step = 0; step < 15; ++step) {
            std::vector<Board> next = walked.GetLegalMoves();
            std::erase_if(next, [](const Board& b) { return b.Blocks()[0].Column() >= Board::GetClearCol(); });
            if (next.empty()) break;
            walked = next[rng() % next.size()];
        }
        if (walked.ID == start.ID || ExploreCluster(start).signature != ExploreCluster(walked).signature) continue;
        const std::size_t out = 1 + rng() % (start.Blocks().size() - 1);
        const ClusterInfo a = ExploreCluster(Board(ExceptElement(start.Blocks(), out)));
        const ClusterInfo b = ExploreCluster(Board(ExceptElement(walked.Blocks(), out)));
        EXPECT_EQ(a.signature, b.signature) << start.ID << " " << walked.ID << " less block " << out;
        EXPECT_EQ(a.depth, b.depth);
        ++compared;
    }
    EXPECT_EQ(compared, 40);
}

TEST(Curate, PrunesIdleBlocksAndLandsOnTheFarthestStart) {
    // The vertical pair in column 3 is all that stands in the way; the block on row 5 and
    // the fixed cell in the corner change nothing.
    const Board board({Player(0), V(1, 3), H(5, 0, 3), H(0, 5, 1, obstacleFixed)});
    const std::optional<Found> found = Curate(board);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->board.Blocks().size(), 2u);
    const ClusterInfo cluster = ExploreCluster(found->board);
    EXPECT_EQ(found->moves, cluster.depth);
    EXPECT_EQ(cluster.startMoves, cluster.depth);
    EXPECT_EQ(found->signature, cluster.signature);

    // A wall on the exit row: the player never leaves, so there is nothing to curate.
    EXPECT_FALSE(Curate(Board({Player(0), H(Board::HoleRow, 5, 1, obstacleFixed)})));
}

TEST(Plan, EveryPackIsCompleteWithRisingTargetsAndRewards) {
    std::map<int, std::vector<StagePlan>> packs;
    for (const StagePlan& s : PlanStages()) packs[s.level].push_back(s);
    EXPECT_EQ(packs.size(), 5u + 17u + 18u);
    for (const auto& [level, stages] : packs) {
        EXPECT_EQ(stages.size(), level <= ultimate ? 200u : 60u);
        for (std::size_t k = 0; k < stages.size(); ++k) {
            EXPECT_EQ(stages[k].stage, static_cast<int>(k + 1));
            EXPECT_EQ(stages[k].walls, level >= hard_001);
            EXPECT_EQ(stages[k].reward != 0, stages[k].stage % 10 == 0 || stages[k].stage % 15 == 0);
        }
    }
    EXPECT_EQ(packs[ultimate].back().target, 51);
    EXPECT_EQ(packs[hard_018].back().target, 60);
    const std::vector<DailyPlan> days = PlanDaily();
    ASSERT_EQ(days.size(), 366u * 3);
    for (const DailyPlan& d : days) {
        const int lo[3] = {5, 10, 18}, hi[3] = {10, 18, 30};
        EXPECT_TRUE(d.target >= lo[d.index] && d.target <= hi[d.index]) << "day " << d.day;
    }
}

// Where the puzzles taken leave a block of ten no harder than the one before, puzzles change
// places within the pack until every block rises; the rest stays where it was.
TEST(Plan, RisingOrderMendsABlockThatDoesNotRise) {
    const std::vector<StagePlan> stages = PlanStages();
    std::vector<int> moves;
    for (const StagePlan& s : stages) moves.push_back(s.target);
    const auto firstOf = [&](int level, int stage) {
        return static_cast<std::size_t>(std::find_if(stages.begin(), stages.end(), [&](const StagePlan& s) {
                                            return s.level == level && s.stage == stage;
                                        }) - stages.begin());
    };
    // Ultimate's stages 111 to 120 came out easier than 101 to 110.
    const std::size_t dip = firstOf(ultimate, 111);
    for (std::size_t k = 0; k < 10; ++k) moves[dip + k] = moves[dip - 10 + k] - (k < 3 ? 2 : 0);
    // The first beginner block is short of hard puzzles too: its lessons stay.
    const std::size_t lessons = firstOf(beginner, 1);
    for (std::size_t k = 10; k < 20; ++k) moves[lessons + k] = 2;
    const std::vector<std::size_t> order = RisingOrder(stages, moves);
    ASSERT_EQ(order.size(), stages.size());
    std::vector<std::size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i);
    EXPECT_EQ(order[lessons], lessons);
    std::size_t moved = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(stages[order[i]].level, stages[i].level) << "stage " << i;
        if (stages[i].level != beginner && stages[i].level != ultimate) {
            EXPECT_EQ(order[i], i) << "stage " << i;
        }
        moved += order[i] != i;
        if (stages[i].stage % 10 != 1 || i + 20 > stages.size() || stages[i + 10].level != stages[i].level) continue;
        int before = 0, now = 0;
        for (std::size_t k = 0; k < 10; ++k) before += moves[order[i + k]], now += moves[order[i + 10 + k]];
        EXPECT_GT(now, before) << "pack " << stages[i].level << " after stage " << stages[i + 9].stage;
    }
    EXPECT_GT(moved, 0u);

    // A pack of equal puzzles cannot rise.
    const std::vector<StagePlan> flat(20, StagePlan{paris, 1, 5});
    EXPECT_THROW(RisingOrder(flat, std::vector<int>(20, 5)), std::runtime_error);
}

// The game's reader skips a row outside its ranges; nothing the plan asks for may be one.
TEST(Plan, EveryTargetAndRewardIsWithinWhatTheGamesReaderTakes) {
    for (const StagePlan& s : PlanStages()) {
        SCOPED_TRACE(std::to_string(s.level) + "/" + std::to_string(s.stage));
        EXPECT_GE(s.target, TablePuzzle::MIN_MOVE_LOWEST);
        EXPECT_LE(s.target, TablePuzzle::MIN_MOVE_HIGHEST);
        EXPECT_GE(s.reward, -TablePuzzle::REWARD_COINS_MOST);
        EXPECT_LE(s.reward, TablePuzzle::REWARD_HINTS_MOST);
    }
    for (const DailyPlan& d : PlanDaily()) {
        SCOPED_TRACE("day " + std::to_string(d.day));
        EXPECT_GE(d.target, TablePuzzle::MIN_MOVE_LOWEST);
        EXPECT_LE(d.target, TablePuzzle::MIN_MOVE_HIGHEST);
        EXPECT_GE(d.reward, 1);
        EXPECT_LE(d.reward, d.rewardCode == "c" ? TablePuzzle::REWARD_COINS_MOST : TablePuzzle::REWARD_HINTS_MOST);
    }
}

// What the builder writes is what the game's reader takes, column by column.
TEST(CatalogueFile, WrittenRowsReadBackThroughTheGamesReader) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("gen-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets");
    const std::string map = "1,2,1,1,2 4,0,0,0,3";
    const std::string hard = "............X.B..........B..........";
    WriteCatalogue((dir / "assets" / "puzzles.db").string(),
                   {{beginner, 1, map, 1, 0}, {beginner, 4, map, 2, -20}}, {{hard_001, 3, hard, 1, 2}},
                   {{1, 1, map, 0, "h", 1}, {1, 1, map, 1, "c", 15}});
    engine::SetAssetsFolder((dir / "assets").string());
    engine::SetDataFolder(dir / "data");
    TablePuzzle table;
    ASSERT_TRUE(table.Init("puzzles.db", false, 1)) << table.Error();
    EXPECT_EQ(table.GetPuzzelCount(beginner), 2);
    EXPECT_EQ(table.GetMinMove(beginner, 2), 4);
    EXPECT_EQ(table.GetRewardNum(beginner, 2), -20);
    EXPECT_EQ(table.GetMinMove(hard_001, 1), 3);
    EXPECT_EQ(table.GetPuzzle(hard_001, 1).Blocks().size(), 3u);
    EXPECT_EQ(table.GetDailyPuzzleRewardType(1, 1), PuzzleRewardType::Coin);
    EXPECT_EQ(table.GetDailyPuzzleRewardNum(1, 1), 15);
    std::filesystem::remove_all(dir);
}

int RunGen(const std::string& args, std::string* err) {
    const std::string errFile = ::testing::TempDir() + "gen_" + std::to_string(getpid()) + ".err";
    const int raw = std::system((std::string(MAKIJAM_GEN) + " " + args + " >/dev/null 2>" + errFile).c_str());
    std::FILE* f = std::fopen(errFile.c_str(), "r");
    std::array<char, 4096> buffer{};
    err->assign(buffer.data(), std::fread(buffer.data(), 1, buffer.size(), f));
    std::fclose(f);
    std::remove(errFile.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(GenCli, RefusesIncompleteOrBadArguments) {
    std::string err;
    EXPECT_EQ(RunGen("--help", &err), 0);
    for (const auto& [args, says] : std::vector<std::pair<std::string, std::string>>{
             {"", "--seed and --out are required"},
             {"--seed 1", "--seed and --out are required"},
             {"--seed one --out x.db", "--seed wants a number, not \"one\""},
             {"--seed 1 --out x.db --fast 1", "unknown option --fast"},
             {"--seed 1 --out", "--out needs a value"},
             {"--seed -1 --out x.db", "--seed wants a number, not \"-1\""},
             {"--seed 1 --out x.db --jobs 0", "--jobs wants a whole number from 1 to 64, not \"0\""},
             {"--seed 1 --out x.db --jobs -3", "--jobs wants a whole number from 1 to 64, not \"-3\""},
             {"--seed 1 --out x.db --jobs 300", "--jobs wants a whole number from 1 to 64, not \"300\""},
             {"--seed 1 --out x.db --jobs 4x", "--jobs wants a whole number from 1 to 64, not \"4x\""}}) {
        EXPECT_EQ(RunGen(args, &err), 2) << args;
        EXPECT_NE(err.find(says), std::string::npos) << args << ": " << err;
    }
}

// A destination that cannot be written ends the run at once, before any search, with
// status 1, and leaves nothing behind.
TEST(GenCli, AnUnwritableDestinationFailsBeforeTheWork) {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / ("gen-missing-" + std::to_string(getpid())) / "puzzles.db";
    std::string err;
    EXPECT_EQ(RunGen("--seed 1 --jobs 1 --out " + missing.string(), &err), 1);
    EXPECT_NE(err.find("makijam-gen: cannot write " + missing.string()), std::string::npos) << err;
    EXPECT_EQ(err.find("searched"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// The partial file is there from the start and goes when the run ends without writing it;
// the old catalogue stays.
TEST(CatalogueFile, ThePartialFileComesFirstAndGoesUnlessWritten) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gen-partial-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "puzzles.db").string();
    std::ofstream(path) << "old";
    {
        CatalogueFile file(path);
        EXPECT_TRUE(std::filesystem::exists(path + ".partial"));
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    EXPECT_THROW(CatalogueFile((dir / "no-folder" / "puzzles.db").string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

}  // namespace
