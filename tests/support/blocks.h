// Short names for building blocks in tests: H and V at (row, col), the player on the exit row.
#pragma once

#include "core/board.h"

inline Block H(int row, int col, int len = 2, BlockType type = obstacle) {
    return Block(BlockOrientation::Horizontal, type, row, col, len);
}
inline Block V(int row, int col, int len = 2, BlockType type = obstacle) {
    return Block(BlockOrientation::Vertical, type, row, col, len);
}
inline Block Player(int col) { return H(Board::HoleRow, col, 2, player); }
