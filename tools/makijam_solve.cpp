// makijam-solve: the shortest solution of one position, as pictures or as JSON.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/grid_notation.h"
#include "core/puzzle.h"
#include "core/puzzle_records.h"

namespace {

// Turns one position into its shortest solution: main reads the options, ToMap brings any of the
// three notations to a map string, and PuzzleInfoBase builds the starting Board from that.
// Puzzle::Search must run before its solution and figures are read. The answer then goes to
// standard output as JSON or as one Picture per position. The exit statuses promised in this text
// are the values main returns, so the two have to change together.
constexpr const char* kHelp = R"(usage: makijam-solve POSITION [--json] [--stats] [--map | --hard | --grid]

Prints the fewest moves that take the player block out through the exit on the right of
the third row, and every position on the way. One move slides one block any distance.

POSITION is one of three notations:
  map string   blocks separated by spaces, each "column,row,orientation,type,length":
               orientation 0 vertical, 1 horizontal; type 0 obstacle, 1 player, 2 fixed;
               length 2 or 3 (1 for a fixed cell).  Example: "1,2,1,1,2 4,0,0,0,3"
  hard map     36 characters, row by row from the top left, each block at its top-left cell:
               "." empty, "X" the player (two cells), "2"/"3" a horizontal block of 2/3,
               "B"/"C" a vertical block of 2/3, "#" a fixed cell.
  grid         36 characters, row by row, the community notation: "A" the player, other
               letters the pieces (every cell of a piece carries its letter), "x" a wall,
               "." or "o" an empty cell.
A map string has commas; a 36-character grid has an "A" and a hard map an "X". Force a
reading with --map, --hard or --grid.

  --json    one JSON object: {"solvable": true, "moves": N, "ids": [...]} with the board ID
            of each position from the start to the goal, or {"solvable": false}
  --stats   add "expanded", "search_us" and "peak_bytes" (to the JSON, else on stderr)

Exit status: 0 solved, 1 no solution, 2 bad input.
)";

// Guess is where main starts; ToMap replaces it with one of the other three or throws, so the
// conversion never sees it.
enum class Notation { Guess, Map, Hard, Grid };

std::string ToMap(std::string_view position, Notation notation) {
    if (notation == Notation::Guess) {
        // The comma is tested before the length because a map string may happen to be 36
        // characters long. "A" is tested before "X" because a grid may use "X" as the letter of an
        // ordinary piece, while "A" is no symbol of a hard map.
        if (position.find(',') != std::string_view::npos) notation = Notation::Map;
        else if (position.size() != 36)
            throw MapError("a position is a map string (with commas) or 36 characters; this one has " +
                           std::to_string(position.size()) + " characters and no comma");
        else if (position.find('A') != std::string_view::npos) notation = Notation::Grid;
        else if (position.find('X') != std::string_view::npos) notation = Notation::Hard;
        else throw MapError("36 characters with neither \"A\" (grid) nor \"X\" (hard map); say --grid or --hard");
    }
    switch (notation) {
        case Notation::Grid: return PuzzleRecords::ConvertHardPuzzleFormat(GridToHardMap(position));
        case Notation::Hard: {
            std::string errors;
            // The converter reports problems line by line through the callback. They are joined,
            // so reports "a" and "b" become "hard map: a; b", and a map with any report is thrown
            // away rather than returned.
            std::string map = PuzzleRecords::ConvertHardPuzzleFormat(
                position, [&errors](const std::string& line) { errors += (errors.empty() ? "" : "; ") + line; });
            if (!errors.empty()) throw MapError("hard map: " + errors);
            return map;
        }
        // A map string passes through unchanged; it is first read when main builds the board.
        default: return std::string(position);
    }
}

// Letters in block order ("A" is block 0, the player), "x" for fixed cells; the exit row
// has a seventh column for the player block once it has left.
std::string Picture(const Board& board) {
    std::vector<std::string> rows(Board::Height, std::string(Board::Width + 1, ' '));
    for (auto& row : rows) row.replace(0, Board::Width, Board::Width, '.');
    const std::vector<Block>& blocks = board.Blocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        // The letter follows the block's index, and fixed cells use up an index too: if block 2 is
        // fixed, block 3 is still "D". After 26 blocks the letters start again at "A".
        const char mark = b.BlockType() == obstacleFixed ? 'x' : static_cast<char>('A' + i % 26);
        // A block extends right or down from its own cell. A horizontal block of length 2 at
        // column 5 fills columns 5 and 6, the last being the extra column.
        for (int k = 0; k < b.Length(); ++k)
            rows[b.IsHorizontal() ? b.Row() : b.Row() + k][b.IsHorizontal() ? b.Column() + k : b.Column()] = mark;
    }
    std::string text;
    // Trimming drops the extra column from each row where it stayed blank; empty board cells are
    // dots, so they remain.
    for (const auto& row : rows) text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false, stats = false;
    Notation notation = Notation::Guess;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (arg == "--json") json = true;
        else if (arg == "--stats") stats = true;
        else if (arg == "--map") notation = Notation::Map;
        else if (arg == "--hard") notation = Notation::Hard;
        else if (arg == "--grid") notation = Notation::Grid;
        else if (arg.starts_with("--")) {
            std::cerr << "makijam-solve: unknown option " << arg << " (see --help)\n";
            // Only a double dash marks an unknown option; other text, such as "-x", is taken as a
            // position.
            return 2;
        } else positional.emplace_back(arg);
    }
    // A map string contains spaces, so it has to be quoted in the shell; unquoted, its blocks
    // arrive as several positions and end here.
    if (positional.size() != 1) {
        std::cerr << "makijam-solve: give exactly one position (see --help)\n";
        return 2;
    }

    std::optional<Board> start;
    try {
        start = PuzzleRecords::PuzzleInfoBase(ToMap(positional[0], notation), 0, 0).CreateBoard();
    } catch (const MapError& e) {
        std::cerr << "makijam-solve: " << e.what() << "\n";
        return 2;
    }

    const auto began = std::chrono::steady_clock::now();
    Puzzle::Search search(*start);
    search.Run();
    // The time covers setting up the search and running it, but not parsing the position or
    // reading out the solution.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();
    const std::optional<BoardSolution> solution = search.Solution();

    if (json) {
        // The ordered type keeps keys in the order they are added, so "solvable" comes first and
        // the statistics last.
        nlohmann::ordered_json out;
        out["solvable"] = solution.has_value();
        if (solution) {
            out["moves"] = solution->MoveCount;
            out["ids"] = nlohmann::json::array();
            for (const Board& board : solution->Sequence()) out["ids"].push_back(board.ID);
        }
        if (stats) {
            out["expanded"] = search.Expanded();
            out["search_us"] = micros;
            out["peak_bytes"] = search.PeakBytes();
        }
        std::cout << out.dump() << "\n";
    } else {
        if (solution) {
            std::cout << "moves " << solution->MoveCount << "\n";
            int step = 0;
            // The counter is raised before the label is built, hence the minus one: the second
            // board sees 1, raises it to 2 and prints "after move 1".
            for (const Board& board : solution->Sequence())
                std::cout << "\n" << (step++ == 0 ? std::string("start") : "after move " + std::to_string(step - 1))
                          << "\n" << Picture(board);
        } else {
            std::cout << "no solution: the player block can never leave\n";
        }
        // Standard error keeps the figures out of the printed solution when output is piped.
        if (stats)
            std::cerr << "expanded " << search.Expanded() << "\nsearch_us " << micros << "\npeak_bytes "
                      << search.PeakBytes() << "\n";
    }
    return solution ? 0 : 1;
}
