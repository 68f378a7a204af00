// Positions for tests and benchmarks: the public record positions and seeded random boards.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/grid_notation.h"
#include "core/puzzle_records.h"

struct NamedPosition {
    const char* name;
    const char* grid;  // community notation
    int moves;         // the known minimum
};

// Shortest-move records of the 6 x 6 game and a hard neighbour.
inline const std::vector<NamedPosition>& RecordPositions() {
    static const std::vector<NamedPosition> positions = {
        {"record51", "BCDDE.BCF.EGB.FAAGHHHI.G..JIKKLLJMM.", 51},
        {"hard48", "BBBCDEFGGCDEF.AAD.HHI....JI.KK.JLLMM", 48},
        {"wall60", "IBBxooIooLDDJAALooJoKEEMFFKooMGGHHHM", 60},
    };
    return positions;
}

inline Board BoardFromGrid(const std::string& grid) {
    return PuzzleRecords::PuzzleInfoBase(PuzzleRecords::ConvertHardPuzzleFormat(GridToHardMap(grid)), 0, 0)
        .CreateBoard();
}

// A random legal start: the player on the exit row left of the exit, then blocks of random
// shape dropped where they fit, and now and then a fixed cell.
inline Board RandomBoard(std::mt19937& rng, int wantedBlocks) {
    std::uniform_int_distribution<int> cell(0, 5), coin(0, 1), playerCol(0, 3);
    std::vector<Block> blocks{Block(BlockOrientation::Horizontal, player, Board::HoleRow, playerCol(rng), 2)};
    for (int tries = 0; tries < 200 && static_cast<int>(blocks.size()) <= wantedBlocks; ++tries) {
        const bool fixed = std::uniform_int_distribution<int>(0, 9)(rng) == 0;
        const auto orientation = fixed || coin(rng) ? BlockOrientation::Horizontal : BlockOrientation::Vertical;
        const int length = fixed ? 1 : (std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 3 : 2);
        const Block b(orientation, fixed ? obstacleFixed : obstacle, cell(rng), cell(rng), length);
        if ((b.IsHorizontal() ? b.Column() : b.Row()) + length > 6) continue;
        // A block on the exit row right of the player would make most boards hopeless.
        if (b.IsHorizontal() && b.Row() == Board::HoleRow && b.Column() > blocks[0].Column()) continue;
        if (Board::Check(blocks, b)) blocks.push_back(b);
    }
    return Board(std::move(blocks));
}

// A crowded board: the grid tiled with two-cell blocks, each 2 x 2 square as two
// horizontal or two vertical ones, then `removed` blocks taken out and the rest shuffled by
// random moves. With one taken out, 17 blocks slide over two free cells.
inline Board CrowdedBoard(std::mt19937& rng, int removed) {
    std::uniform_int_distribution<int> coin(0, 1);
    std::vector<Block> blocks{Block(BlockOrientation::Horizontal, player, Board::HoleRow, 0, 2)};
    for (int row = 0; row < 6; row += 2)
        for (int col = 0; col < 6; col += 2) {
            const bool playerSquare = row == 2 && col == 0;
            if (playerSquare || coin(rng)) {
                if (!playerSquare) blocks.emplace_back(BlockOrientation::Horizontal, obstacle, row, col, 2);
                blocks.emplace_back(BlockOrientation::Horizontal, obstacle, row + 1, col, 2);
            } else {
                blocks.emplace_back(BlockOrientation::Vertical, obstacle, row, col, 2);
                blocks.emplace_back(BlockOrientation::Vertical, obstacle, row, col + 1, 2);
            }
        }
    for (int k = 0; k < removed; ++k)
        blocks.erase(blocks.begin() + std::uniform_int_distribution<int>(1, static_cast<int>(blocks.size()) - 1)(rng));
    Board board(std::move(blocks));
    for (int k = 0; k < 60; ++k) {
        const std::vector<Board> next = board.GetLegalMoves();
        if (next.empty()) break;
        board = next[std::uniform_int_distribution<std::size_t>(0, next.size() - 1)(rng)];
    }
    return Board(board.Blocks());
}
