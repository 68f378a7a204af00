// The breadth-first search over compact positions, and the solution it rebuilds as boards.
#include "core/puzzle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;  // in every used slot, so that 0 is empty
constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15ull;  // Fibonacci hashing
constexpr std::size_t kFirstSlots = 16384;
constexpr std::size_t kFirstNodes = 2048;
// One expansion enters at most this many places: five for each sliding block.
constexpr std::size_t kMaxPerExpansion = PositionSpace::kMaxSliders * 5;

// Where a slot entry's probe starts in a table of 2^(64 - shift) slots.
inline std::size_t Home(std::uint64_t entry, int shift) { return static_cast<std::size_t>((entry * kHashFactor) >> shift); }

// The cells a move from place p to place q sweeps, as a packed run without its flag.
constexpr auto kMoveSpan = [] {
    std::array<std::array<std::uint8_t, 8>, 8> spans{};
    for (int p = 0; p < 8; ++p)
        for (int q = 0; q < 8; ++q)
            spans[p][q] = static_cast<std::uint8_t>(PositionSpace::SpanOf(PositionSpace::Pack(std::min(p, q), std::max(p, q))));
    return spans;
}();

// A hint that the slot will be read soon, where the compiler offers one.
inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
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

Puzzle::Search::Search(const Board& initial) : space_(initial) { Begin(); }

void Puzzle::Search::Restart(const Board& initial) {
    space_ = PositionSpace(initial);  // may throw, leaving this search as it was
    Begin();
}

void Puzzle::Search::Begin() {
    const std::vector<PositionSpace::Slider>& sliders = space_.Sliders();
    // The cells the player block must find free to slide out from each place: those right of
    // it on its row, as its run table has them; none where it may not leave from.
    const PositionSpace::Slider& player = sliders[0];
    for (int p = 0; p < 8; ++p) {
        exitPath_[p] = 0;
        if (player.rowsMask[p] == 0) continue;
        const int row = space_.StartBoard().Blocks()[0].Row();
        const unsigned own = static_cast<unsigned>(player.rowsMask[p] >> (row * 8)) & 0xFF;
        if (static_cast<int>((player.runs[p * 256 + own] >> 3) & 7) < Board::GetClearCol()) continue;
        const int from = p + std::popcount(own);
        for (int col = from; col <= Board::Width; ++col) exitPath_[p] |= std::uint64_t{1} << (row * 8 + col);
    }
    const PositionSpace::Position& start = space_.Start();
    nodeRoom_ = kFirstNodes;
    if (nodeCapacity_ < nodeRoom_) {
        nodes_.reset(new Node[nodeRoom_]);
        nodeCapacity_ = nodeRoom_;
    }
    nodes_[0] = Node{start, 0, 0, 0, 0, 0};  // the start keeps its own highlight (see Solution)
    head_ = 0;
    tail_ = 1;
    slots_.assign(kFirstSlots, 0);
    slotShift_ = 64 - std::countr_zero(kFirstSlots);
    slots_[Home(kPresent | start.key, slotShift_)] = kPresent | start.key;
    peakBytes_ = 0;
    NotePeak();
    goal_.reset();
    state_ = State::Running;
    if (PositionSpace::IsGoal(start.key)) {
        goal_ = 0;
        state_ = State::Solved;
    } else if (CanLeave(start)) {
        LeaveFrom(0);
    }
}

bool Puzzle::Search::CanLeave(const PositionSpace::Position& at) const {
    const std::uint64_t path = exitPath_[at.key & 7];
    return (path != 0) & ((at.cells[0] & path) == 0);
}

// The goal is node `from` with the player block slid out: the last move of the solution.
void Puzzle::Search::LeaveFrom(std::uint32_t from) {
    const PositionSpace::Slider& player = space_.Sliders()[0];
    const PositionSpace::Position& at = nodes_[from].at;
    const int p = static_cast<int>(at.key & 7);
    const int out = Board::GetClearCol();
    nodes_[tail_] = Node{PositionSpace::Moved(at, player, p, out), from, 0,
                         static_cast<std::uint8_t>(PositionSpace::SpanOf(PositionSpace::Pack(p, out))), 0, 0};
    goal_ = static_cast<std::uint32_t>(tail_++);
    state_ = State::Solved;
}

Puzzle::Search::State Puzzle::Search::Run() {
    while (state_ == State::Running) Expand(SIZE_MAX);
    return state_;
}

