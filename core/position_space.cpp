// Building the compact positions of a start: validation, block tables and the free-run tables.
#include "core/position_space.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// The free run of a block of a given length at coordinate p on a line whose occupied cells
// are the byte's bits (its own cells included), packed. Cells 6 and 7 are beyond the edge;
// the player block alone may use cell 6, but not from a place where it already touches the
// edge.
struct RunTable {
    std::uint8_t runs[8][256];
};

constexpr RunTable MakeRunTable(int length, bool player) {
    RunTable table{};
    const unsigned edge = player ? 0x80 : 0xC0;
    for (int p = 0; p + length <= 8; ++p) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const unsigned line = byte | edge;
            int hi = p + std::countr_zero(line >> (p + length));
            if (player && p + length == Board::Width) hi = p;
            const int lo = std::bit_width(line & ((1u << p) - 1));
            table.runs[p][byte] = static_cast<std::uint8_t>(PositionSpace::Pack(lo, hi));
        }
    }
    return table;
}

// Every sliding length, for the player block and for the others, built by the compiler: a
// one-shot solve should not pay for building them.
constexpr auto kRunTables = [] {
    std::array<std::array<RunTable, Board::Width + 1>, 2> built{};
    for (int who = 0; who < 2; ++who)
        for (int len = 2; len <= Board::Width; ++len) built[who][len] = MakeRunTable(len, who == 1);
    return built;
}();

const std::uint8_t* RunsFor(int length, bool player) { return &kRunTables[player][length].runs[0][0]; }

// PlaceOrder for [horizontal][place][run without its flag].
using PlaceTable = std::array<std::array<std::array<std::uint32_t, PositionSpace::kCanMove>, 8>, 2>;

constexpr PlaceTable MakePlaceTable() {
    PlaceTable table{};
    for (int horizontal = 0; horizontal < 2; ++horizontal)
        for (int p = 0; p < 8; ++p)
            for (int lo = 0; lo <= p; ++lo)
                for (int hi = p; hi < 8; ++hi) {
                    std::uint32_t order = 0, count = 0;
                    auto add = [&](int q) { order |= static_cast<std::uint32_t>(q) << (3 + 3 * count++); };
                    // Right (or down) moves and left (or up) ones, each farthest first.
                    auto higher = [&] { for (int q = hi; q > p; --q) add(q); };
                    auto lower = [&] { for (int q = lo; q < p; ++q) add(q); };
                    if (horizontal) higher(), lower();
                    else lower(), higher();
                    if (count <= 5) table[horizontal][p][PositionSpace::SpanOf(PositionSpace::Pack(lo, hi))] = order | count;
                }
    return table;
}

constexpr PlaceTable kPlaceTable = MakePlaceTable();

std::uint64_t CellBit(int row, int col) { return std::uint64_t{1} << (row * 8 + col); }

// The cells of a block at coordinate v along its axis, in one of the two bitboards.
std::uint64_t Cells(const Block& b, int v, bool byRows) {
    std::uint64_t cells = 0;
    for (int k = 0; k < b.Length(); ++k) {
        const int row = b.IsHorizontal() ? b.Row() : v + k;
        const int col = b.IsHorizontal() ? v + k : b.Column();
        cells |= byRows ? CellBit(row, col) : CellBit(col, row);
    }
    return cells;
}

}  // namespace

// A block's four-digit code as text: (row + 1)(col + 1)(length)(orientation + 1).
std::array<char, 4> PositionSpace::IdDigits(const Block& b) {
    return {static_cast<char>('1' + b.Row()), static_cast<char>('1' + b.Column()), static_cast<char>('0' + b.Length()),
            static_cast<char>('1' + b.Orientation())};
}

namespace {

[[noreturn]] void Refuse(std::size_t index, const std::string& why) {
    throw std::invalid_argument("block " + std::to_string(index) + " " + why);
}

}  // namespace

