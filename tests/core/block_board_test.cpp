// Blocks and boards: identity, overlap, the exit test, legal moves in their order, free range, edits.
#include <gtest/gtest.h>

#include "core/board.h"
#include "support/blocks.h"

namespace {


// Where block `index` stands in each successor, in order, for the successors that move it.
std::vector<int> MovesOf(const Board& board, int index) {
    // Only the free axis is read, the column of a horizontal block or the row of a vertical one,
    // since a slide leaves the other unchanged. A block that cannot move gives an empty list.
    std::vector<int> at;
    for (const Board& next : board.GetLegalMoves()) {
        // HighlightIndex() is the block moved to reach the successor. Filtering on it keeps the
        // order of GetLegalMoves, which the tests compare exactly.
        if (next.HighlightIndex() != index) continue;
        const Block& b = next.Blocks()[index];
        at.push_back(b.IsHorizontal() ? b.Column() : b.Row());
    }
    return at;
}

// The digits are row + 1, column + 1, length and orientation (1 vertical, 2 horizontal), so row 2,
// column 0, length 2, horizontal gives 3122.
TEST(Block, IdIsFourDigitsOfPlacementAndIgnoresType) {
    EXPECT_EQ(H(2, 0).ID(), 3122);
    EXPECT_EQ(V(0, 5, 3).ID(), 1631);
    EXPECT_EQ(H(2, 0, 2, player).ID(), H(2, 0, 2, obstacle).ID());
    EXPECT_TRUE(H(2, 0, 2, player).Equals(H(2, 0)));
    EXPECT_FALSE(H(2, 0).Equals(V(2, 0)));
}

TEST(Block, IntersectsOnSharedCellsOnly) {
    struct Case {
        Block a, b;
        bool hit;
    };
    // H and V take row, column and length. H(1, 0, 3) covers columns 0 to 2 of row 1, so it meets
    // V(0, 2) at row 1, column 2 and misses V(0, 3).
    const Case cases[] = {
        {H(0, 0), H(0, 1), true},          {H(0, 0), H(0, 2), false},        {H(0, 0, 3), H(1, 0, 3), false},
        {V(0, 0), V(1, 0), true},          {V(0, 0), V(2, 0), false},        {H(1, 0, 3), V(0, 2), true},
        {H(1, 0, 3), V(0, 3), false},      {H(1, 1), V(2, 1), false},        {V(0, 4, 3), H(2, 3), true},
        {H(3, 3, 1, obstacleFixed), V(2, 3), true}, {H(3, 3, 1, obstacleFixed), H(3, 4), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.hit) << c.a.ID() << " vs " << c.b.ID();
        // Asked both ways round, because the answer must not depend on which block is the
        // receiver.
        EXPECT_EQ(c.b.Intersects(c.a), c.hit) << c.b.ID() << " vs " << c.a.ID();
    }
}

// A vertical block counts when row <= 2 < row + length: V(1, 3) ends on row 2 and counts, V(0, 3)
// ends on row 1 and does not.
TEST(Block, PlayerLineIsVerticalBlocksCoveringRowTwo) {
    EXPECT_TRUE(V(0, 3, 3).IsOnPlayerLine());
    EXPECT_TRUE(V(2, 3, 3).IsOnPlayerLine());
    EXPECT_FALSE(V(3, 3, 3).IsOnPlayerLine());
    EXPECT_TRUE(V(1, 3).IsOnPlayerLine());
    EXPECT_TRUE(V(2, 3).IsOnPlayerLine());
    EXPECT_FALSE(V(3, 3).IsOnPlayerLine());
    EXPECT_FALSE(V(0, 3).IsOnPlayerLine());
    EXPECT_FALSE(H(2, 3).IsOnPlayerLine());
}

TEST(Board, IdIgnoresOrderAndTypes) {
    const Board a({Player(1), V(0, 4, 3), H(5, 0, 3)});
    const Board b({H(5, 0, 3), Player(1), V(0, 4, 3)});
    const Board c({H(2, 1, 2, obstacle), V(0, 4, 3, obstacleFixed), H(5, 0, 3)});
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(a.ID, c.ID);
    // The block codes are joined in ascending order, 1531, 3222, 6132, whatever their order in the
    // array.
    EXPECT_EQ(a.ID, "153132226132");
    EXPECT_EQ(a.ID.size(), 12u);
}

TEST(Board, ExitTestLooksOnlyAtVerticalBlocksRightOfThePlayer) {
    // The horizontal block fills columns 3 and 4 of the player's own row and the test still
    // passes, so true does not prove a free path.
    EXPECT_TRUE(Board({Player(0), H(2, 3)}).IsCleared(2));
    EXPECT_FALSE(Board({Player(0), V(1, 4)}).IsCleared(2));
    EXPECT_FALSE(Board({Player(0), V(2, 3)}).IsCleared(2));
    EXPECT_TRUE(Board({Player(0), V(2, 2)}).IsCleared(2));  // not right of the player's column
    EXPECT_TRUE(Board({Player(0), V(3, 4)}).IsCleared());
    EXPECT_FALSE(Board({Player(0), V(0, 5, 3)}).IsCleared());
}

TEST(Board, LegalMovesComeRightThenLeftFarthestFirst) {
    // Block 1 at column 2 can reach 3 and 4 to the right, 1 and 0 to the left.
    const Board board({Player(0), H(4, 2)});
    EXPECT_EQ(MovesOf(board, 1), (std::vector<int>{4, 3, 0, 1}));
    // Vertical blocks: up (farthest first), then down (farthest first).
    const Board vertical({Player(0), V(1, 3)});
    EXPECT_EQ(MovesOf(vertical, 1), (std::vector<int>{0, 4, 3, 2}));
    // Blocks in array order, the player first.
    const std::vector<Board> all = vertical.GetLegalMoves();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().HighlightIndex(), 0);
}

