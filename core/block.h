// One block of a puzzle position: where it lies, how long it is, which way it slides and what it is.
#pragma once

namespace BlockOrientation {
enum Orientation { Vertical = 0, Horizontal = 1 };
}

enum BlockType { obstacle = 0, player = 1, obstacleFixed = 2 };

// A small value record. (row, col) is the top-left cell; a horizontal block covers
// columns col .. col + length - 1 of its row, a vertical one rows row .. row + length - 1
// of its column.
class Block {
public:
    Block(BlockOrientation::Orientation orientation, ::BlockType blockType, int row, int col, int length)
        : row_(row), col_(col), length_(length), orientation_(orientation), blockType_(blockType) {}

    int Row() const { return row_; }
    int Column() const { return col_; }
    int Length() const { return length_; }
    BlockOrientation::Orientation Orientation() const { return orientation_; }
    ::BlockType BlockType() const { return blockType_; }
    void SetBlockType(::BlockType type) { blockType_ = type; }

    // Four digits (row + 1)(col + 1)(length)(orientation + 1); the type is not part of it.
    int ID() const { return row_ * 1000 + col_ * 100 + length_ * 10 + orientation_ + 1101; }

    bool IsHorizontal() const { return orientation_ == BlockOrientation::Horizontal; }

    static bool IsInRange(int x, int start, int end) { return start <= x && x <= end; }

    // True when the two blocks share at least one cell (spans are inclusive).
    bool Intersects(const Block& other) const;

    // Same placement: row, column, length and orientation; the type is not compared.
    bool Equals(const Block& other) const;
    bool operator==(const Block& other) const { return Equals(other); }

    // A vertical block that covers the exit row, so that it stands in the player's way.
    bool IsOnPlayerLine() const;

    // The same block moved along its axis to a new column (horizontal) or row (vertical).
    Block MovedTo(int value) const;

private:
    int row_;
    int col_;
    int length_;
    BlockOrientation::Orientation orientation_;
    ::BlockType blockType_;
};
