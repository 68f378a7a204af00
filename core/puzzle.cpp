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
// Small first tables: a one-shot solve of a short puzzle touches no more memory than it
// needs (each page a fresh process touches first costs it microseconds); a long search
// grows them in a few early, cheap steps. The slots grow twice as large at first, four
// times from kFirstSlots * 2 on.
constexpr std::size_t kFirstSlots = 256;
constexpr std::size_t kFirstNodes = 128;

// Where a slot entry's probe starts in a table of 2^(64 - shift) slots.
inline std::size_t Home(std::uint64_t entry, int shift) { return static_cast<std::size_t>((entry * kHashFactor) >> shift); }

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
    const PositionSpace::Position& start = space_.Start();
    perExpansion_ = space_.MostMoves();
    nodeRoom_ = kFirstNodes;
    if (nodeCapacity_ < nodeRoom_) {
        nodes_.reset(new Node[nodeRoom_]);
        nodeCapacity_ = nodeRoom_;
    }
    nodes_[0] = Node{start, 0, PositionSpace::Trail{}};  // the start keeps its own highlight (see Solution)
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
    } else if (space_.CanLeave(start)) {
        LeaveFrom(0);
    }
}

// The goal is node `from` with the player block slid out: the last move of the solution.
void Puzzle::Search::LeaveFrom(std::uint32_t from) {
    const PositionSpace::Slider& player = space_.Sliders()[0];
    const PositionSpace::Position& at = nodes_[from].at;
    const int p = static_cast<int>(at.key & 7);
    const int out = Board::GetClearCol();
    const auto swept = static_cast<std::uint8_t>(PositionSpace::SpanOf(PositionSpace::Pack(p, out)));
    nodes_[tail_] = Node{PositionSpace::Moved(at, player, p, out), from, PositionSpace::Trail{0, swept, 0, 0}};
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
    // One expansion adds at most perExpansion_ nodes and keys: make room first, so that
    // neither array moves while it runs and a node can always be written at the tail.
    while ((tail_ + perExpansion_) * 2 > slots_.size()) GrowSlots();
    while (tail_ + perExpansion_ + 1 > nodeRoom_) GrowNodes();  // and one for the goal
    std::uint64_t* const slots = slots_.data();
    const std::size_t mask = slots_.size() - 1;
    const int hashShift = slotShift_;
    const std::size_t tailLimit = std::min(slots_.size() / 2 - perExpansion_, nodeRoom_ - perExpansion_ - 1);
    // The slot holding entry, or the empty slot where it goes.
    auto probe = [=](std::uint64_t entry) {
        std::size_t i = Home(entry, hashShift);
        while (slots[i] != 0 && slots[i] != entry) i = (i + 1) & mask;
        return i;
    };
    const PositionSpace& space = space_;
    Node* const nodes = nodes_.get();
    std::size_t head = head_;
    std::size_t tail = tail_;
    const std::size_t end = head + std::min(most, SIZE_MAX - head);

    while (head < tail && head < end && tail <= tailLimit) {
        Prefetch(&nodes[head + 8]);  // the queue is read in order, and soon
        const PositionSpace::Position at = nodes[head].at;
        const PositionSpace::Trail trail = nodes[head].trail;
        const auto self = static_cast<std::uint32_t>(head++);
        // The player can leave only from a position a move opened the way in: the position
        // expanded here could not, or the search would have stopped at it.
        const bool left = space.ForEachFreshMove(at, trail, [&](const PositionSpace::Position& next, PositionSpace::Trail how) {
            const std::size_t i = probe(kPresent | next.key);
            const bool fresh = slots[i] == 0;
            slots[i] = kPresent | next.key;  // already there when not fresh
            nodes[tail] = Node{next, self, how};
            tail += fresh;
            return fresh & space.CanLeave(next);  // no branch on the coin toss
        });
        if (left) {
            head_ = head;
            tail_ = tail;
            LeaveFrom(static_cast<std::uint32_t>(tail - 1));
            return;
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

// Four times larger each time but the first: every growth rehashes every key, at random
// places. The old table is kept for the next growth, or the next search after a restart.
void Puzzle::Search::GrowSlots() {
    std::swap(slots_, oldSlots_);
    const int doublings = oldSlots_.size() == kFirstSlots ? 1 : 2;
    slots_.assign(oldSlots_.size() << doublings, 0);
    slotShift_ -= doublings;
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
        const int moved = at == 0 ? space_.StartBoard().HighlightIndex() : space_.Sliders()[nodes_[at].trail.moved].index;
        moves.push_back(space_.ToBoard(nodes_[at].at.key, moved));
        if (at == 0) break;
    }
    BoardSolution solution;
    solution.MoveCount = moveCount;
    solution.Moves = std::stack<Board, std::vector<Board>>(std::move(moves));
    return solution;
}
