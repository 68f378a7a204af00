// The stage in progress with no world: which touches make a move, where a block rests, the exit, undo order and the hint's step.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/stage_in_progress.h"
#include "support/blocks.h"

namespace {

// The player on the left of the exit row, a vertical block standing in its way at column 4,
// and a free horizontal block on the bottom row.
Board Blocked() { return Board({Player(0), V(0, 4, 3), H(5, 0)}); }
// The same with the vertical block moved down out of the way.
Board Open() { return Board({Player(0), V(3, 4, 3), H(5, 0)}); }

// One proposal of a view: a touch takes hold, aims the block at a cell, catches a throw
// in flight at a cell, or ends the move.
struct Step {
    enum Kind { Grab, Aim, AimOut, Catch, Finish } kind;
    int index;
    int cell = 0;
};

int Along(const Block& b) { return b.IsHorizontal() ? b.Column() : b.Row(); }

TEST(StageInProgress, WhatATouchMakesOfTheBoardTheCountAndTheUndoList) {
    struct Case {
        const char* what;
        Board board;
        std::vector<Step> steps;
        int moves;
        std::vector<int> undoIndexes;  // block of each entry, in touch order
        int cellOfLast;                // where the last block touched rests
        bool cleared;
    };
    using S = Step;
    const Case cases[] = {
        {"a release in another cell is one move", Blocked(), {{S::Grab, 2}, {S::Aim, 2, 3}, {S::Finish, 2}}, 1, {2}, 3, false},
        {"a release in the cell it started in is no move", Blocked(), {{S::Grab, 2}, {S::Aim, 2, 0}, {S::Finish, 2}}, 0, {}, 0, false},
        {"a throw caught and brought back is no move", Blocked(),
         {{S::Grab, 2}, {S::Aim, 2, 4}, {S::Catch, 2, 0}, {S::Aim, 2, 0}, {S::Finish, 2}}, 0, {}, 0, false},
        {"a throw caught in flight and the motion after it count once", Blocked(),
         {{S::Grab, 2}, {S::Aim, 2, 4}, {S::Catch, 2, 2}, {S::Aim, 2, 1}, {S::Finish, 2}}, 1, {2}, 1, false},
        {"a touch after a landed move is a move of its own", Blocked(),
         {{S::Grab, 2}, {S::Aim, 2, 4}, {S::Finish, 2}, {S::Grab, 2}, {S::Aim, 2, 2}, {S::Finish, 2}}, 2, {2, 2}, 2, false},
        {"the player aimed out with its path clear leaves", Open(), {{S::Grab, 0}, {S::AimOut, 0, 3}, {S::Finish, 0}}, 1, {0}, 5, true},
        {"the player aimed out with its path blocked rests at its cell", Blocked(),
         {{S::Grab, 0}, {S::AimOut, 0, 2}, {S::Finish, 0}}, 1, {0}, 2, false},
        {"a release past the edge settles on the cell beyond, which clears", Open(),
         {{S::Grab, 0}, {S::Aim, 0, 5}, {S::Finish, 0}}, 1, {0}, 5, true},
        {"only the player goes out", Open(), {{S::Grab, 2}, {S::AimOut, 2, 3}, {S::Finish, 2}}, 1, {2}, 3, false},
        {"a cell past the last is the last", Open(), {{S::Grab, 2}, {S::Aim, 2, 9}, {S::Finish, 2}}, 1, {2}, 5, false},
        {"an end with no touch counts nothing", Blocked(), {{S::Aim, 2, 3}, {S::Finish, 2}}, 0, {}, 3, false},
    };
    for (const Case& c : cases) {
        StageInProgress stage;
        stage.Start(c.board);
        const std::vector<Block> start = c.board.Blocks();
        StageInProgress::MoveResult last{start[0]};
        int lastIndex = 0;
        for (const Step& s : c.steps) {
            lastIndex = s.index;
            switch (s.kind) {
                case Step::Grab: stage.Grab(s.index); break;
                case Step::Aim: stage.Aim(s.index, s.cell, false); break;
                case Step::AimOut: stage.Aim(s.index, s.cell, true); break;
                case Step::Catch: stage.Catch(s.index, s.cell); break;
                case Step::Finish: last = stage.Finish(s.index); break;
            }
        }
        EXPECT_EQ(stage.Moves(), c.moves) << c.what;
        std::vector<int> indexes;
        for (const auto& entry : stage.blockpositionList()) indexes.push_back(entry.index);
        EXPECT_EQ(indexes, c.undoIndexes) << c.what;
        const Block rest = stage.GameBoard().Blocks()[static_cast<std::size_t>(lastIndex)];
        EXPECT_EQ(Along(rest), c.cellOfLast) << c.what;
        EXPECT_TRUE(last.block.Equals(rest)) << c.what;
        EXPECT_EQ(stage.IsCleared(), c.cleared) << c.what;
        EXPECT_EQ(last.cleared, c.cleared) << c.what;
        if (!stage.blockpositionList().empty()) {
            // The first entry holds the block as its touch found it, before any move.
            const auto& first = stage.blockpositionList().front();
            EXPECT_TRUE(first.block.Equals(start[static_cast<std::size_t>(first.index)])) << c.what;
            EXPECT_EQ(first.SolutionBoardNo, 0) << c.what;
        }
    }
}

TEST(StageInProgress, AimOutSaysWhetherThePlayerLeaves) {
    struct Case {
        Board board;
        int cell;
        bool exits;
        int column;
    };
    const Case cases[] = {{Open(), 1, true, 5}, {Open(), 4, true, 5}, {Blocked(), 2, false, 2}, {Blocked(), 0, false, 0}};
    for (const Case& c : cases) {
        StageInProgress stage;
        stage.Start(c.board);
        const StageInProgress::Placement placed = stage.Aim(0, c.cell, true);
        EXPECT_EQ(placed.exits, c.exits) << c.cell;
        EXPECT_EQ(placed.block.Column(), c.column) << c.cell;
    }
}

// Moves whose ends come in another order than their touches (a throw lands after a later
// slow move) are undone latest touch first, and each undo puts its block back.
TEST(StageInProgress, UndoTakesMovesBackInTouchOrder) {
    StageInProgress stage;
    stage.Start(Blocked());
    stage.Grab(2);  // a throw of the bottom block...
    stage.Aim(2, 4, false);
    stage.ProposeMove(1, 3, false);  // ...while the vertical block is moved down and lands
    stage.Finish(2);                 // the throw lands last
    ASSERT_EQ(stage.Moves(), 2);
    ASSERT_EQ(stage.blockpositionList().size(), 2u);
    EXPECT_EQ(stage.blockpositionList()[0].index, 2);
    EXPECT_EQ(stage.blockpositionList()[0].SolutionBoardNo, 1);  // the count before it landed
    EXPECT_EQ(stage.blockpositionList()[1].index, 1);

    const auto second = stage.Undo();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(stage.GameBoard().Blocks()[1].Row(), 0);
    EXPECT_EQ(stage.GameBoard().Blocks()[2].Column(), 4);  // the later touch went first
    const auto first = stage.Undo();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->index, 2);
    EXPECT_EQ(stage.GameBoard().Blocks()[2].Column(), 0);
    EXPECT_EQ(stage.Moves(), 0);
    EXPECT_FALSE(stage.Undo());
    EXPECT_EQ(stage.Moves(), 0);
}

