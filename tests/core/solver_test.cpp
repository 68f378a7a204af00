// The fast search against the plain reference search, and its incremental form.
#include <gtest/gtest.h>

#include <iostream>
#include <set>

#include "core/puzzle.h"
#include "support/blocks.h"
#include "support/positions.h"
#include "support/reference_solver.h"

namespace {


void ExpectSameSolution(const std::optional<BoardSolution>& fast, const std::optional<BoardSolution>& reference,
                        const std::string& what) {
    ASSERT_EQ(fast.has_value(), reference.has_value()) << what;
    if (!fast) return;
    ASSERT_EQ(fast->MoveCount, reference->MoveCount) << what;
    const std::vector<Board> a = fast->Sequence(), b = reference->Sequence();
    ASSERT_EQ(a.size(), static_cast<std::size_t>(fast->MoveCount) + 1) << what;
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t k = 0; k < a.size(); ++k)
        EXPECT_TRUE(a[k].SamePosition(b[k])) << what << ": position " << k << " is " << a[k].ID << " (moved "
                                             << a[k].HighlightIndex() << "), reference " << b[k].ID << " (moved "
                                             << b[k].HighlightIndex() << ")";
}

TEST(Solver, PlayerAlreadyOutNeedsNoMove) {
    const Board board({H(2, 5, 2, player), V(0, 2, 3)});
    const auto solution = Puzzle::FindSolutionBFS(board);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->MoveCount, 0);
    EXPECT_EQ(solution->Moves.size(), 1u);
    EXPECT_TRUE(solution->Moves.top().SamePosition(board));
}

TEST(Solver, FreeRunLeavesInOneMove) {
    const auto solution = Puzzle::FindSolutionBFS(Board({Player(3), V(3, 5, 3)}));
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->MoveCount, 1);
    const std::vector<Board> steps = solution->Sequence();
    EXPECT_EQ(steps[1].Blocks()[0].Column(), 5);
    EXPECT_EQ(steps[1].HighlightIndex(), 0);
}

TEST(Solver, HopelessPositionHasNoSolutionInBothForms) {
    // A horizontal block on the exit row right of the player can never get out of its way.
    const Board board({Player(0), H(2, 3), V(0, 5, 3), H(4, 1, 3)});
    EXPECT_FALSE(Puzzle::FindSolutionBFS(board));
    Puzzle::Search search(board);
    int slices = 0;
    while (search.Advance([n = 0]() mutable { return ++n < 3; }) == Puzzle::Search::State::Running) ++slices;
    EXPECT_EQ(search.GetState(), Puzzle::Search::State::Unsolvable);
    EXPECT_FALSE(search.Solution());
    EXPECT_GT(slices, 0);
    EXPECT_FALSE(ReferenceFindSolutionBFS(board));
}

TEST(Solver, ResultBoardsAreIndependentOfTheStart) {
    Board board = BoardFromGrid(RecordPositions()[0].grid);
    const Board keep = board;
    const auto solution = Puzzle::FindSolutionBFS(board);
    ASSERT_TRUE(solution);
    EXPECT_NE(&solution->Moves.top().Blocks(), &board.Blocks());
    board.AddNewValue(1, 1);
    EXPECT_EQ(solution->Moves.top().Blocks()[1].Row(), 0);
    EXPECT_EQ(&keep.Blocks(), &board.Blocks());
}

TEST(Solver, RecordPositionsMatchTheReferenceExactly) {
    for (const NamedPosition& p : RecordPositions()) {
        const Board board = BoardFromGrid(p.grid);
        const auto fast = Puzzle::FindSolutionBFS(board);
        ASSERT_TRUE(fast) << p.name;
        EXPECT_EQ(fast->MoveCount, p.moves) << p.name;
        ExpectSameSolution(fast, ReferenceFindSolutionBFS(board), p.name);
    }
}

