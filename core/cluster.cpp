// Cluster exploration: a forward pass that finds every position, a backward pass that numbers them.
#include "core/cluster.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "core/position_space.h"

namespace {

using Position = PositionSpace::Position;
using Trail = PositionSpace::Trail;

constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;  // in every used slot, so that 0 is empty
// Marks a position the backward pass has reached; set from the start for those the player
// leaves from. Keys use 54 bits at most.
constexpr std::uint64_t kReached = std::uint64_t{1} << 62;
// One expansion enters at most this many places: five for each sliding block.
constexpr std::size_t kMaxPerExpansion = PositionSpace::kMaxSliders * 5;
// 1 MB of key slots: a table no larger stays in the inner caches.
constexpr std::size_t kCachedSlots = std::size_t{1} << 17;

// The cluster's keys, open addressing, between an eighth and half full: 8 bytes a slot, so
// that clusters of a few hundred thousand positions keep their table in the caches. A slot
// holds kPresent | key, and kReached once the backward pass has been there.
class KeySet {
public:
    // The table as a loop keeps it in locals, valid until the next Reserve.
    struct Slots {
        std::uint64_t* slots;
        std::size_t mask;
        int shift;

        std::size_t Home(std::uint64_t entry) const { return static_cast<std::size_t>((entry * 0x9E3779B97F4A7C15ull) >> shift); }
        // A hint that the slot will be read soon, where the compiler offers one.
        void Prefetch(std::size_t home) const {
#if defined(__GNUC__) || defined(__clang__)
            __builtin_prefetch(&slots[home]);
#else
            (void)home;
#endif
        }
        // The slot holding entry (kPresent | key, marked or not), or the empty slot where it goes.
        std::uint64_t& Probe(std::size_t home, std::uint64_t entry) const {
            std::size_t i = home;
            while (slots[i] != 0 && (slots[i] & ~kReached) != entry) i = (i + 1) & mask;
            return slots[i];
        }
        std::uint64_t& Probe(std::uint64_t entry) const { return Probe(Home(entry), entry); }
    };

    // The table lives in `slots`, and `spare` takes it while it grows: both are kept by the
    // caller, so that their memory serves one exploration after another.
    KeySet(std::size_t keys, std::vector<std::uint64_t>& slots, std::vector<std::uint64_t>& spare)
        : slots_(slots), spare_(spare) {
        std::size_t size = std::size_t{1} << kFirstBits;
        while (keys * 2 > size) size *= 2;
        slots_.assign(size, 0);
        shift_ = 64 - std::countr_zero(size);
    }

    // Makes room for `more` keys beyond those entered, so that no slot moves while they go
    // in; returns whether slots moved.
    bool Reserve(std::size_t more) {
        const bool grows = (used_ + more) * 2 > slots_.size();
        while ((used_ + more) * 2 > slots_.size()) Grow();
        return grows;
    }
    Slots View() { return Slots{slots_.data(), slots_.size() - 1, shift_}; }
    void Added(std::size_t n) { used_ += n; }

private:
    static constexpr int kFirstBits = 10;

