// Reading community grids: each letter's cells become one block at its top-left cell.
#include "core/grid_notation.h"

#include <map>
#include <vector>

#include "core/board.h"
#include "core/puzzle_records.h"

// Works in two passes: the first writes walls straight into the result and collects each letter's
// cells, the second checks each letter's shape and writes one code at its first cell, its other
// cells staying ".".
std::string GridToHardMap(std::string_view grid) {
    constexpr int N = PuzzleRecords::SIZE;
    if (grid.size() != N * N)
        throw MapError("a grid has " + std::to_string(N * N) + " characters, this one " + std::to_string(grid.size()));
    std::string hard(N * N, '.');
    std::map<char, std::vector<int>> pieces;  // letter -> its cells, in reading order
    for (int i = 0; i < N * N; ++i) {
        const char c = grid[i];
        if (c == '.' || c == 'o') continue;
        if (c == 'x') hard[i] = '#';
        else if (c >= 'A' && c <= 'Z') pieces[c].push_back(i);
        else
            throw MapError(std::string("grid cell ") + std::to_string(i + 1) + " holds \"" + c +
                           "\"; use A-Z for pieces, \"x\" for a wall and \".\" or \"o\" for an empty cell");
    }
    if (!pieces.count('A')) throw MapError("the grid has no player piece \"A\"");
    for (const auto& [letter, cells] : pieces) {
        const std::string name = std::string("piece \"") + letter + "\"";
        const int n = static_cast<int>(cells.size());
        // The scan collects cells in ascending order, so the first two settle the direction; a
        // lone cell counts as vertical and fails the length test.
        const bool horizontal = n > 1 && cells[1] == cells[0] + 1;
        const int step = horizontal ? 1 : N;
        bool straight = n == 2 || n == 3;
        // The row test stops a run wrapping round the edge: cells 5 and 6 are consecutive, but 5 /
        // 6 = 0 and 6 / 6 = 1. A vertical piece steps by 6, as in 2, 8, 14.
        for (int k = 1; straight && k < n; ++k)
            straight = cells[k] == cells[0] + k * step && (!horizontal || cells[k] / N == cells[0] / N);
        if (!straight) throw MapError(name + " is not a straight run of 2 or 3 cells");
        if (letter == 'A' && !(horizontal && n == 2 && cells[0] / N == Board::HoleRow))
            throw MapError("the player piece \"A\" must be two cells side by side on the exit row, the third "
                           "from the top");
        // The code carries direction and length, so the first cell alone fixes the piece.
        hard[cells[0]] = letter == 'A' ? 'X' : horizontal ? (n == 2 ? '2' : '3') : (n == 2 ? 'B' : 'C');
    }
    return hard;
}