TEST(Board, EdgesStopMovesAndThePlayerMayStepPastTheRightEdgeOnlyFromInside) {
    EXPECT_EQ(MovesOf(Board({Player(0), H(4, 0)}), 1), (std::vector<int>{4, 3, 2, 1}));  // right only
    EXPECT_EQ(MovesOf(Board({Player(0), H(4, 4)}), 1), (std::vector<int>{0, 1, 2, 3}));
    // Column 5 leaves the player's second cell beyond the grid, which is how leaving is
    // represented.
    EXPECT_EQ(MovesOf(Board({Player(3)}), 0), (std::vector<int>{5, 4, 0, 1, 2}));
    EXPECT_EQ(MovesOf(Board({Player(4)}), 0), (std::vector<int>{0, 1, 2, 3}));  // no step out from column 4
    // The vertical block covers row 2 of column 5, so the two-cell player gets no further than
    // column 3.
    EXPECT_EQ(MovesOf(Board({Player(1), V(0, 5, 3)}), 0), (std::vector<int>{3, 2, 0}));
}

TEST(Board, FixedObstaclesNeverMoveButStopOthers) {
    const Board board({Player(0), H(2, 4, 1, obstacleFixed), V(0, 2, 2)});
    EXPECT_TRUE(MovesOf(board, 1).empty());
    EXPECT_EQ(MovesOf(board, 0), (std::vector<int>{2, 1}));
    EXPECT_EQ(MovesOf(board, 2), (std::vector<int>{4, 3, 2, 1}));  // down only, rows 1..4
}

TEST(Board, SuccessorsOwnTheirBlocksWhileCopiesShare) {
    Board board({Player(0), V(0, 4, 3)});
    const Board copy = board;
    const std::vector<Board> next = board.GetLegalMoves();
    ASSERT_FALSE(next.empty());
    EXPECT_NE(&next[0].Blocks(), &board.Blocks());
    EXPECT_EQ(&copy.Blocks(), &board.Blocks());
    // For a vertical block the value is the new row. The write reaches the storage that `copy`
    // shares.
    board.AddNewValue(1, 3);
    EXPECT_EQ(copy.Blocks()[1].Row(), 3);
    // The first successor moved the player, so its block 1 still has the row it started with.
    EXPECT_EQ(next[0].Blocks()[1].Row(), 0);
}

TEST(Board, FreeRangeCountsCellsToTheFirstObstacle) {
    const Board board({Player(1), V(0, 4, 3), H(0, 0, 2), V(3, 0, 3)});
    // The fields are left, right, up, down. The player covers columns 1 and 2: column 0 is free on
    // the left, and column 3 on the right before the block in column 4.
    EXPECT_EQ(board.CalculateMovement(0), (Board::Movement{1, 1, 0, 0}));
    EXPECT_EQ(board.CalculateMovement(1), (Board::Movement{0, 0, 0, 3}));
    EXPECT_EQ(board.CalculateMovement(2), (Board::Movement{0, 2, 0, 0}));
    EXPECT_EQ(board.CalculateMovement(3), (Board::Movement{0, 0, 2, 0}));
    // Unlike the legal moves, the player at column 4 has the cell beyond the edge.
    EXPECT_EQ(Board({Player(4)}).CalculateMovement(0), (Board::Movement{4, 1, 0, 0}));
}

TEST(Board, EditsWriteInPlaceAndLeaveTheIdStale) {
    Board board({Player(0), V(0, 4, 3)});
    const std::string before = board.ID;
    const Block moved = board.AddNewValue(1, 2);
    EXPECT_EQ(moved.Row(), 2);
    EXPECT_EQ(moved.Column(), 4);
    EXPECT_EQ(board.ID, before);
    // The ID is a stored string, so whoever edits a board must call SetID() before comparing it by
    // ID again.
    board.SetID();
    EXPECT_NE(board.ID, before);
    const Block out = board.SetExitValue();
    EXPECT_EQ(out.Column(), Board::GetClearCol());
    EXPECT_EQ(board.Blocks()[0].Column(), 5);
}

TEST(ArrayOperations, ExceptAndReplaceCopy) {
    const std::vector<int> arr{1, 2, 3, 4};
    // The second argument is an index, not a value: index 0 drops the 1.
    EXPECT_EQ(ExceptElement(arr, 0), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(ExceptElement(arr, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ReplaceElement(arr, 1, 9), (std::vector<int>{1, 9, 3, 4}));
    EXPECT_EQ(arr, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
