// Cluster exploration: a forward pass that finds every position, a backward pass that numbers them.
#include "core/cluster.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "core/position_space.h"

namespace {

using Position = PositionSpace::Position;

// Keys to their position numbers, open addressing, never more than half full.
class KeyIndex {
public:
    static constexpr std::uint32_t kAbsent = ~std::uint32_t{0};

    KeyIndex() : slots_(std::size_t{1} << kFirstBits, Slot{0, kAbsent}) {}

    // Makes room for `more` keys beyond those entered, so that no slot moves while they go in.
    void Reserve(std::size_t more) {
        while ((used_ + more) * 2 > slots_.size()) Grow();
    }
    // Where key is, or the empty slot where it goes; the probe starts loading it first.
    std::size_t Home(std::uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Prefetch(std::size_t home) const {
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch(&slots_[home]);
#else
        (void)home;
#endif
    }
    // The number of key, or kAbsent after entering it as `next`. Room must have been reserved.
    std::uint32_t FindOrAdd(std::uint64_t key, std::size_t home, std::uint32_t next) {
        Slot& slot = slots_[ProbeFrom(home, key)];
        if (slot.index != kAbsent) return slot.index;
        slot = Slot{key, next};
        ++used_;
        return kAbsent;
    }

private:
    struct Slot {
        std::uint64_t key;
        std::uint32_t index;
    };
    static constexpr int kFirstBits = 14;

    std::size_t ProbeFrom(std::size_t i, std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        while (slots_[i].index != kAbsent && slots_[i].key != key) i = (i + 1) & mask;
        return i;
    }
    // Twice as large each time: the table stays between a quarter and half full, small
    // enough for the caches of large clusters; every growth rehashes every key.
    void Grow() {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2, Slot{0, kAbsent}));
        shift_ -= 1;
        for (const Slot& s : old)
            if (s.index != kAbsent) slots_[ProbeFrom(Home(s.key), s.key)] = s;
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    int shift_ = 64 - kFirstBits;
};

// Calls fn(neighbour) for every position one move away that keeps the player inside; returns
// whether the player can slide out from here in one drag. Touching the right edge counts:
// the search lists no move out from there, but the player's free range in play still holds
// the cell beyond the edge, so one drag takes it out.
template <class Fn>
bool ForEachNeighbour(const PositionSpace& space, const Position& at, Fn&& fn) {
    std::uint8_t runs[PositionSpace::kMaxSliders];
    bool exit = static_cast<int>(at.key & 7) + space.StartBoard().Blocks()[0].Length() == Board::Width;
    for (std::uint32_t movable = space.Runs(at, runs); movable; movable &= movable - 1) {
        const int k = std::countr_zero(movable);
        const PositionSpace::Slider& s = space.Sliders()[k];
        const PositionSpace::Run run = PositionSpace::Unpack(s, at.key, runs[k]);
        PositionSpace::ForEachPlace(s, run, [&](int q) {
            if (k == 0 && q >= Board::GetClearCol()) exit = true;
            else fn(PositionSpace::Moved(at, s, run.p, q));
            return false;
        });
    }
    return exit;
}

// Sliders ordered by shape and line, then by place along the line: an order every position
// of the cluster agrees on, whatever order the board lists its blocks in.
std::string Signature(const PositionSpace& space, const std::vector<Position>& positions) {
    const std::vector<PositionSpace::Slider>& sliders = space.Sliders();
    const Board& start = space.StartBoard();
    std::vector<int> order(sliders.size());
    std::iota(order.begin(), order.end(), 0);
    auto along = [&](int k) { return static_cast<int>((space.Start().key >> sliders[k].shift) & 7); };
    auto shape = [&](int k) {
        const Block& b = start.Blocks()[sliders[k].index];
        return std::make_tuple(!b.IsHorizontal(), b.IsHorizontal() ? b.Row() : b.Column(), along(k));
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return shape(a) < shape(b); });