// The expansion loop keeps the queue's ends and the tables in locals: a store into the
// slot or node arrays could otherwise be taken to change the search's own fields, and
// they would be read again after each one.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((flatten))
#endif
void Puzzle::Search::Expand(std::size_t most) {
    // One expansion adds at most kMaxPerExpansion nodes and keys: make room first, so that
    // neither array moves while it runs and a node can always be written at the tail.
    if ((tail_ + kMaxPerExpansion) * 2 > slots_.size()) GrowSlots();
    if (tail_ + kMaxPerExpansion + 1 > nodeRoom_) GrowNodes();  // and one for the goal
    std::uint64_t* const slots = slots_.data();
    const std::size_t mask = slots_.size() - 1;
    const int hashShift = slotShift_;
    const std::size_t tailLimit = std::min(slots_.size() / 2 - kMaxPerExpansion, nodeRoom_ - kMaxPerExpansion - 1);
    // The slot holding entry, or the empty slot where it goes.
    auto probe = [=](std::uint64_t entry) {
        std::size_t i = Home(entry, hashShift);
        while (slots[i] != 0 && slots[i] != entry) i = (i + 1) & mask;
        return i;
    };
    const PositionSpace::Slider* const sliders = space_.Sliders().data();
    const int count = static_cast<int>(space_.Sliders().size());
    Node* const nodes = nodes_.get();
    std::size_t head = head_;
    std::size_t tail = tail_;
    const std::size_t end = head + std::min(most, SIZE_MAX - head);

    while (head < tail && head < end && tail <= tailLimit) {
        Prefetch(&nodes[head + 8]);  // the queue is read in order, and soon
        const PositionSpace::Position at = nodes[head].at;
        const std::uint32_t moved = nodes[head].moved;
        const std::uint32_t span = nodes[head].swept;
        const std::uint32_t parentMoved = nodes[head].parentMoved;
        const std::uint64_t parentSwept = sliders[parentMoved].sweep[nodes[head].parentSwept];
        const auto self = static_cast<std::uint32_t>(head++);
        // Which runs need looking at (the class comment says why the others are skipped),
        // decided first with few branches: they would be coin tosses. Not a boxed-in block's,
        // not the moved block's unless it is the player's, and not, of a block listed before
        // the moved one, a run that shares no cell with those the move swept. The start has
        // moved 0, so none lies before it.
        const PositionSpace::Slider& m = sliders[moved];
        const std::uint64_t swept = m.sweep[span];
        const std::uint32_t before = (std::uint32_t{1} << moved) - 1;
        std::uint8_t runs[PositionSpace::kMaxSliders];
        std::uint32_t open = 0;
        const bool toHigh = ((at.key >> m.shift) & 7) == ((span >> 3) & 7);
        for (std::uint32_t crossed = m.reopened[toHigh][span] & before; crossed; crossed &= crossed - 1) {
            const int k = std::countr_zero(crossed);
            const unsigned run = PositionSpace::PackedRun(sliders[k], at);
            runs[k] = static_cast<std::uint8_t>(run);
            const bool crosses = swept & sliders[k].sweep[PositionSpace::SpanOf(run)];
            open |= static_cast<std::uint32_t>((run / PositionSpace::kCanMove) & crosses) << k;
        }
        // The moved block's own run is looked at only when it is the player's.
        for (int k = static_cast<int>(moved) + (moved != 0); k < count; ++k) {
            const unsigned run = PositionSpace::PackedRun(sliders[k], at);
            runs[k] = static_cast<std::uint8_t>(run);
            open |= static_cast<std::uint32_t>(run / PositionSpace::kCanMove) << k;
        }
        // Between the moved block and the one moved before it, a run clear of both moves was
        // reached first through the parent's elder sibling that moved that block.
        for (std::uint32_t c = open & ((std::uint32_t{1} << parentMoved) - 1) & ~before & ~std::uint32_t{1}; c; c &= c - 1) {
            const int k = std::countr_zero(c);
            const bool clear = ((swept | parentSwept) & sliders[k].sweep[PositionSpace::SpanOf(runs[k])]) == 0;
            open &= ~(static_cast<std::uint32_t>(clear) << k);
        }

        // The player can leave only from a position its last move opened the way in: the
        // position expanded here could not, or the search would have stopped at it.
        const std::uint64_t path = exitPath_[at.key & 7];
        for (; open; open &= open - 1) {
            const int k = std::countr_zero(open);
            const PositionSpace::Slider& s = sliders[k];
            const PositionSpace::Run run = PositionSpace::Unpack(s, at.key, runs[k]);
            const std::uint64_t base = at.key - (static_cast<std::uint64_t>(run.p) << s.shift);
            const std::uint64_t rows = at.cells[0] ^ s.rowsMask[run.p];
            const std::uint64_t columns = at.cells[1] ^ s.columnsMask[run.p];
            const bool mayOpen = k == 0 || (path & s.sweep[PositionSpace::SpanOf(runs[k])]) != 0;
            const std::uint32_t order = PositionSpace::PlaceOrder(s, run);
            for (std::uint32_t n = order & 7, places = order >> 3; n; --n, places >>= 3) {
                const int q = static_cast<int>(places & 7);
                const std::uint64_t key = base + (static_cast<std::uint64_t>(q) << s.shift);
                const std::size_t i = probe(kPresent | key);
                const std::uint64_t fresh = slots[i] == 0;
                slots[i] = kPresent | key;  // already there when not fresh
                Node& node = nodes[tail];
                node.at = PositionSpace::Position{key, {rows ^ s.rowsMask[q], columns ^ s.columnsMask[q]}};
                node.parent = self;
                node.moved = static_cast<std::uint8_t>(k);
                node.swept = kMoveSpan[run.p][q];
                node.parentMoved = static_cast<std::uint8_t>(moved);
                node.parentSwept = static_cast<std::uint8_t>(span);
                tail += fresh;
                if (mayOpen && fresh && CanLeave(node.at)) {
                    head_ = head;
                    tail_ = tail;
                    LeaveFrom(static_cast<std::uint32_t>(tail - 1));
                    return;
                }
            }
        }
    }
    head_ = head;
    tail_ = tail;
    if (head_ == tail_) state_ = State::Unsolvable;
}