    // Every growth rehashes every key. A small table grows eight times at a time: fewer
    // growths cost less than its larger size does. A large one doubles, staying small in the
    // caches.
    void Grow() {
        const int bits = slots_.size() < kCachedSlots ? 3 : 1;
        spare_.assign(slots_.size() << bits, 0);
        std::swap(slots_, spare_);
        shift_ -= bits;
        const Slots view = View();
        for (std::uint64_t entry : spare_)
            if (entry != 0) view.Probe(entry & ~kReached) = entry;
    }
    std::vector<std::uint64_t>& slots_;
    std::vector<std::uint64_t>& spare_;
    std::size_t used_ = 0;
    int shift_ = 0;
};

// Whether the player leaves from here in one drag, as play counts drags: the search's exit
// test, or a player touching the right edge. The search lists no move out from there, but
// the player's free range in play still holds the cell beyond the edge, so one drag takes it
// out.
bool LeavesInOneDrag(const PositionSpace& space, const Position& at) {
    return space.CanLeave(at) | space.AtEdge(at.key);  // no branch: either is a coin toss
}

// A position in one of the two passes' queues, with how that pass reached it.
struct Node {
    Position at;
    Trail trail;
};

// The queue of both passes: the forward pass's positions in the order found, then, in the
// same memory, the backward pass's. It grows by doubling, uninitialised: every node is
// written before it is read.
class Queue {
public:
    // Empties the queue, keeping its memory.
    void Clear() { used_ = 0; }
    Node& operator[](std::size_t i) { return nodes_[i]; }
    Node* Data() { return nodes_.get(); }
    void Reserve(std::size_t size) {
        if (size <= room_) return;
        std::size_t room = std::max<std::size_t>(room_ * 2, 1024);
        while (room < size) room *= 2;
        std::unique_ptr<Node[]> grown(new Node[room]);
        std::copy(nodes_.get(), nodes_.get() + used_, grown.get());
        nodes_ = std::move(grown);
        room_ = room;
    }
    void SetUsed(std::size_t used) { used_ = used; }

private:
    std::unique_ptr<Node[]> nodes_;
    std::size_t room_ = 0;
    std::size_t used_ = 0;  // what a growth must keep
};

// Sliders ordered by shape and line, then by place along the line: an order every position
// of the cluster agrees on, whatever order the board lists its blocks in.
std::string Signature(const PositionSpace& space, const std::vector<std::uint64_t>& keys) {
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
    // The first slider in that order leads the key: a position whose first slider stands
    // further along than the smallest's so far cannot be smaller, and is passed over.
    const int leader = sliders[order[0]].shift;
    std::uint64_t smallest = ~std::uint64_t{0};
    std::uint64_t smallestLead = 7;
    for (const std::uint64_t at : keys) {
        const std::uint64_t lead = (at >> leader) & 7;
        if (lead > smallestLead) continue;
        std::uint64_t key = 0;
        for (std::size_t t = 0; t < pairs; ++t) key |= part[t * 64 + ((at >> (6 * t)) & 63)];
        if (key < smallest) smallest = key, smallestLead = lead;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(smallest));
    return signature + ":" + hex;
}

// The moves of one expansion, gathered first with their slots starting to load, so that
// their look-ups overlap: in a large cluster nearly each one misses the caches.
struct Batch {
    Node nodes[kMaxPerExpansion];
    std::size_t homes[kMaxPerExpansion];
    std::size_t size = 0;

    // Leaves out the positions the player can leave from when `leaving` is false: then,
    // from such a position, only the moves that may shut the player's way are made.
    void Gather(const PositionSpace& space, const KeySet::Slots& slots, const Node& from, bool leaving) {
        size = 0;
        const std::uint32_t only =
            !leaving && LeavesInOneDrag(space, from.at) ? space.ExitClosers(from.at.key) : ~std::uint32_t{0};
        space.ForEachFreshMove(
            from.at, from.trail,
            [&](const Position& next, Trail how) {
                nodes[size] = Node{next, how};
                homes[size] = slots.Home(kPresent | next.key);
                slots.Prefetch(homes[size]);
                size += leaving || !LeavesInOneDrag(space, next);
                return false;
            },
            only);
    }
    // After the table has grown.
    void Rehome(const KeySet::Slots& slots) {
        for (std::size_t k = 0; k < size; ++k) homes[k] = slots.Home(kPresent | nodes[k].at.key);
    }
};

// Both passes gather the moves of the next kAhead expansions before they look up the
// current one's, so that the slots of several expansions load at once: one expansion's
// look-ups alone do not cover the time a slot takes to come from the outer caches. They
// keep the queue's ends and the table in locals: a store into the slots or the nodes could
// otherwise be taken to change them, and they would be read again each time. And each is
// one loop with the move generation inlined.
#if defined(__GNUC__) || defined(__clang__)
#define CLUSTER_PASS __attribute__((flatten))
#else
#define CLUSTER_PASS
#endif
// One: the clusters of a few thousand to 50,000 positions the generator explores run 2 to 4 %
// faster than with two, which gains 3 % only at half a million; more gained nothing.
constexpr std::size_t kAhead = 1;
constexpr std::size_t kBatches = kAhead + 1;

// The batches of nodes [head, gathered), gathered ahead of their look-ups.
class Batches {
public:
    // Gathers up to kAhead nodes past head, as far as the queue has them; then head's moves
    // are ready (head < tail).
    void GatherAhead(const PositionSpace& space, const KeySet::Slots& slots, const Node* nodes, std::size_t head,
                     std::size_t tail, bool leaving) {
        for (; gathered_ < tail && gathered_ <= head + kAhead; ++gathered_)
            batches_[gathered_ % kBatches].Gather(space, slots, nodes[gathered_], leaving);
    }
    // After the table has grown.
    void Rehome(const KeySet::Slots& slots, std::size_t head) {
        for (std::size_t i = head; i < gathered_; ++i) batches_[i % kBatches].Rehome(slots);
    }
    const Batch& Of(std::size_t head) const { return batches_[head % kBatches]; }
    // The nodes before head were not expanded here: gathering starts again at head.
    void Skip(std::size_t head) { gathered_ = head; }

private:
    Batch batches_[kBatches];
    std::size_t gathered_ = 0;
};

// Forward: every position, in the order found, until more than `limit`; returns how many.
// A position is entered without a branch on whether it is new (a coin toss): its node is
// written at the tail either way, and the tail moves only if it was. Those the player can
// leave from are marked reached: the backward pass starts from them. Leaves room in the
// queue for one more write.
CLUSTER_PASS std::size_t FindAll(const PositionSpace& space, std::size_t limit, KeySet& keys, Queue& queue) {
    queue.Reserve(1 + kMaxPerExpansion);
    queue[0] = Node{space.Start(), Trail{}};
    keys.Reserve(1);
    keys.View().Probe(kPresent | space.Start().key) =
        kPresent | space.Start().key | (LeavesInOneDrag(space, space.Start()) ? kReached : 0);
    keys.Added(1);
    std::size_t tail = 1;
    Batches batches;
    for (std::size_t head = 0; head < tail && tail <= limit; ++head) {
        queue.SetUsed(tail);
        queue.Reserve(tail + kMaxPerExpansion);
        const bool grown = keys.Reserve(kMaxPerExpansion);
        const KeySet::Slots slots = keys.View();
        Node* const nodes = queue.Data();
        if (grown) batches.Rehome(slots, head);
        batches.GatherAhead(space, slots, nodes, head, tail, true);
        const Batch& batch = batches.Of(head);
        const std::size_t before = tail;
        for (std::size_t k = 0; k < batch.size; ++k) {
            const Node& next = batch.nodes[k];
            std::uint64_t& slot = slots.Probe(batch.homes[k], kPresent | next.at.key);
            const bool fresh = slot == 0;
            const std::uint64_t leaves = LeavesInOneDrag(space, next.at) ? kReached : 0;
            slot = fresh ? kPresent | next.at.key | leaves : slot;
            nodes[tail] = next;
            tail += fresh;
        }
        keys.Added(tail - before);
    }
    return tail;
}

// The positions the backward pass has not reached, once it finds a level from their side
// (see PullLevel): gathered from the table the first time, narrowed by each such level.
struct Unreached {
    bool gathered = false;
    std::vector<Position> positions;
    std::vector<std::uint64_t*> slots;
    std::vector<std::uint64_t*> joined;  // the slots of the level being found