    std::string signature;
    std::vector<int> fixed;
    for (const Block& b : start.Blocks())
        if (b.BlockType() == obstacleFixed) fixed.push_back(b.ID());
    std::sort(fixed.begin(), fixed.end());
    for (int code : fixed) signature += "x" + std::to_string(code);
    for (int k : order) {
        const Block& b = start.Blocks()[sliders[k].index];
        signature += (b.BlockType() == player ? "P" : b.IsHorizontal() ? "H" : "V") +
                     std::to_string(b.IsHorizontal() ? b.Row() : b.Column()) + std::to_string(b.Length());
    }
    // Each position's key in that order, read two sliders (six bits) at a time through a
    // table of what those two places add to it.
    const std::size_t n = sliders.size();
    std::vector<int> shiftInOrder(n);
    for (std::size_t rank = 0; rank < n; ++rank) shiftInOrder[order[rank]] = static_cast<int>(3 * (n - 1 - rank));
    const std::size_t pairs = (n + 1) / 2;
    std::vector<std::uint64_t> part(pairs * 64);
    for (std::size_t t = 0; t < pairs; ++t)
        for (unsigned bits = 0; bits < 64; ++bits) {
            std::uint64_t value = static_cast<std::uint64_t>(bits & 7) << shiftInOrder[2 * t];
            if (2 * t + 1 < n) value |= static_cast<std::uint64_t>(bits >> 3) << shiftInOrder[2 * t + 1];
            part[t * 64 + bits] = value;
        }
    std::uint64_t smallest = ~std::uint64_t{0};
    for (const Position& at : positions) {
        std::uint64_t key = 0;
        for (std::size_t t = 0; t < pairs; ++t) key |= part[t * 64 + ((at.key >> (6 * t)) & 63)];
        smallest = std::min(smallest, key);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(smallest));
    return signature + ":" + hex;
}

}  // namespace

ClusterInfo ExploreCluster(const Board& start, std::size_t limit) {
    const PositionSpace space(start);
    if (PositionSpace::IsGoal(space.Start().key)) throw std::invalid_argument("the player block has already left");
    ClusterInfo info;

    // Forward: every position, numbered in the order found, which can slide out, and its
    // neighbours' numbers, so that the backward pass needs no look-up.
    std::vector<Position> positions{space.Start()};
    std::vector<bool> exits;
    std::vector<std::uint32_t> neighbours;  // of position i: [firstNeighbour[i], firstNeighbour[i + 1])
    std::vector<std::uint32_t> firstNeighbour{0};
    KeyIndex index;
    index.Reserve(1);
    index.FindOrAdd(space.Start().key, index.Home(space.Start().key), 0);
    Position next[PositionSpace::kMaxSliders * 5];
    std::size_t home[PositionSpace::kMaxSliders * 5];
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // All neighbours first, their slots loading together, then each looked up in order.
        std::size_t n = 0;
        exits.push_back(ForEachNeighbour(space, positions[i], [&](const Position& p) { next[n++] = p; }));
        index.Reserve(n);
        for (std::size_t k = 0; k < n; ++k) {
            home[k] = index.Home(next[k].key);
            index.Prefetch(home[k]);
        }
        for (std::size_t k = 0; k < n; ++k) {
            const auto number = static_cast<std::uint32_t>(positions.size());
            const std::uint32_t found = index.FindOrAdd(next[k].key, home[k], number);
            if (found == KeyIndex::kAbsent) positions.push_back(next[k]);
            neighbours.push_back(found == KeyIndex::kAbsent ? number : found);
        }
        firstNeighbour.push_back(static_cast<std::uint32_t>(neighbours.size()));
        if (positions.size() > limit) {
            info.size = positions.size();
            info.complete = false;
            return info;
        }
    }
    info.size = positions.size();

    // Backward: moves inside the cluster can be undone, so a breadth-first pass from the
    // positions that slide out in one drag numbers every position with its minimum.
    std::vector<int> moves(positions.size(), -1);
    std::vector<std::uint32_t> queue(positions.size() + 1);  // one more for the last write
    std::size_t tail = 0;
    for (std::uint32_t i = 0; i < positions.size(); ++i)
        if (exits[i]) moves[i] = 1, queue[tail++] = i;
    // Whether a neighbour is new is a coin toss: it is written at the tail either way, and
    // the tail moves only if it was.
    for (std::size_t head = 0; head < tail; ++head) {
        const std::uint32_t i = queue[head];
        const int further = moves[i] + 1;
        for (std::uint32_t e = firstNeighbour[i]; e < firstNeighbour[i + 1]; ++e) {
            const std::uint32_t j = neighbours[e];
            const bool fresh = moves[j] < 0;
            moves[j] = fresh ? further : moves[j];
            queue[tail] = j;
            tail += fresh;
        }
    }
    queue.resize(tail);

    info.solvable = queue.size();
    info.startMoves = moves[0];
    info.depth = queue.empty() ? -1 : moves[queue.back()];
    if (info.depth > 0)
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (moves[i] == info.depth) info.farthest.push_back(space.ToBoard(positions[i].key, -1));
    info.signature = Signature(space, positions);
    return info;
}
