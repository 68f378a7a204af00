// libFuzzer target: any text read as a map string, a hard map or a grid either becomes a
// board that can be searched and explored, or is refused with MapError; nothing else may
// escape or crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cluster.h"
#include "core/grid_notation.h"
#include "core/puzzle.h"
#include "core/puzzle_records.h"

namespace {

void Try(const std::string& map) {
    try {
        const Board board = PuzzleRecords::PuzzleInfoBase(map, 0, 0).CreateBoard();
        Puzzle::Search search(board);  // a board that was accepted must be searchable
        search.Advance([n = 0]() mutable { return ++n < 200; });
        ExploreCluster(board, 2000);
    } catch (const MapError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Try(text);
    try {
        Try(PuzzleRecords::ConvertHardPuzzleFormat(text, [](const std::string&) {}));
    } catch (const MapError&) {
    }
    try {
        Try(PuzzleRecords::ConvertHardPuzzleFormat(GridToHardMap(text)));
    } catch (const MapError&) {
    }
    return 0;
}
