// The positions reachable from one start as compact keys, and their moves: what the searches share.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "core/board.h"

// From one start, every position is one 64-bit key holding, for each sliding block in array
// order, its coordinate along its axis in 3 bits. A sliding block never leaves its row
// (horizontal) or column (vertical), and blocks of one line can never pass each other, so
// the key and the set of block placements determine each other: the key is an exact
// encoding of the Board ID. With at most 18 sliding blocks on 36 cells it fits in 54 bits.
//
// A position also carries its occupied cells as two 8 x 8 bitboards, row-major and
// column-major, so the free run around a block is one table look-up on its line's byte.
class PositionSpace {
public:
    static constexpr int kMaxSliders = 18;  // sliding blocks of two cells or more on 36 cells
    // Every span a slider can sweep, lo | hi << 3 with lo <= hi <= 5 (the player's last place
    // is 5, one past the edge), is below this: the per-span table holds no more, so that a
    // one-shot search touches fewer pages building it.
    static constexpr unsigned kSpans = 48;

    struct Position {
        std::uint64_t key;
        // Occupied cells: [0] row-major, bit row * 8 + col; [1] column-major, bit col * 8 + row.
        // Each line of the grid is one byte of it.
        std::uint64_t cells[2];
    };

    struct Slider {
        // Only the places and runs the block can have are filled in; the rest of the run
        // tables is never read, and is left as it is, since a search starts with building them.
        Slider() : rowsMask{}, columnsMask{} {}

        int index;        // in the board's block array
        int shift;        // of its coordinate in the key
        int line;         // the byte of Position::cells that holds its line
        bool horizontal;  // horizontal blocks lie on rows, read in the row-major bitboard
        const std::uint8_t* runs;  // packed free run (see Pack) for [coordinate * 256 + line byte]
        const std::uint32_t* order;  // PlaceOrder for [coordinate * kCanMove + run without its flag]
        // Its top-left cell (row * 8 + col) and its Block ID digits at each place, for ToBoard.
        std::uint8_t corner[8];
        std::array<char, 4> code[8];
        std::uint64_t rowsMask[8];
        std::uint64_t columnsMask[8];
        // Row-major cells the block covers anywhere in a run, by packed run.
        std::uint64_t sweep[kSpans];
        // The sliders whose runs a move of this block can have widened into the cells it
        // swept: the next one on its own line on the side it left, and those on the lines
        // crossing it at the cells the move left free (a crossing line meets the swept cells
        // in one cell, and a run cannot reach a cell the block now covers). By where the
        // block went, the low end of the span [0] or its high end [1]: those a span from
        // place v [0] or up to place v [1] can reopen (see Reopened). A crossing slider
        // stands on one line, so the two sets meet in those of the span. Four rows of eight
        // instead of a table by span keep a slider small: a one-shot search pays for each
        // page it touches.
        std::uint32_t reopenedFrom[2][2][8];
    };

    // The free run of one slider in one position: it may stand anywhere in [lo, hi].
    struct Run {
        int p, lo, hi;
    };
    // A run as the tables give it: lo | hi << 3, and kCanMove when lo < hi.
    static constexpr unsigned kCanMove = 64;
    static constexpr unsigned Pack(int lo, int hi) {
        return static_cast<unsigned>(lo) | static_cast<unsigned>(hi) << 3 | (lo < hi ? kCanMove : 0);
    }
    // A packed run without its flag: lo | hi << 3, how the place-order table and a Trail
    // name a span.
    static constexpr unsigned SpanOf(unsigned packed) { return packed % kCanMove; }
    // The sliders a move of s over a span can have reopened runs for; toHigh when it went
    // to the span's high end.
    static std::uint32_t Reopened(const Slider& s, bool toHigh, unsigned span) {
        return s.reopenedFrom[toHigh][0][span & 7] & s.reopenedFrom[toHigh][1][(span >> 3) & 7];
    }
    static Run Unpack(const Slider& s, std::uint64_t key, unsigned packed) {
        return Run{static_cast<int>((key >> s.shift) & 7), static_cast<int>(packed & 7),
                   static_cast<int>((packed >> 3) & 7)};
    }

    // Throws std::invalid_argument when the board cannot be searched: a block outside the
    // grid or overlapping another, a sliding block shorter than 2, or block 0 not a
    // horizontal sliding block.
    explicit PositionSpace(const Board& start);

    const Board& StartBoard() const { return start_; }
    const Position& Start() const { return startPosition_; }
    const std::vector<Slider>& Sliders() const { return sliders_; }
    // At least as many as the moves of any one position: room a search makes before an
    // expansion, so that a small search can start in small tables.
    std::size_t MostMoves() const { return mostMoves_; }