PositionSpace::PositionSpace(const Board& start) : start_(start) {
    const std::vector<Block>& blocks = start.Blocks();
    if (blocks.empty()) throw std::invalid_argument("the board has no blocks");
    // Room for the sliding blocks alone: a slider is large, and a one-shot search pays for
    // each page of memory it touches first.
    sliders_.reserve(static_cast<std::size_t>(
        std::count_if(blocks.begin(), blocks.end(), [](const Block& b) { return b.BlockType() != obstacleFixed; })));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        const bool sliding = b.BlockType() != obstacleFixed;
        if (b.Length() < (sliding ? 2 : 1) || b.Length() > Board::Width)
            Refuse(i, "has length " + std::to_string(b.Length()));
        if (i == 0 && !(sliding && b.IsHorizontal())) Refuse(i, "must be the horizontal player block");
        // Only block 0 may stand one cell past the right edge: that is how it has left.
        const int along = b.IsHorizontal() ? b.Column() : b.Row();
        const int across = b.IsHorizontal() ? b.Row() : b.Column();
        const int limit = (i == 0 ? Board::Width + 1 : Board::Width) - b.Length();
        if (along < 0 || along > limit || across < 0 || across >= Board::Height) Refuse(i, "lies outside the grid");
        const std::uint64_t cells = Cells(b, along, true);
        if (startPosition_.cells[0] & cells) Refuse(i, "overlaps another block");
        startPosition_.cells[0] |= cells;
        startPosition_.cells[1] |= Cells(b, along, false);
        if (!sliding) {
            fixedCorners_ |= std::uint64_t{1} << (b.Row() * 8 + b.Column());
            fixedCodeAt_[b.Row() * 8 + b.Column()] = IdDigits(b);
            continue;
        }

        Slider& s = sliders_.emplace_back();  // filled in place: a slider is large
        s.index = static_cast<int>(i);
        s.horizontal = b.IsHorizontal();
        s.shift = 3 * static_cast<int>(sliders_.size() - 1);
        // Line `across` is byte `across` of its bitboard's value, wherever the machine keeps it.
        const int byte = std::endian::native == std::endian::little ? across : 7 - across;
        s.line = (s.horizontal ? 0 : 8) + byte;
        s.runs = RunsFor(b.Length(), i == 0);
        s.order = &kPlaceTable[s.horizontal][0][0];
        // A place further along moves the block's cells a bit in the bitboard of its own
        // direction, a line of 8 bits in the other.
        const std::uint64_t rowsAtFirst = Cells(b, 0, true), columnsAtFirst = Cells(b, 0, false);
        for (int v = 0; v <= limit; ++v) {
            s.rowsMask[v] = rowsAtFirst << (s.horizontal ? v : 8 * v);
            s.columnsMask[v] = columnsAtFirst << (s.horizontal ? 8 * v : v);
            const Block placed = b.MovedTo(v);
            s.corner[v] = static_cast<std::uint8_t>(placed.Row() * 8 + placed.Column());
            s.code[v] = IdDigits(placed);
        }
        for (int lo = 0; lo <= limit; ++lo) {
            std::uint64_t swept = 0;
            for (int hi = lo; hi <= limit; ++hi) s.sweep[SpanOf(Pack(lo, hi))] = swept |= s.rowsMask[hi];
        }
        startPosition_.key |= static_cast<std::uint64_t>(along) << s.shift;
        mostMoves_ += static_cast<std::size_t>(limit);
    }

    std::uint32_t onRow[8] = {}, onColumn[8] = {};
    for (std::size_t k = 0; k < sliders_.size(); ++k) {
        const Block& b = blocks[sliders_[k].index];
        (b.IsHorizontal() ? onRow[b.Row()] : onColumn[b.Column()]) |= std::uint32_t{1} << k;
    }
    // The sliders on the lines before line x [0][x], and from line x on [1][x], of rows and
    // of columns.
    std::uint32_t rowsBefore[2][9] = {}, columnsBefore[2][9] = {};
    for (int x = 0; x < 8; ++x) {
        rowsBefore[0][x + 1] = rowsBefore[0][x] | onRow[x];
        columnsBefore[0][x + 1] = columnsBefore[0][x] | onColumn[x];
    }
    for (int x = 8; x-- > 0;) {
        rowsBefore[1][x] = rowsBefore[1][x + 1] | onRow[x];
        columnsBefore[1][x] = columnsBefore[1][x + 1] | onColumn[x];
    }
    // A move between lo and hi leaves free the span's cells lo .. hi - 1 when the block went
    // to hi, and lo + length .. hi + length - 1 when it went to lo. On its own line only the
    // next block on the side it left can reach them: blocks of a line keep their order.
    auto along = [](const Block& b) { return b.IsHorizontal() ? b.Column() : b.Row(); };
    for (Slider& s : sliders_) {
        const Block& b = blocks[s.index];
        const int across = b.IsHorizontal() ? b.Row() : b.Column();
        std::uint32_t neighbour[2] = {};  // the next block below it on its line [0], above it [1]
        int nearest[2] = {-1, Board::Width + 1};
        for (std::uint32_t own = b.IsHorizontal() ? onRow[across] : onColumn[across]; own; own &= own - 1) {
            const int k = std::countr_zero(own);
            const int start = along(blocks[sliders_[k].index]);
            if (start < along(b) && start > nearest[0]) nearest[0] = start, neighbour[0] = std::uint32_t{1} << k;
            if (start > along(b) && start < nearest[1]) nearest[1] = start, neighbour[1] = std::uint32_t{1} << k;
        }
        // Gone to lo, the block left free the lines lo + length .. hi + length - 1; gone to
        // hi, the lines lo .. hi - 1.
        const auto& crossing = b.IsHorizontal() ? columnsBefore : rowsBefore;
        for (int v = 0; v < 8; ++v) {
            const int past = std::min(v + b.Length(), 8);
            s.reopenedFrom[0][0][v] = neighbour[1] | crossing[1][past];
            s.reopenedFrom[0][1][v] = neighbour[1] | crossing[0][past];
            s.reopenedFrom[1][0][v] = neighbour[0] | crossing[1][v];
            s.reopenedFrom[1][1][v] = neighbour[0] | crossing[0][v];
        }
    }

    // The cells the player block must find free to slide out from each place: those right
    // of it on its row, as its run table has them; none where it may not leave from.
    const Slider& player = sliders_[0];
    const int row = blocks[0].Row();
    edgePlace_ = Board::Width - blocks[0].Length();
    for (int p = 0; p < edgePlace_; ++p)
        for (std::size_t k = 1; k < sliders_.size(); ++k) {
            const Block& b = blocks[sliders_[k].index];
            if (!b.IsHorizontal() && b.Column() >= p + blocks[0].Length()) exitClosers_[p] |= std::uint32_t{1} << k;
        }
    for (int p = 0; p < 8; ++p) {
        if (player.rowsMask[p] == 0) continue;
        const unsigned own = static_cast<unsigned>(player.rowsMask[p] >> (row * 8)) & 0xFF;
        if (static_cast<int>((player.runs[p * 256 + own] >> 3) & 7) < Board::GetClearCol()) continue;
        for (int col = p + std::popcount(own); col <= Board::Width; ++col) exitPath_[p] |= CellBit(row, col);
    }
}

