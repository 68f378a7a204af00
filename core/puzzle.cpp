// The breadth-first search over compact positions, and the solution it rebuilds as boards.
#include "core/puzzle.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // never a slot's value: bit 63 stays clear
constexpr int kSlotBits = 63;
constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15ull;  // Fibonacci hashing
constexpr std::size_t kFirstSlots = 4096;
constexpr std::size_t kFirstNodes = 2048;
constexpr int kMaxSliders = 18;  // sliding blocks of two cells or more on 36 cells

// The free run of a block of a given length at coordinate p on a line whose occupied cells
// are the byte's bits (its own cells included): [lo, hi] packed as lo | hi << 3. Cells 6
// and 7 are beyond the edge; the player block alone may use cell 6, but not from a place
// where it already touches the edge.
struct RunTable {
    std::uint8_t runs[8][256];
};

RunTable MakeRunTable(int length, bool player) {
    RunTable table{};
    const unsigned edge = player ? 0x80 : 0xC0;
    for (int p = 0; p + length <= 8; ++p) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const unsigned line = byte | edge;
            int hi = p + std::countr_zero(line >> (p + length));
            if (player && p + length == Board::Width) hi = p;
            const int lo = std::bit_width(line & ((1u << p) - 1));
            table.runs[p][byte] = static_cast<std::uint8_t>(lo | hi << 3);
        }
    }
    return table;
}

const std::uint8_t* RunsFor(int length, bool player) {
    static const RunTable tables[2][Board::Width + 1] = {
        {MakeRunTable(1, false), MakeRunTable(1, false), MakeRunTable(2, false), MakeRunTable(3, false),
         MakeRunTable(4, false), MakeRunTable(5, false), MakeRunTable(6, false)},
        {MakeRunTable(1, true), MakeRunTable(1, true), MakeRunTable(2, true), MakeRunTable(3, true),
         MakeRunTable(4, true), MakeRunTable(5, true), MakeRunTable(6, true)},
    };
    return &tables[player][length].runs[0][0];
}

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

[[noreturn]] void Refuse(std::size_t index, const std::string& why) {
    throw std::invalid_argument("block " + std::to_string(index) + " " + why);
}

}  // namespace

std::vector<Board> BoardSolution::Sequence() const {
    std::vector<Board> sequence;
    for (auto moves = Moves; !moves.empty(); moves.pop()) sequence.push_back(moves.top());
    return sequence;
}

std::optional<BoardSolution> Puzzle::FindSolutionBFS(const Board& initial) {
    Search search(initial);
    search.Run();
    return search.Solution();
}

Puzzle::Search::Search(const Board& initial) : initial_(initial) {
    const std::vector<Block>& blocks = initial.Blocks();
    if (blocks.empty()) throw std::invalid_argument("the board has no blocks");
    Node root{0, 0, 0, 0, static_cast<std::uint32_t>(initial.HighlightIndex())};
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
        if (root.rows & cells) Refuse(i, "overlaps another block");
        root.rows |= cells;
        root.columns |= Cells(b, along, false);
        sliderOf_.push_back(sliding ? static_cast<int>(sliders_.size()) : -1);
        if (!sliding) continue;

        Slider s{};
        s.index = static_cast<int>(i);
        s.shift = 3 * static_cast<int>(sliders_.size());
        s.lineShift = 8 * across;
        s.horizontal = b.IsHorizontal();
        s.runs = RunsFor(b.Length(), i == 0);
        for (int v = 0; v <= limit; ++v) {
            s.rowsMask[v] = Cells(b, v, true);
            s.columnsMask[v] = Cells(b, v, false);
        }
        root.key |= static_cast<std::uint64_t>(along) << s.shift;
        sliders_.push_back(s);
    }

    // Run marks go in the bits above the key, one per sliding block but the player's, as
    // many as fit; a block without one simply has its places looked up every time.
    const int keyBits = 3 * static_cast<int>(sliders_.size());
    keyMask_ = (std::uint64_t{1} << keyBits) - 1;
    for (std::size_t k = 1; k < sliders_.size() && keyBits + static_cast<int>(k) <= kSlotBits; ++k)
        sliders_[k].runMark = std::uint64_t{1} << (keyBits + k - 1);

    nodes_.reserve(kFirstNodes);
    nodes_.push_back(root);
    slots_.assign(kFirstSlots, kEmpty);
    slotShift_ = 64 - std::countr_zero(kFirstSlots);
    slots_[(root.key * kHashFactor) >> slotShift_] = root.key;
    used_ = 1;
    NotePeak();
    if (blocks[0].Column() >= Board::GetClearCol()) {
        goal_ = 0;
        state_ = State::Solved;
    }
}

