// Cell geometry of a single block.
#include "core/block.h"

bool Block::Intersects(const Block& other) const {
    // Ends are inclusive: column 2 with length 3 ends at 4.
    const int end = (IsHorizontal() ? col_ : row_) + length_ - 1;
    const int otherEnd = (other.IsHorizontal() ? other.col_ : other.row_) + other.length_ - 1;
    if (IsHorizontal() && other.IsHorizontal())
        return row_ == other.row_ && col_ <= otherEnd && other.col_ <= end;
    if (!IsHorizontal() && !other.IsHorizontal())
        return col_ == other.col_ && row_ <= otherEnd && other.row_ <= end;
    // Blocks of different orientation can share only one cell, at the horizontal one's row and the
    // vertical one's column. They meet when that cell lies within both spans.
    const Block& h = IsHorizontal() ? *this : other;
    const Block& v = IsHorizontal() ? other : *this;
    return IsInRange(v.col_, h.col_, h.col_ + h.length_ - 1) && IsInRange(h.row_, v.row_, v.row_ + v.length_ - 1);
}

bool Block::Equals(const Block& other) const {
    return row_ == other.row_ && col_ == other.col_ && length_ == other.length_ && orientation_ == other.orientation_;
}

bool Block::IsOnPlayerLine() const {
    if (IsHorizontal()) return false;
    // Both ranges mean that row 2, counted from 0, is covered: length 3 from row 0, 1 or 2, length
    // 2 from row 1 or 2.
    if (length_ == 3) return IsInRange(row_, 0, 2);
    if (length_ == 2) return IsInRange(row_, 1, 2);
    return false;
}

Block Block::MovedTo(int value) const {
    return IsHorizontal() ? Block(orientation_, blockType_, row_, value, length_)
                          : Block(orientation_, blockType_, value, col_, length_);
}
