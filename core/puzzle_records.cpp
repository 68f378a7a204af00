// Map strings and hard maps: parsing them into blocks, with a clear error for anything malformed.
#include "core/puzzle_records.h"

#include <charconv>
#include <iostream>

namespace {

// Turns map text into a Board in two stages. The PuzzleInfoBase constructor only splits the text
// at spaces; CreateBoard later splits each element at its commas, checks it and builds the blocks,
// so a malformed map is reported when a board is asked for and not when the record is made. The
// helpers throw a MapError that quotes the element, and CreateBoard puts the element's number in
// front. ConvertHardPuzzleFormat rewrites a character grid as the same kind of text, so it can
// take the same path.
std::string Join(const std::vector<std::string>& element) {
    std::string text;
    for (std::size_t i = 0; i < element.size(); ++i) text += (i ? "," : "") + element[i];
    return text;
}

// Empty parts are kept: "1,,2" gives three parts and an empty text gives one empty part, so the
// result always has an entry. For the last part at is npos, and substr cuts the huge count down to
// the end of the text.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

int ParseField(const std::vector<std::string>& element, std::size_t index, const char* name, int low, int high) {
    const std::string& field = element[index];
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so only the comparison with the
    // field's end refuses "2x". A leading space or plus sign fails too, and a number too large for
    // int is reported through ec.
    if (field.empty() || ec != std::errc() || end != field.data() + field.size())
        throw MapError("\"" + Join(element) + "\": " + name + " \"" + field + "\" is not a whole number");
    if (value < low || value > high)
        throw MapError("\"" + Join(element) + "\": " + name + " " + field + " is out of range (" +
                       std::to_string(low) + " to " + std::to_string(high) + ")");
    return value;
}

void RequireFiveFields(const std::vector<std::string>& element) {
    if (element.size() != 5)
        throw MapError("\"" + Join(element) + "\" has " + std::to_string(element.size()) +
                       " fields; a block is five numbers: column,row,orientation,type,length");
}

}  // namespace

PuzzleRecords::PuzzleInfoBase::PuzzleInfoBase(std::string_view map, int minMove, int rewardNum)
    : minMove(minMove), rewardNum(rewardNum) {
    // A space at the end would give one more, empty element, which CreateBoard refuses for having
    // one field; ConvertHardPuzzleFormat ends its text with such a space. Two spaces in a row
    // inside the map still give an empty element.
    const std::size_t last = map.find_last_not_of(" \t\r\n\v\f");
    map = last == std::string_view::npos ? std::string_view() : map.substr(0, last + 1);
    blockInfos = Split(map, ' ');
}

BlockType PuzzleRecords::PuzzleInfoBase::GetBlockType(const std::vector<std::string>& element) {
    RequireFiveFields(element);
    return static_cast<::BlockType>(ParseField(element, 3, "type", obstacle, obstacleFixed));
}

Block PuzzleRecords::PuzzleInfoBase::ConvertIntoBlock(const std::vector<std::string>& element) {
    // Has to come first: GetBlockType also checks that there are five fields, which the unchecked
    // indexing in ParseField relies on.
    const ::BlockType type = GetBlockType(element);
    const int col = ParseField(element, 0, "column", 0, SIZE - 1);
    const int row = ParseField(element, 1, "row", 0, SIZE - 1);
    const auto orientation = static_cast<BlockOrientation::Orientation>(
        ParseField(element, 2, "orientation", BlockOrientation::Vertical, BlockOrientation::Horizontal));
    // Only a fixed obstacle may cover a single cell. Every range starts above 0, so the length 0
    // that stands for an unknown hard-map character is refused here.
    const int length = type == obstacleFixed ? ParseField(element, 4, "length", 1, 3)
                       : type == player      ? ParseField(element, 4, "length", 2, 2)
                                             : ParseField(element, 4, "length", 2, 3);
    const Block block(orientation, type, row, col, length);
    // Only the axis the block lies along needs this test. Length 3 fits from column 3 (3 + 3 = 6)
    // but not from column 4 (7).
    if ((block.IsHorizontal() ? col : row) + length > SIZE)
        throw MapError("\"" + Join(element) + "\" leaves the " + std::to_string(SIZE) + " x " + std::to_string(SIZE) +
                       " grid");
    if (type == player && !(block.IsHorizontal() && row == Board::HoleRow))
        throw MapError("\"" + Join(element) + "\": the player block must be horizontal on row " +
                       std::to_string(Board::HoleRow));
    return block;
}