    // The packed run of one slider: one look-up on its place and its line's byte.
    static unsigned PackedRun(const Slider& s, const Position& at) {
        // The place times 256, by one rotation: the place's three bits land on bits 8 to 10.
        return s.runs[(std::rotr(at.key, s.shift - 8) & 0x700) + reinterpret_cast<const unsigned char*>(at.cells)[s.line]];
    }

    // The other places of a run in the order moves are listed: horizontal blocks right then
    // left, vertical ones up then down, farthest first. Packed as a count in the low 3 bits,
    // then the places, 3 bits each, first to last (at most 5: a line has 6 cells, 7 for the
    // player block, and the block's own place is not listed).
    static std::uint32_t PlaceOrder(const Slider& s, const Run& run) {
        return s.order[run.p * kCanMove + SpanOf(Pack(run.lo, run.hi))];
    }

    // Calls visit(q) for each other place of a run in the order moves are listed. Stops,
    // returning true, as soon as visit does.
    template <class Visit>
    static bool ForEachPlace(const Slider& s, const Run& run, Visit&& visit) {
        const std::uint32_t order = PlaceOrder(s, run);
        for (std::uint32_t n = order & 7, places = order >> 3; n; --n, places >>= 3)
            if (visit(static_cast<int>(places & 7))) return true;
        return false;
    }

    static std::uint64_t KeyWith(std::uint64_t key, const Slider& s, int p, int q) {
        return key - (static_cast<std::uint64_t>(p) << s.shift) + (static_cast<std::uint64_t>(q) << s.shift);
    }

    static Position Moved(const Position& from, const Slider& s, int p, int q) {
        return Position{KeyWith(from.key, s, p, q),
                        {from.cells[0] ^ s.rowsMask[p] ^ s.rowsMask[q], from.cells[1] ^ s.columnsMask[p] ^ s.columnsMask[q]}};
    }

    // The player block (slider 0) has left in this position.
    static bool IsGoal(std::uint64_t key) { return (key & 7) >= Board::GetClearCol(); }
    // The player block can slide out from this position in one move.
    bool CanLeave(const Position& at) const {
        const std::uint64_t path = exitPath_[at.key & 7];
        return (path != 0) & ((at.cells[0] & path) == 0);
    }
    // The player block touches the right edge: in play one drag takes it out from there.
    bool AtEdge(std::uint64_t key) const { return static_cast<int>(key & 7) == edgePlace_; }
    // From a position the player leaves from in one drag (CanLeave or AtEdge), the sliders
    // whose moves can lead to one it cannot: the vertical blocks on the columns right of
    // it, which may shut its way out. Every other move keeps a way out: another block's
    // leaves the player where it was and its way as it was (a horizontal block of its row
    // stays on its side of it), and the player's own, to the left, finds free every cell
    // it passed or left, to the right, a part of its free way. At the right edge no move
    // takes the player's last drag away, so there are none.
    std::uint32_t ExitClosers(std::uint64_t key) const { return exitClosers_[key & 7]; }

    // How a breadth-first search reached a position: the sliding block moved last and the
    // cells it swept (a packed run without its flag), then the same of the move before.
    // A position a search begins from has all four 0.
    struct Trail {
        std::uint8_t moved, swept, parentMoved, parentSwept;
    };

    // Calls visit(next, trail) for the moves from `at` that keep the player block inside,
    // in the order Board::GetLegalMoves lists them, leaving out those whose positions a
    // breadth-first search over this space (first in, first out, every move generated from
    // each position in this order, its start or starts all at depth 0) has surely generated
    // before it expands `at`; `trail` is how the search reached `at`, and visit gets the
    // next position's. Stops, returning true, as soon as visit does.
    //
    // The positions that differ only in where one block stands within its free run (a
    // "run") are all one move apart, so these are left out:
    // - The run of the block that just moved: it was expanded with the parent, so every
    //   other place of it has been generated. The player block's run is always looked at.
    // - A run that shares no cell with those the parent's move swept, of a block listed
    //   before the block that moved. Each of its places is a place of that block in the
    //   parent with the parent's move made on top: the parent generated those before this
    //   position, so they were expanded before it, and each generated its copy of that move.
    // - One move further back the same holds: a run of a block listed after the one that
    //   moved but before the one moved to reach the parent, sharing no cell with what either
    //   move swept, is left out (not the player's). The grandparent reached each of its
    //   places before the parent, those made the parent's move before the parent was
    //   expanded, and their children made this position's move before this one was.
    // `only` narrows the moves to those of the sliders in it, for a caller that knows where
    // the others lead (see ExitClosers).
    template <class Visit>
    bool ForEachFreshMove(const Position& at, Trail trail, Visit&& visit, std::uint32_t only = ~std::uint32_t{0}) const;

    // The position of a key: the start's cells with every slider moved to its place.
    Position At(std::uint64_t key) const;