TEST(Solver, RandomPositionsMatchTheReferenceExactly) {
    // Random boards as they come, then deeper ones picked from a larger pool, since most
    // random boards are easy.
    std::mt19937 rng(20261223);
    int compared = 0, solvable = 0, unsolvable = 0, deep = 0;
    for (int i = 0; i < 20000 && compared < 500; ++i) {
        const Board board = RandomBoard(rng, 6 + i % 9);
        const auto fast = Puzzle::FindSolutionBFS(board);
        const bool isDeep = fast && fast->MoveCount >= 8;
        if (i >= 300 && !isDeep) continue;
        ++compared;
        ExpectSameSolution(fast, ReferenceFindSolutionBFS(board), "random board " + std::to_string(i) + " " + board.ID);
        if (!fast) ++unsolvable;
        else ++solvable;
        if (isDeep) ++deep;
    }
    std::cout << compared << " compared, " << unsolvable << " unsolvable, " << deep << " of 8 moves or more\n";
    // The sample must exercise both outcomes and real searches.
    EXPECT_GE(compared, 400);
    EXPECT_GE(unsolvable, 20);
    EXPECT_GE(deep, 100);
}

TEST(Solver, UnusualStartsMatchTheReferenceExactly) {
    std::mt19937 rng(5);
    // Crowded boards: 17 sliding blocks and more, the widest keys.
    int crowded = 0;
    for (int i = 0; i < 40; ++i) {
        const Board board = CrowdedBoard(rng, 1 + i % 3);
        crowded += board.Blocks().size() >= 17;
        ExpectSameSolution(Puzzle::FindSolutionBFS(board), ReferenceFindSolutionBFS(board), "crowded " + board.ID);
    }
    EXPECT_GE(crowded, 10);
    // A start that is itself a successor carries the index of the block moved to reach it;
    // that block may still be the first to move.
    const Board blocked(1, {Player(0), V(2, 3)});
    const auto solution = Puzzle::FindSolutionBFS(blocked);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->MoveCount, 2);
    ExpectSameSolution(solution, ReferenceFindSolutionBFS(blocked), "highlighted start");
    for (const NamedPosition& p : RecordPositions()) {
        for (const Board& next : BoardFromGrid(p.grid).GetLegalMoves()) {
            ASSERT_GE(next.HighlightIndex(), 0);
            ExpectSameSolution(Puzzle::FindSolutionBFS(next), ReferenceFindSolutionBFS(next),
                               std::string(p.name) + " successor " + next.ID);
        }
    }
}

TEST(Solver, EndgamesWhereThePlayerCanLeaveMatchTheReference) {
    struct Case {
        const char* what;
        Board board;
        int moves;
    };
    const Case cases[] = {
        {"free run with others about", Board({Player(1), V(0, 0, 3), H(5, 0, 3), V(3, 4)}), 1},
        // From the last inside column the player may not step out: it backs off first.
        {"touching the edge", Board({Player(4), V(0, 0)}), 2},
        {"touching the edge, boxed in", Board({Player(4), V(1, 3), H(0, 4)}), 3},
        {"path opened by the last move", Board({Player(0), V(1, 4), H(0, 0, 3)}), 2},
    };
    for (const Case& c : cases) {
        const auto solution = Puzzle::FindSolutionBFS(c.board);
        ASSERT_TRUE(solution) << c.what;
        EXPECT_EQ(solution->MoveCount, c.moves) << c.what;
        ExpectSameSolution(solution, ReferenceFindSolutionBFS(c.board), c.what);
    }
    // A start the player can leave from is solved before any position is expanded.
    Puzzle::Search search(cases[0].board);
    EXPECT_EQ(search.GetState(), Puzzle::Search::State::Solved);
    EXPECT_EQ(search.Expanded(), 0u);
}

TEST(Solver, SeveralShortestSolutionsResolveTheSameWay) {
    // Two blockers, each movable up or down: four equally short solutions.
    const Board board({Player(0), V(1, 3), V(2, 4), H(0, 4, 2), H(5, 4, 2)});
    const auto fast = Puzzle::FindSolutionBFS(board);
    ASSERT_TRUE(fast);
    ExpectSameSolution(fast, ReferenceFindSolutionBFS(board), "tie");
    Puzzle::Search stepwise(board);
    while (stepwise.Advance([] { return false; }) == Puzzle::Search::State::Running) {
    }
    ExpectSameSolution(stepwise.Solution(), fast, "stepwise");
}