    void Gather(const PositionSpace& space, const KeySet::Slots& table) {
        positions.clear();
        slots.clear();
        for (std::size_t i = 0; i <= table.mask; ++i) {
            std::uint64_t& slot = table.slots[i];
            if (slot == 0 || (slot & kReached) != 0) continue;
            positions.push_back(space.At(slot & ~kPresent));
            slots.push_back(&slot);
        }
        gathered = true;
    }
};

// One level found from the other side: each position not reached yet looks among its moves
// for one into a reached position, and stops at the first. Every position reached so far
// lies in the levels found, and moves can be undone, so that neighbour is of the last level
// and the position of the next. Where the last level is large against what is left, most
// of a push's look-ups would find positions reached already; here each position of the
// next level needs only a few. The level is marked once found, so that none of it counts
// as the last level's meanwhile. Its nodes carry no trail: a push from them makes every move.
// Returns the queue's new tail.
std::size_t PullLevel(const PositionSpace& space, const KeySet::Slots& slots, Unreached& left, Node* nodes, std::size_t tail) {
    left.joined.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < left.positions.size(); ++i) {
        if ((*left.slots[i] & kReached) != 0) continue;  // a push reached it since
        const Position at = left.positions[i];
        const bool joins = space.ForEachFreshMove(
            at, Trail{}, [&](const Position& next, Trail) { return (slots.Probe(kPresent | next.key) & kReached) != 0; });
        if (joins) {
            nodes[tail++] = Node{at, Trail{}};
            left.joined.push_back(left.slots[i]);
        } else {
            left.positions[kept] = at;
            left.slots[kept++] = left.slots[i];
        }
    }
    left.positions.resize(kept);
    left.slots.resize(kept);
    for (std::uint64_t* slot : left.joined) *slot |= kReached;
    return tail;
}

