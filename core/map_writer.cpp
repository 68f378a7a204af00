// Writing boards in the two stored notations.
#include "core/map_writer.h"

#include <stdexcept>

// Writes a board's blocks as text in two independent ways. The map string joins five numbers per
// block without checking them, while the hard map picks a character per block and tests its cells
// before placing it.
std::string ToMapString(const Board& board) {
    std::string map;
    for (const Block& b : board.Blocks()) {
        if (!map.empty()) map += ' ';
        map += std::to_string(b.Column()) + ',' + std::to_string(b.Row()) + ',' +
               std::to_string(static_cast<int>(b.Orientation())) + ',' + std::to_string(static_cast<int>(b.BlockType())) +
               ',' + std::to_string(b.Length());
    }
    return map;
}

namespace {

char HardMapCharacter(const Block& b) {
    // A case whose length or orientation test fails breaks out to the throw below.
    switch (b.BlockType()) {
        case player:
            if (b.IsHorizontal() && b.Length() == 2) return 'X';
            break;
        case obstacleFixed:
            if (b.Length() == 1) return '#';
            break;
        case obstacle:
            if (b.Length() == 2) return b.IsHorizontal() ? '2' : 'B';
            if (b.Length() == 3) return b.IsHorizontal() ? '3' : 'C';
            break;
    }
    throw std::invalid_argument("block " + std::to_string(b.ID()) + " has no hard-map character");
}

}  // namespace

std::string ToHardMap(const Board& board) {
    std::string cells(Board::Width * Board::Height, '.');
    // Marks whole footprints, since cells shows just each block's first cell and would miss
    // overlaps further along.
    std::string covered(cells.size(), 0);
    for (const Block& b : board.Blocks()) {
        const char c = HardMapCharacter(b);
        for (int k = 0; k < b.Length(); ++k) {
            const int row = b.Row() + (b.IsHorizontal() ? 0 : k), col = b.Column() + (b.IsHorizontal() ? k : 0);
            // Must precede the indexing: a length 2 player at column 5 reaches column 6, which
            // would index the next row's first cell.
            if (row < 0 || row >= Board::Height || col < 0 || col >= Board::Width)
                throw std::invalid_argument("block " + std::to_string(b.ID()) + " leaves the grid");
            char& cover = covered[row * Board::Width + col];
            if (cover) throw std::invalid_argument("block " + std::to_string(b.ID()) + " overlaps another");
            cover = 1;
        }
        // Accepted lengths are at least 1, so the loop has already bounds-checked this cell.
        cells[b.Row() * Board::Width + b.Column()] = c;
    }
    return cells;
}