void Puzzle::Search::ExpandNext() {
    // One expansion adds at most kMaxSliders * 5 keys: grow first, so that the slot array
    // stays where it is while the expansion runs.
    if ((used_ + kMaxSliders * 5) * 2 > slots_.size()) Grow();
    std::uint64_t* const slots = slots_.data();
    const std::size_t mask = slots_.size() - 1;
    const int hashShift = slotShift_;
    const std::uint64_t keyMask = keyMask_;
    // The slot holding key, or the empty slot where it goes.
    auto probe = [=](std::uint64_t key) {
        std::size_t i = static_cast<std::size_t>((key * kHashFactor) >> hashShift);
        while (slots[i] != kEmpty && (slots[i] & keyMask) != key) i = (i + 1) & mask;
        return i;
    };

    const Node current = nodes_[head_];
    const auto parent = static_cast<std::uint32_t>(head_++);
    const std::uint64_t boards[2] = {current.columns, current.rows};
    // First, without branching, the free run of every block and which ones can move at all;
    // whether a block is boxed in is a coin toss the branch predictor loses.
    const int count = static_cast<int>(sliders_.size());
    unsigned runs[kMaxSliders];
    std::uint32_t movable = 0;
    for (int k = 0; k < count; ++k) {
        const Slider& s = sliders_[k];
        const int p = static_cast<int>((current.key >> s.shift) & 7);
        runs[k] = s.runs[p * 256 + ((boards[s.horizontal] >> s.lineShift) & 0xFF)] | p << 6;
        movable |= static_cast<std::uint32_t>((runs[k] & 7) != ((runs[k] >> 3) & 7)) << k;
    }
    // The block that moved to get here: its run was expanded with the parent.
    if (parent != 0 && sliders_[sliderOf_[current.moved]].runMark)
        movable &= ~(std::uint32_t{1} << sliderOf_[current.moved]);
    for (; movable; movable &= movable - 1) {
        const int k = std::countr_zero(movable);
        const Slider& s = sliders_[k];
        const int lo = static_cast<int>(runs[k] & 7), hi = static_cast<int>((runs[k] >> 3) & 7);
        const int p = static_cast<int>(runs[k] >> 6);

        // A run is marked on its first place, the block at lo.
        const std::uint64_t base = current.key - (static_cast<std::uint64_t>(p) << s.shift);
        const std::uint64_t first = base + (static_cast<std::uint64_t>(lo) << s.shift);
        // The slot array stays put during the expansion, so the first place's slot found
        // here is where the mark goes later, unless the place is new and inserted below.
        std::size_t firstSlot = 0;
        if (s.runMark) {
            firstSlot = probe(first);
            if (slots[firstSlot] != kEmpty && (slots[firstSlot] & s.runMark)) continue;  // all visited
        }
        auto visit = [&](int q) {
            const std::uint64_t key = base + (static_cast<std::uint64_t>(q) << s.shift);
            const std::size_t i = probe(key);
            if (slots[i] != kEmpty) return false;
            slots[i] = key;
            ++used_;
            if (q == lo) firstSlot = i;
            return Enqueue(current, parent, s, p, q, key);
        };
        // Horizontal blocks go right then left, vertical ones up then down, farthest first.
        if (s.horizontal) {
            for (int q = hi; q > p; --q)
                if (visit(q)) return;
            for (int q = lo; q < p; ++q)
                if (visit(q)) return;
        } else {
            for (int q = lo; q < p; ++q)
                if (visit(q)) return;
            for (int q = hi; q > p; --q)
                if (visit(q)) return;
        }
        if (s.runMark) slots[firstSlot] |= s.runMark;
    }
    if (head_ == nodes_.size()) state_ = State::Unsolvable;
}

bool Puzzle::Search::Enqueue(const Node& from, std::uint32_t parent, const Slider& s, int p, int q, std::uint64_t key) {
    if (nodes_.size() == nodes_.capacity()) {
        const std::size_t oldBytes = nodes_.capacity() * sizeof(Node);
        nodes_.reserve(nodes_.capacity() * 2);
        NotePeak(oldBytes);  // both buffers live while the nodes move
    }
    nodes_.push_back(Node{key, from.rows ^ s.rowsMask[p] ^ s.rowsMask[q], from.columns ^ s.columnsMask[p] ^ s.columnsMask[q],
                          parent, static_cast<std::uint32_t>(s.index)});
    if (s.index != 0 || q < Board::GetClearCol()) return false;
    goal_ = static_cast<std::uint32_t>(nodes_.size() - 1);
    state_ = State::Solved;
    return true;
}

void Puzzle::Search::Grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, kEmpty);
    old.swap(slots_);
    --slotShift_;
    NotePeak(old.size() * sizeof(std::uint64_t));  // both tables live while the keys move
    const std::size_t mask = slots_.size() - 1;
    for (std::uint64_t entry : old) {
        if (entry == kEmpty) continue;
        std::size_t i = static_cast<std::size_t>(((entry & keyMask_) * kHashFactor) >> slotShift_);
        while (slots_[i] != kEmpty) i = (i + 1) & mask;
        slots_[i] = entry;
    }
}

void Puzzle::Search::NotePeak(std::size_t transientBytes) {
    const std::size_t bytes = nodes_.capacity() * sizeof(Node) + slots_.size() * sizeof(std::uint64_t) +
                              sliders_.size() * sizeof(Slider) + transientBytes;
    peakBytes_ = std::max(peakBytes_, bytes);
}

std::optional<BoardSolution> Puzzle::Search::Solution() const {
    if (!goal_) return std::nullopt;
    BoardSolution solution;
    for (std::uint32_t at = *goal_;; at = nodes_[at].parent) {
        const Node& node = nodes_[at];
        std::vector<Block> blocks = initial_.Blocks();
        for (const Slider& s : sliders_)
            blocks[s.index] = blocks[s.index].MovedTo(static_cast<int>((node.key >> s.shift) & 7));
        solution.Moves.push(Board(static_cast<int>(node.moved), std::move(blocks)));
        if (at == 0) break;
        ++solution.MoveCount;
    }
    return solution;
}
