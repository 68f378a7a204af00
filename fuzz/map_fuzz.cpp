// libFuzzer target: any text read as a map string, a hard map or a grid either becomes a
// board that can be searched and explored and that writes back to a map string of the same
// blocks, or is refused with MapError; nothing else may escape or crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cluster.h"
#include "core/grid_notation.h"
#include "core/map_writer.h"
#include "core/puzzle.h"
#include "core/puzzle_records.h"
#include "fuzz/fuzz_check.h"

namespace {

void Try(const std::string& map) {
    try {
        const Board board = PuzzleRecords::PuzzleInfoBase(map, 0, 0).CreateBoard();
        const Board again = PuzzleRecords::PuzzleInfoBase(ToMapString(board), 0, 0).CreateBoard();
        FUZZ_REQUIRE(again.Blocks().size() == board.Blocks().size());
        for (std::size_t i = 0; i < board.Blocks().size(); ++i)
            FUZZ_REQUIRE(again.Blocks()[i].Equals(board.Blocks()[i]) && again.Blocks()[i].BlockType() == board.Blocks()[i].BlockType());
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