// Room grows by doubling; a restarted search may have it already, but the peak counts what
// this search needs, both buffers included while the nodes move.
void Puzzle::Search::GrowNodes() {
    const std::size_t oldBytes = nodeRoom_ * sizeof(Node);
    nodeRoom_ *= 2;
    if (nodeCapacity_ < nodeRoom_) {
        std::unique_ptr<Node[]> grown(new Node[nodeRoom_]);
        std::copy(nodes_.get(), nodes_.get() + tail_, grown.get());
        nodes_ = std::move(grown);
        nodeCapacity_ = nodeRoom_;
    }
    NotePeak(oldBytes);
}

// Four times larger each time: every growth rehashes every key, at random places. The old
// table is kept for the next growth, or the next search after a restart.
void Puzzle::Search::GrowSlots() {
    std::swap(slots_, oldSlots_);
    slots_.assign(oldSlots_.size() * 4, 0);
    slotShift_ -= 2;
    NotePeak(oldSlots_.size() * sizeof(std::uint64_t));  // both tables live while the keys move
    const std::size_t mask = slots_.size() - 1;
    for (std::uint64_t entry : oldSlots_) {
        if (entry == 0) continue;
        std::size_t i = Home(entry, slotShift_);
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = entry;
    }
}

void Puzzle::Search::NotePeak(std::size_t transientBytes) {
    const std::size_t bytes = nodeRoom_ * sizeof(Node) + slots_.size() * sizeof(std::uint64_t) +
                              space_.Sliders().size() * sizeof(PositionSpace::Slider) + transientBytes;
    peakBytes_ = std::max(peakBytes_, bytes);
}

std::optional<BoardSolution> Puzzle::Search::Solution() const {
    if (!goal_) return std::nullopt;
    int moveCount = 0;
    for (std::uint32_t at = *goal_; at != 0; at = nodes_[at].parent) ++moveCount;
    // The stack's array holds the goal first and the start last, on top.
    std::vector<Board> moves;
    moves.reserve(static_cast<std::size_t>(moveCount) + 1);
    for (std::uint32_t at = *goal_;; at = nodes_[at].parent) {
        const int moved = at == 0 ? space_.StartBoard().HighlightIndex() : space_.Sliders()[nodes_[at].moved].index;
        moves.push_back(space_.ToBoard(nodes_[at].at.key, moved));
        if (at == 0) break;
    }
    BoardSolution solution;
    solution.MoveCount = moveCount;
    solution.Moves = std::stack<Board, std::vector<Board>>(std::move(moves));
    return solution;
}