    // The position as a board: the start's blocks at the key's places. Its ID is written from
    // the block codes directly, without SetID's strings.
    Board ToBoard(std::uint64_t key, int highlightIndex) const;

private:
    // By the player block's place: the cells it needs free to leave; none where it may not.
    std::uint64_t exitPath_[8] = {};
    int edgePlace_ = 0;  // the player block's place where it touches the right edge
    std::size_t mostMoves_ = 0;  // every slider's places but one, summed
    std::uint32_t exitClosers_[8] = {};  // by the player block's place, see ExitClosers
    // The fixed blocks' top-left cells (bit row * 8 + col) and their Block IDs by that cell.
    std::uint64_t fixedCorners_ = 0;
    std::array<char, 4> fixedCodeAt_[Board::Width * 8] = {};
    static std::array<char, 4> IdDigits(const Block& b);

    Board start_;
    Position startPosition_{};
    std::vector<Slider> sliders_;
};

template <class Visit>
bool PositionSpace::ForEachFreshMove(const Position& at, Trail trail, Visit&& visit, std::uint32_t only) const {
    const Slider* const sliders = sliders_.data();
    const int count = static_cast<int>(sliders_.size());
    const std::uint32_t moved = trail.moved;
    const std::uint32_t span = trail.swept;
    const std::uint32_t parentMoved = trail.parentMoved;
    const std::uint64_t parentSwept = sliders[parentMoved].sweep[trail.parentSwept];
    // Which runs need looking at, decided first with few branches: they would be coin
    // tosses. Not a boxed-in block's, not the moved block's unless it is the player's, and
    // not, of a block listed before the moved one, a run that shares no cell with those
    // the move swept. A beginning has moved 0, so none lies before it.
    const Slider& m = sliders[moved];
    const std::uint64_t swept = m.sweep[span];
    const std::uint32_t before = (std::uint32_t{1} << moved) - 1;
    std::uint8_t runs[kMaxSliders];
    std::uint32_t open = 0;
    const bool toHigh = ((at.key >> m.shift) & 7) == ((span >> 3) & 7);
    for (std::uint32_t crossed = Reopened(m, toHigh, span) & before; crossed; crossed &= crossed - 1) {
        const int k = std::countr_zero(crossed);
        const unsigned run = PackedRun(sliders[k], at);
        runs[k] = static_cast<std::uint8_t>(run);
        const bool crosses = swept & sliders[k].sweep[SpanOf(run)];
        open |= static_cast<std::uint32_t>((run / kCanMove) & crosses) << k;
    }
    // The moved block's own run is looked at only when it is the player's.
    for (int k = static_cast<int>(moved) + (moved != 0); k < count; ++k) {
        const unsigned run = PackedRun(sliders[k], at);
        runs[k] = static_cast<std::uint8_t>(run);
        open |= static_cast<std::uint32_t>(run / kCanMove) << k;
    }
    open &= only;
    // Between the moved block and the one moved before it, a run clear of both moves was
    // reached first through the parent's elder sibling that moved that block.
    for (std::uint32_t c = open & ((std::uint32_t{1} << parentMoved) - 1) & ~before & ~std::uint32_t{1}; c; c &= c - 1) {
        const int k = std::countr_zero(c);
        const bool clear = ((swept | parentSwept) & sliders[k].sweep[SpanOf(runs[k])]) == 0;
        open &= ~(static_cast<std::uint32_t>(clear) << k);
    }

    for (; open; open &= open - 1) {
        const int k = std::countr_zero(open);
        const Slider& s = sliders[k];
        Run run = Unpack(s, at.key, runs[k]);
        // The player's places from the exit on are its way out, not positions.
        if (k == 0) run.hi = std::min(run.hi, Board::GetClearCol() - 1);
        const std::uint64_t base = at.key - (static_cast<std::uint64_t>(run.p) << s.shift);
        const std::uint64_t rows = at.cells[0] ^ s.rowsMask[run.p];
        const std::uint64_t columns = at.cells[1] ^ s.columnsMask[run.p];
        const std::uint32_t order = PlaceOrder(s, run);
        for (std::uint32_t n = order & 7, places = order >> 3; n; --n, places >>= 3) {
            const int q = static_cast<int>(places & 7);
            const Position next{base + (static_cast<std::uint64_t>(q) << s.shift),
                                {rows ^ s.rowsMask[q], columns ^ s.columnsMask[q]}};
            const auto sweptNow = static_cast<std::uint8_t>(std::min(run.p, q) | std::max(run.p, q) << 3);
            if (visit(next, Trail{static_cast<std::uint8_t>(k), sweptNow, static_cast<std::uint8_t>(moved),
                                  static_cast<std::uint8_t>(span)}))
                return true;
        }
    }
    return false;
}