Board PuzzleRecords::PuzzleInfoBase::CreateBoard() const {
    // Blocks stay in element order throughout the loop, so blocks[j] comes from blockInfos[j] and
    // the indices in players fit both. The player may move to the front only afterwards.
    std::vector<Block> blocks;
    std::vector<std::size_t> players;
    for (std::size_t i = 0; i < blockInfos.size(); ++i) {
        const std::string where = "map element " + std::to_string(i + 1) + " ";
        const std::vector<std::string> element = Split(blockInfos[i], ',');
        try {
            blocks.push_back(ConvertIntoBlock(element));
        } catch (const MapError& e) {
            throw MapError(where + e.what());
        }
        // Stops short of the block just added, so each pair is compared once, when its later block
        // arrives.
        for (std::size_t j = 0; j + 1 < blocks.size(); ++j)
            if (blocks[j].Intersects(blocks.back()))
                throw MapError(where + "\"" + blockInfos[i] + "\" overlaps map element " + std::to_string(j + 1) +
                               " \"" + blockInfos[j] + "\"");
        if (blocks.back().BlockType() == player) players.push_back(i);
    }
    if (players.empty()) throw MapError("the map has no player block (an element of type 1)");
    if (players.size() > 1)
        throw MapError("the map has " + std::to_string(players.size()) + " player blocks (map elements " +
                       std::to_string(players[0] + 1) + " and " + std::to_string(players[1] + 1) +
                       "); exactly one is allowed");
    // Copied before the erase shifts the later blocks down. The others keep their order: a, b,
    // player, c becomes player, a, b, c.
    const Block playerBlock = blocks[players[0]];
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(players[0]));
    blocks.insert(blocks.begin(), playerBlock);
    return Board(std::move(blocks));
}

PuzzleRecords::PuzzleInfo::PuzzleInfo(int /*level*/, int id, std::string_view map, int minMove, int rewardNum)
    : PuzzleInfoBase(map, minMove, rewardNum), id(id) {}

PuzzleRecords::DailyPuzzleInfo::DailyPuzzleInfo(int /*day*/, std::string_view map, int minMove, int rewardNum,
                                                PuzzleRewardType rewardType)
    : PuzzleInfoBase(map, minMove, rewardNum), rewardType(rewardType) {}

std::string PuzzleRecords::ConvertHardPuzzleFormat(std::string_view hardMap, const ErrorLog& logError) {
    if (hardMap.size() != SIZE * SIZE)
        throw MapError("a hard map has " + std::to_string(SIZE * SIZE) + " characters, this one " +
                       std::to_string(hardMap.size()));
    // Every cell a block covers is overwritten with '$' once the block is emitted, so each
    // block is read at its top-left cell only, whatever the covered cells hold.
    std::string grid(hardMap);
    // Without the bounds test a '3' at column 5 would mark the first two cells of the next row, or
    // write past the grid on the last one. Such a block is still emitted, and CreateBoard refuses
    // it.
    auto mark = [&grid](int row, int col) {
        if (row < SIZE && col < SIZE) grid[row * SIZE + col] = '$';
    };
    std::string map;
    for (int row = 0; row < SIZE; ++row) {
        for (int col = 0; col < SIZE; ++col) {
            const char cell = grid[row * SIZE + col];
            if (cell == '.' || cell == '$') continue;
            int orientation = 0, type = 0, length = 0;
            switch (cell) {
                case '2': orientation = 1, length = 2; break;
                case '3': orientation = 1, length = 3; break;
                case 'B': length = 2; break;
                case 'C': length = 3; break;
                case 'X': orientation = 1, type = 1, length = 2; break;
                case '#': orientation = 1, type = 2, length = 1; break;
                default: {
                    const std::string line = std::string(1, cell) + " is invalid character";
                    if (logError) logError(line);
                    else std::cerr << line << '\n';
                }
            }
            for (int k = 1; k < length; ++k) orientation == 1 ? mark(row, col + k) : mark(row + k, col);
            mark(row, col);
            // A '3' at row 2, column 1 becomes "1,2,1,0,3 " and has marked columns 1 to 3 of that
            // row.
            map += std::to_string(col) + "," + std::to_string(row) + "," + std::to_string(orientation) + "," +
                   std::to_string(type) + "," + std::to_string(length) + " ";
        }
    }
    return map;
}

PuzzleRewardType PuzzleRecords::ConvertToRewardType(std::string_view reward) {
    // Any text other than "c", an empty one included, means Hint; Random is never returned.
    return reward == "c" ? PuzzleRewardType::Coin : PuzzleRewardType::Hint;
}
