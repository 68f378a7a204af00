// The breadth-first search over compact positions, and the solution it rebuilds as boards.
#include "core/puzzle.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // never a key: keys use at most 54 bits
constexpr std::size_t kFirstSlots = 1024;
constexpr std::size_t kFirstNodes = 1024;
// Each sliding block has at most five other places along its axis; at most 18 slide.
constexpr int kMaxSuccessors = 18 * 5;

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
        if (!sliding) continue;

        Slider s{};
        s.index = static_cast<int>(i);
        s.shift = 3 * static_cast<int>(sliders_.size());
        s.line = across;
        s.length = b.Length();
        s.horizontal = b.IsHorizontal();
        s.edge = i == 0 ? 0x80 : 0xC0;
        for (int v = 0; v <= limit; ++v) {
            s.rowsMask[v] = Cells(b, v, true);
            s.columnsMask[v] = Cells(b, v, false);
        }
        root.key |= static_cast<std::uint64_t>(along) << s.shift;
        sliders_.push_back(s);
    }

    nodes_.reserve(kFirstNodes);
    nodes_.push_back(root);
    slots_.assign(kFirstSlots, kEmpty);
    slotShift_ = 64 - std::countr_zero(kFirstSlots);
    NotePeak();
    if (blocks[0].Column() >= Board::GetClearCol()) {
        goal_ = 0;
        state_ = State::Solved;
    }
}

void Puzzle::Search::ExpandNext() {
    const Node current = nodes_[head_];
    const auto parent = static_cast<std::uint32_t>(head_++);

    // First every successor in order, then their slots prefetched together, then the probes:
    // the slot loads miss the cache and overlap instead of queueing one after another.
    struct Candidate {
        std::uint64_t key;
        std::size_t slot;
        const Slider* slider;
        int p, q;
    };
    Candidate candidates[kMaxSuccessors];
    int count = 0;
    auto add = [&](const Slider& s, int p, int q) {
        const std::uint64_t key = current.key - (static_cast<std::uint64_t>(p) << s.shift) +
                                  (static_cast<std::uint64_t>(q) << s.shift);
        candidates[count++] = Candidate{key, 0, &s, p, q};
    };
    for (const Slider& s : sliders_) {
        const int p = static_cast<int>((current.key >> s.shift) & 7);
        const std::uint64_t board = s.horizontal ? current.rows : current.columns;
        const auto line = static_cast<unsigned>(((board >> (8 * s.line)) & 0xFF) | s.edge);
        const int end = p + s.length;
        // Free cells beyond each end of the block, up to the first occupied cell or the edge.
        int forward = std::countr_zero(line >> end);
        const int backward = p - std::bit_width(line & ((1u << p) - 1));
        if (s.horizontal) {
            // A horizontal block touching the right edge does not move right, not even the
            // player block, which could otherwise step one cell past it.
            if (end == Board::Width) forward = 0;
            for (int d = forward; d >= 1; --d) add(s, p, p + d);
            for (int d = backward; d >= 1; --d) add(s, p, p - d);
        } else {
            for (int d = backward; d >= 1; --d) add(s, p, p - d);
            for (int d = forward; d >= 1; --d) add(s, p, p + d);
        }
    }

    if ((used_ + count) * 2 > slots_.size()) Grow();
    for (int k = 0; k < count; ++k) {
        candidates[k].slot = SlotOf(candidates[k].key);
        __builtin_prefetch(&slots_[candidates[k].slot]);
    }
    for (int k = 0; k < count; ++k) {
        const Candidate& c = candidates[k];
        if (!Insert(c.key, c.slot)) continue;
        const Slider& s = *c.slider;
        if (nodes_.size() == nodes_.capacity()) {
            const std::size_t oldBytes = nodes_.capacity() * sizeof(Node);
            nodes_.reserve(nodes_.capacity() * 2);
            NotePeak(oldBytes);  // both buffers live while the nodes move
        }
        nodes_.push_back(Node{c.key, current.rows ^ s.rowsMask[c.p] ^ s.rowsMask[c.q],
                              current.columns ^ s.columnsMask[c.p] ^ s.columnsMask[c.q], parent,
                              static_cast<std::uint32_t>(s.index)});
        if (s.index == 0 && c.q >= Board::GetClearCol()) {
            goal_ = static_cast<std::uint32_t>(nodes_.size() - 1);
            state_ = State::Solved;
            return;
        }
    }
    if (head_ == nodes_.size()) state_ = State::Unsolvable;
}

std::size_t Puzzle::Search::SlotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> slotShift_);
}

bool Puzzle::Search::Insert(std::uint64_t key, std::size_t slot) {
    const std::size_t mask = slots_.size() - 1;
    for (;; slot = (slot + 1) & mask) {
        if (slots_[slot] == key) return false;
        if (slots_[slot] == kEmpty) {
            slots_[slot] = key;
            ++used_;
            return true;
        }
    }
}

void Puzzle::Search::Grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, kEmpty);
    old.swap(slots_);
    --slotShift_;
    NotePeak(old.size() * sizeof(std::uint64_t));  // both tables live while the keys move
    const std::size_t mask = slots_.size() - 1;
    for (std::uint64_t key : old) {
        if (key == kEmpty) continue;
        std::size_t i = SlotOf(key);
        while (slots_[i] != kEmpty) i = (i + 1) & mask;
        slots_[i] = key;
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
