// The community's 36-character grid notation ("A" the player, other letters pieces, "x" a wall).
#pragma once

#include <string>
#include <string_view>

// The same position as a hard map (the catalogue's 36-character format), so that a grid and
// the hard map of one position build the same board. Throws MapError when a piece is not a
// straight run of 2 or 3 cells, when "A" is not a horizontal pair on the exit row, or when a
// character means nothing in the notation.
std::string GridToHardMap(std::string_view grid);