// Backward: from the `sources` positions at the queue's front, those the player leaves from
// in one move, a breadth-first pass that marks every position it reaches. Moves inside a
// cluster can be undone, so the depth it reaches a position at is that position's minimum.
// A level larger than what is left of the cluster's `size` positions is found from the
// other side (see PullLevel). Returns where the positions of each depth end in the queue,
// depth 1 first.
CLUSTER_PASS std::vector<std::size_t> NumberAll(const PositionSpace& space, std::size_t size, std::size_t sources, KeySet& keys,
                                                Queue& queue, Unreached& left) {
    std::vector<std::size_t> depthEnds;
    std::size_t tail = sources;
    const KeySet::Slots slots = keys.View();
    Node* const nodes = queue.Data();
    left.gathered = false;
    // Those the player can leave from began the pass: the look-up would find them reached.
    Batches batches;
    for (std::size_t head = 0; head < tail;) {
        depthEnds.push_back(tail);
        // Not the sources' level (their moves are few: only those that may shut the player's
        // way); and the first such level only while much is left, since gathering what is
        // left goes over the whole table. Not where the table sits in the inner caches: there
        // a push's look-ups, gathered ahead, cost less than the pull's, one at a time.
        if (head > 0 && slots.mask >= kCachedSlots && tail - head > size - tail &&
            (left.gathered || size - tail > size / 8)) {
            if (!left.gathered) left.Gather(space, slots);
            head = tail;
            tail = PullLevel(space, slots, left, nodes, tail);
            batches.Skip(head);
            continue;
        }
        for (const std::size_t end = tail; head < end; ++head) {
            batches.GatherAhead(space, slots, nodes, head, tail, false);
            const Batch& batch = batches.Of(head);
            for (std::size_t k = 0; k < batch.size; ++k) {
                const Node& next = batch.nodes[k];
                // Always there: the cluster is complete.
                std::uint64_t& slot = slots.Probe(batch.homes[k], kPresent | next.at.key);
                const bool fresh = (slot & kReached) == 0;
                slot |= kReached;
                nodes[tail] = next;
                tail += fresh;
            }
        }
    }
    return depthEnds;
}

}  // namespace

ClusterInfo ExploreCluster(const Board& start, std::size_t limit) {
    const PositionSpace space(start);
    if (PositionSpace::IsGoal(space.Start().key)) throw std::invalid_argument("the player block has already left");
    ClusterInfo info;
    // Memory kept from one exploration to the next on this thread: the generator explores
    // tens of thousands of clusters, and fresh memory for each would reach the kernel page by
    // page as it is first touched, a tenth of the time of a cluster of a few thousand.
    struct Workspace {
        Queue queue;
        std::vector<std::uint64_t> slots, spare, found;
        Unreached unreached;
    };
    thread_local Workspace workspace;
    Queue& queue = workspace.queue;
    queue.Clear();
    KeySet keys(0, workspace.slots, workspace.spare);
    info.size = FindAll(space, limit, keys, queue);
    if (info.size > limit) {
        info.complete = false;
        return info;
    }

    // The forward order is wanted for the farthest positions, and the keys for the signature.
    // The backward pass begins in the same memory, with those the player leaves from (each
    // written at or before the node being read).
    std::vector<std::uint64_t>& found = workspace.found;
    found.resize(info.size);
    std::size_t sources = 0;
    for (std::size_t i = 0; i < info.size; ++i) {
        const Position at = queue[i].at;
        found[i] = at.key;
        if (LeavesInOneDrag(space, at)) queue[sources++] = Node{at, Trail{}};
    }
    info.signature = Signature(space, found);

    const std::vector<std::size_t> depthEnds = NumberAll(space, info.size, sources, keys, queue, workspace.unreached);
    if (depthEnds.empty()) return info;
    const std::size_t reached = depthEnds.back();
    info.solvable = reached;
    info.depth = static_cast<int>(depthEnds.size());
    for (std::size_t i = 0; i < reached && info.startMoves < 0; ++i)
        if (queue[i].at.key == space.Start().key)
            info.startMoves = static_cast<int>(std::upper_bound(depthEnds.begin(), depthEnds.end(), i) - depthEnds.begin()) + 1;

    // The farthest positions, in the order the forward pass found them.
    const std::size_t farthestBegin = depthEnds.size() > 1 ? depthEnds[depthEnds.size() - 2] : 0;
    std::vector<std::uint64_t> farSlots, farSpare;
    KeySet farthest(reached - farthestBegin, farSlots, farSpare);
    const KeySet::Slots far = farthest.View();
    for (std::size_t i = farthestBegin; i < reached; ++i) far.Probe(kPresent | queue[i].at.key) = kPresent | queue[i].at.key;
    for (const std::uint64_t key : found)
        if (far.Probe(kPresent | key) != 0) info.farthest.push_back(space.ToBoard(key, -1));
    return info;
}