TEST(Solver, IncrementalSearchExpandsOneNodePerStepAndResumes) {
    const Board board = BoardFromGrid(RecordPositions()[0].grid);
    Puzzle::Search search(board);
    EXPECT_EQ(search.Advance([] { return false; }), Puzzle::Search::State::Running);
    EXPECT_EQ(search.Expanded(), 1u);
    std::size_t budget = 100;
    EXPECT_EQ(search.Advance([&budget] { return --budget > 0; }), Puzzle::Search::State::Running);
    EXPECT_EQ(search.Expanded(), 101u);
    EXPECT_FALSE(search.Solution());
    EXPECT_EQ(search.Run(), Puzzle::Search::State::Solved);
    ExpectSameSolution(search.Solution(), Puzzle::FindSolutionBFS(board), "resumed");
    // A search dropped half way leaves nothing behind that matters to a new one.
    { Puzzle::Search dropped(board); dropped.Advance([n = 0]() mutable { return ++n < 500; }); }
    EXPECT_GT(search.PeakBytes(), 0u);
}

TEST(Solver, RestartedSearchSolvesEachBoardAsAFreshOne) {
    // The largest search first, so that the later ones run in memory grown for it.
    std::vector<Board> boards;
    for (const NamedPosition& p : RecordPositions()) boards.push_back(BoardFromGrid(p.grid));
    std::swap(boards[0], boards[1]);
    boards.push_back(Board({Player(0), H(2, 3), V(0, 5, 3), H(4, 1, 3)}));  // hopeless
    boards.push_back(Board({H(2, 5, 2, player), V(0, 2, 3)}));            // already out
    Puzzle::Search search(boards.front());
    for (const Board& board : boards) {
        search.Restart(board);
        search.Run();
        const auto fresh = Puzzle::FindSolutionBFS(board);
        ExpectSameSolution(search.Solution(), fresh, "restarted on " + board.ID);
        Puzzle::Search alone(board);
        alone.Run();
        EXPECT_EQ(search.Expanded(), alone.Expanded()) << board.ID;
        EXPECT_EQ(search.PeakBytes(), alone.PeakBytes()) << board.ID;
    }
    // A board it cannot search leaves the last one in place.
    EXPECT_THROW(search.Restart(Board({Player(0), V(1, 1)})), std::invalid_argument);
    EXPECT_EQ(search.GetState(), Puzzle::Search::State::Solved);
    ExpectSameSolution(search.Solution(), Puzzle::FindSolutionBFS(boards.back()), "after a refused restart");
}

// The search makes room for MostMoves() places before each expansion: a position with more
// moves would write past its arrays. Every position near crowded random starts, and free
// boards where each block can reach every place of its line, stay within it.
TEST(Solver, NoPositionHasMoreMovesThanTheSearchMakesRoomFor) {
    std::mt19937 rng(20261225);
    std::vector<Board> starts = {Board({Player(0)}), Board({Player(1), V(0, 5, 2), H(0, 0, 2), H(5, 3, 3)})};
    for (int i = 0; i < 150; ++i) starts.push_back(RandomBoard(rng, 6 + i % 9));
    std::size_t checked = 0;
    for (const Board& start : starts) {
        const std::size_t most = PositionSpace(start).MostMoves();
        std::set<std::string> seen{start.ID};
        std::vector<Board> queue{start};
        for (std::size_t k = 0; k < queue.size() && k < 300; ++k) {
            const std::vector<Board> moves = queue[k].GetLegalMoves();
            ASSERT_LE(moves.size(), most) << queue[k].ID << " near " << start.ID;
            ++checked;
            for (const Board& next : moves)
                if (seen.insert(next.ID).second) queue.push_back(next);
        }
    }
    EXPECT_GE(checked, 10000u);
}

TEST(Solver, RefusesBoardsItCannotSearch) {
    struct Case {
        std::vector<Block> blocks;
        const char* error;
    };
    const Case cases[] = {
        {{Player(0), V(1, 1)}, "block 1 overlaps another block"},
        {{Player(0), V(5, 1)}, "block 1 lies outside the grid"},
        {{Player(0), H(0, 5)}, "block 1 lies outside the grid"},
        {{V(0, 0), Player(2)}, "block 0 must be the horizontal player block"},
        {{H(2, 0, 2, obstacleFixed)}, "block 0 must be the horizontal player block"},
        {{Player(0), H(4, 0, 1)}, "block 1 has length 1"},
        {{}, "the board has no blocks"},
    };
    for (const Case& c : cases) {
        try {
            Puzzle::Search search{Board(c.blocks)};
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

}  // namespace
