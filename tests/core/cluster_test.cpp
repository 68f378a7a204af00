// Cluster exploration against drags counted as in play: sizes, every position's minimum, the farthest set, identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/cluster.h"
#include "core/puzzle.h"
#include "support/drags.h"
#include "support/positions.h"

namespace {

// The cluster the plain way: GetLegalMoves from the start, leaving out positions where the
// player has gone; each position's minimum from a search of its own over drags as play
// counts them.
struct Brute {
    std::size_t size = 0;
    int startMoves = -1, depth = -1;
    std::size_t solvable = 0;
    std::set<std::string> farthest;
    std::vector<Board> all;
    std::vector<int> moves;  // of each of all, -1 when the player can never leave
};

Brute BruteForce(const Board& start) {
    std::deque<Board> queue{start};
    std::unordered_set<std::string> seen{start.ID};
    std::vector<Board> all;
    while (!queue.empty()) {
        const Board board = queue.front();
        queue.pop_front();
        all.push_back(board);
        for (const Board& next : board.GetLegalMoves())
            if (next.Blocks()[0].Column() < Board::GetClearCol() && seen.insert(next.ID).second) queue.push_back(next);
    }
    Brute brute;
    brute.size = all.size();
    std::vector<int> moves;
    for (const Board& board : all) {
        const std::optional<int> drags = FewestDrags(board);
        moves.push_back(drags.value_or(-1));
        if (drags) ++brute.solvable;
    }
    brute.all = all;
    brute.moves = moves;
    brute.startMoves = moves[0];
    brute.depth = *std::max_element(moves.begin(), moves.end());
    for (std::size_t i = 0; i < all.size(); ++i)
        if (brute.depth > 0 && moves[i] == brute.depth) brute.farthest.insert(all[i].ID);
    return brute;
}

// The whole cluster the plain way, at any size: breadth-first over GetLegalMoves from the
// start, then breadth-first back from the positions the player slides out from in one drag
// (a player touching the right edge among them), over the moves found. Each position's
// minimum, in the order found.
struct Plain {
    std::vector<Board> positions;
    std::vector<int> moves;  // -1 where the player can never leave
};

Plain PlainCluster(const Board& start) {
    Plain plain{{start}, {}};
    std::unordered_map<std::string, std::size_t> number{{start.ID, 0}};
    std::vector<std::vector<std::size_t>> next;
    std::deque<std::size_t> queue;
    for (std::size_t i = 0; i < plain.positions.size(); ++i) {
        next.emplace_back();
        const Block player = plain.positions[i].Blocks()[0];
        bool leaves = player.Column() + player.Length() == Board::Width;
        for (const Board& b : plain.positions[i].GetLegalMoves()) {
            if (b.Blocks()[0].Column() >= Board::GetClearCol()) {
                leaves = true;
                continue;
            }
            const auto [it, added] = number.emplace(b.ID, plain.positions.size());
            if (added) plain.positions.push_back(b);
            next.back().push_back(it->second);
        }
        if (leaves) queue.push_back(i);
    }
    plain.moves.assign(plain.positions.size(), -1);
    for (std::size_t i : queue) plain.moves[i] = 1;
    for (; !queue.empty(); queue.pop_front())
        for (std::size_t j : next[queue.front()])
            if (plain.moves[j] < 0) plain.moves[j] = plain.moves[queue.front()] + 1, queue.push_back(j);
    return plain;
}

// Everything the exploration tells against the plain cluster: its size, depth and the
// farthest positions in the order found, and the minimum of every position (or of `sampled`
// spread over the cluster) as the start of its own exploration.
void ExpectSameAsPlain(const Board& start, std::size_t sampled) {
    const Plain plain = PlainCluster(start);
    const ClusterInfo info = ExploreCluster(start);
    ASSERT_TRUE(info.complete);
    ASSERT_EQ(info.size, plain.positions.size()) << start.ID;
    const int depth = *std::max_element(plain.moves.begin(), plain.moves.end());
    EXPECT_EQ(info.depth, depth) << start.ID;
    EXPECT_EQ(info.startMoves, plain.moves[0]) << start.ID;
    EXPECT_EQ(info.solvable, plain.moves.size() - std::count(plain.moves.begin(), plain.moves.end(), -1)) << start.ID;
    std::vector<std::string> farthest, got;
    for (std::size_t i = 0; i < plain.positions.size(); ++i)
        if (depth > 0 && plain.moves[i] == depth) farthest.push_back(plain.positions[i].ID);
    for (const Board& b : info.farthest) got.push_back(b.ID);
    EXPECT_EQ(got, farthest) << start.ID;
    const std::size_t step = std::max<std::size_t>(1, plain.positions.size() / sampled);
    for (std::size_t i = 0; i < plain.positions.size(); i += step) {
        const ClusterInfo from = ExploreCluster(plain.positions[i]);
        EXPECT_EQ(from.startMoves, plain.moves[i]) << plain.positions[i].ID;
        EXPECT_EQ(from.size, info.size) << plain.positions[i].ID;
        EXPECT_EQ(from.signature, info.signature) << plain.positions[i].ID;
    }
}

TEST(Cluster, EveryMinimumAndTheFarthestMatchThePlainWayOnRandomAndCrowdedBoards) {
    std::mt19937 rng(23);
    std::size_t positions = 0;
    for (int i = 0; i < 60; ++i) {
        const Board board = i % 3 == 0 ? CrowdedBoard(rng, 1 + i % 4) : RandomBoard(rng, 6 + i % 9);
        const ClusterInfo info = ExploreCluster(board, 20000);
        if (!info.complete) continue;
        ExpectSameAsPlain(board, 150);
        positions += info.size;
    }
    EXPECT_GT(positions, 50000u);
}

TEST(Cluster, EveryMinimumAndTheFarthestMatchThePlainWayOnTheRecordPositions) {
    for (const NamedPosition& p : RecordPositions()) ExpectSameAsPlain(BoardFromGrid(p.grid), 40);
}

std::set<std::string> Ids(const std::vector<Board>& boards) {
    std::set<std::string> ids;
    for (const Board& b : boards) ids.insert(b.ID);
    return ids;
}

// The search's minimum is also compared with every position's drags: they agree everywhere
// but at the right edge, where one drag takes the player out and the search first backs it
// off (a player brought to the edge could have gone straight out instead).
TEST(Cluster, MatchesTheDragsOfPlayOnEveryPositionOfSmallClusters) {
    std::mt19937 rng(11);
    int compared = 0, unsolvable = 0, atEdge = 0;
    for (int i = 0; i < 3000 && compared < 120; ++i) {
        const Board board = RandomBoard(rng, 6 + i % 8);
        const ClusterInfo info = ExploreCluster(board);
        if (info.size > 400) continue;  // the plain way solves every position: keep it small
        ++compared;
        const Brute brute = BruteForce(board);
        EXPECT_TRUE(info.complete);
        EXPECT_EQ(info.size, brute.size) << board.ID;
        EXPECT_EQ(info.startMoves, brute.startMoves) << board.ID;
        EXPECT_EQ(info.depth, brute.depth) << board.ID;
        EXPECT_EQ(info.solvable, brute.solvable) << board.ID;
        EXPECT_EQ(Ids(info.farthest), brute.farthest) << board.ID;
        unsolvable += info.depth < 0;
        for (std::size_t k = 0; k < brute.all.size(); ++k) {
            const Board& at = brute.all[k];
            const auto solution = Puzzle::FindSolutionBFS(at);
            if (at.Blocks()[0].Column() != Board::Width - 2) {
                EXPECT_EQ(brute.moves[k], solution ? solution->MoveCount : -1) << at.ID;
                continue;
            }
            ++atEdge;
            EXPECT_EQ(brute.moves[k], 1) << at.ID;
            if (solution) {
                EXPECT_GE(solution->MoveCount, 2) << at.ID;
            }
        }
    }
    EXPECT_EQ(compared, 120);
    EXPECT_GT(unsolvable, 0);
    EXPECT_GT(atEdge, 100);
}

TEST(Cluster, RecordPositionIsTheFarthestOfItsCluster) {
    const Board start = BoardFromGrid(RecordPositions()[0].grid);
    const ClusterInfo info = ExploreCluster(start);
    EXPECT_EQ(info.startMoves, 51);
    EXPECT_EQ(info.depth, 51);
    EXPECT_TRUE(Ids(info.farthest).count(start.ID));
    for (const Board& far : info.farthest) EXPECT_EQ(Puzzle::FindSolutionBFS(far)->MoveCount, 51);
}

TEST(Cluster, SignatureNamesTheClusterWhateverTheBlockOrder) {
    const Board start = BoardFromGrid(RecordPositions()[1].grid);
    const ClusterInfo info = ExploreCluster(start);
    // Another position of the same cluster, its obstacles listed in reverse.
    const Board other = info.farthest.back();
    std::vector<Block> blocks = other.Blocks();
    std::reverse(blocks.begin() + 1, blocks.end());
    const ClusterInfo same = ExploreCluster(Board(blocks));
    EXPECT_EQ(same.signature, info.signature);
    EXPECT_EQ(same.size, info.size);
    // A different cluster of the same blocks, and a different set of blocks.
    std::mt19937 rng(3);
    std::set<std::string> signatures{info.signature};
    for (int i = 0; i < 50; ++i) {
        const Board board = RandomBoard(rng, 9);
        const ClusterInfo random = ExploreCluster(board);
        const ClusterInfo again = ExploreCluster(random.farthest.empty() ? board : random.farthest.front());
        EXPECT_EQ(again.signature, random.signature);
        signatures.insert(random.signature);
    }
    EXPECT_GE(signatures.size(), 45u);
}

TEST(Cluster, StopsAtItsLimitAndRefusesAFinishedStart) {
    const ClusterInfo info = ExploreCluster(BoardFromGrid(RecordPositions()[1].grid), 1000);
    EXPECT_FALSE(info.complete);
    EXPECT_GT(info.size, 1000u);
    EXPECT_EQ(info.depth, -1);
    EXPECT_THROW(ExploreCluster(Board({Block(BlockOrientation::Horizontal, player, 2, 5, 2)})), std::invalid_argument);
}

}  // namespace
