// A board written back as a map string or as a 36-character hard map: what the catalogue stores.
#pragma once

#include <string>

#include "core/board.h"

// Elements "column,row,orientation,type,length" in the board's block order, separated by
// single spaces. Reading it back with CreateBoard gives the same blocks in the same order.
std::string ToMapString(const Board& board);

// One character per cell, row by row, each block at its top-left cell ("X", "2", "3", "B",
// "C", "#") and "." elsewhere; the cells a block covers past its first are "." too. Throws
// std::invalid_argument for a block the format cannot hold (an obstacle that is not 2 or 3
// long, a fixed block longer than one cell, a vertical player) or blocks that overlap.
std::string ToHardMap(const Board& board);