PositionSpace::Position PositionSpace::At(std::uint64_t key) const {
    Position at = startPosition_;
    for (const Slider& s : sliders_)
        at = Moved(at, s, static_cast<int>((startPosition_.key >> s.shift) & 7), static_cast<int>((key >> s.shift) & 7));
    return at;
}

Board PositionSpace::ToBoard(std::uint64_t key, int highlightIndex) const {
    std::vector<Block> blocks = start_.Blocks();
    // The same text as Board::SetID: the four-digit codes in ascending order. Blocks never
    // share a cell, and a code orders first by row, then by column, so the codes come in
    // the order of the blocks' top-left cells.
    std::uint64_t corners = fixedCorners_;
    std::array<char, 4> codeAt[Board::Width * 8];
    std::copy(std::begin(fixedCodeAt_), std::end(fixedCodeAt_), codeAt);
    for (const Slider& s : sliders_) {
        const int place = static_cast<int>((key >> s.shift) & 7);
        Block& b = blocks[s.index];
        // Built in place: a block returned through memory and read back whole stalls.
        b = s.horizontal ? Block(b.Orientation(), b.BlockType(), b.Row(), place, b.Length())
                         : Block(b.Orientation(), b.BlockType(), place, b.Column(), b.Length());
        corners |= std::uint64_t{1} << s.corner[place];
        codeAt[s.corner[place]] = s.code[place];
    }
    std::string id(4 * blocks.size(), '0');
    char* out = id.data();
    for (; corners; corners &= corners - 1, out += 4) std::memcpy(out, codeAt[std::countr_zero(corners)].data(), 4);
    return Board(highlightIndex, std::move(blocks), std::move(id));
}