TEST(StageInProgress, UndoSetsTheCountByHintMode) {
    struct Case {
        bool hint;
        int countBefore;  // the count when the undo comes
        int after;
    };
    // The move is made at a count of 5; the reward or the hint may change the count before the undo.
    const Case cases[] = {{false, 6, 5}, {true, 6, 5}, {false, 9, 8}, {true, 9, 5}, {false, 0, 0}, {true, 0, 5}};
    for (const Case& c : cases) {
        StageInProgress stage;
        stage.Start(Blocked());
        stage.SetMoves(5);
        stage.ProposeMove(2, 3, false);
        stage.SetMoves(c.countBefore);
        stage.HintMode(c.hint);
        ASSERT_TRUE(stage.Undo());
        EXPECT_EQ(stage.Moves(), c.after) << "hint " << c.hint << ", count " << c.countBefore;
        EXPECT_EQ(stage.GameBoard().Blocks()[2].Column(), 0);
    }
}

TEST(StageInProgress, TheCountNeverGoesBelowZero) {
    StageInProgress stage;
    stage.Start(Blocked());
    stage.SetMoves(-3);
    EXPECT_EQ(stage.Moves(), 0);
}

TEST(StageInProgress, ResetAndStartBeginAgain) {
    StageInProgress stage;
    stage.Start(Blocked());
    EXPECT_EQ(stage.Grab(2), 0);
    EXPECT_EQ(stage.Grab(1), 1);
    stage.Aim(1, 3, false);
    stage.Finish(1);
    stage.HintMode(true);
    stage.Reset();
    EXPECT_FALSE(stage.HintMode());
    EXPECT_EQ(stage.Moves(), 0);
    EXPECT_TRUE(stage.blockpositionList().empty());
    stage.Start(Open());
    EXPECT_EQ(stage.Grab(2), 0);  // the next stage's touches count from 0 again
    EXPECT_EQ(stage.GameBoard().Blocks()[1].Row(), 3);
}

TEST(StageInProgress, AnIndexOffTheBoardIsRefused) {
    StageInProgress stage;
    stage.Start(Blocked());
    for (int index : {-1, 3, 7}) {
        try {
            stage.Grab(index);
            ADD_FAILURE() << index << " was taken";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "no block " + std::to_string(index) + " on a board of 3");
        }
        EXPECT_THROW(stage.Aim(index, 1, false), std::out_of_range);
        EXPECT_THROW(stage.Finish(index), std::out_of_range);
    }
    EXPECT_EQ(stage.Moves(), 0);
}

// The hint's step k: the block to move as it stands and where it goes; nothing past the
// solution's end or without one.
TEST(StageInProgress, TheHintedStepOfASolution) {
    StageInProgress stage;
    stage.Start(Blocked());
    stage.SetSolution(Puzzle::FindSolutionBFS(stage.GameBoard()));
    ASSERT_TRUE(stage.sln());
    ASSERT_EQ(stage.sln()->MoveCount, 2);

    const auto first = stage.StepOf(stage.sln(), 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->from.Equals(V(0, 4, 3)));
    EXPECT_TRUE(first->to.Equals(V(3, 4, 3)));
    EXPECT_FALSE(stage.StepOf(stage.sln(), 0));  // the start is no move
    EXPECT_FALSE(stage.StepOf(stage.sln(), 3));
    EXPECT_FALSE(stage.StepOf(std::nullopt, 1));

    stage.ProposeMove(1, first->to.Row(), false);
    const auto out = stage.StepOf(stage.sln(), 2);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->from.Equals(Player(0)));
    EXPECT_EQ(out->to.Column(), Board::GetClearCol());
    EXPECT_EQ(stage.ProposeMove(0, out->to.Column(), true).cleared, true);
}

}  // namespace
