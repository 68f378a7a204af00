// Random boards, climbs over cluster depth, and the pruning of idle obstacles.
#include "tools/gen/harvest.h"

#include <random>
#include <unordered_map>
#include <unordered_set>

#include "core/cluster.h"
#include "core/puzzle.h"

namespace {

// Clusters larger than this are not worth exploring: they are slow and rarely deep.
constexpr std::size_t kClusterLimit = 50000;
constexpr int kMaxFixed = 4;

using Rng = std::mt19937_64;

int Uniform(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// A random obstacle that fits among blocks, or none after a few tries. Horizontal blocks stay
// off the exit row: right of the player they would wall the exit for good.
std::optional<Block> RandomObstacle(Rng& rng, const std::vector<Block>& blocks, bool fixed) {
    for (int tries = 0; tries < 40; ++tries) {
        const int length = fixed ? 1 : Uniform(rng, 0, 3) == 0 ? 3 : 2;
        const bool horizontal = fixed || Uniform(rng, 0, 1) == 1;
        const int row = Uniform(rng, 0, Board::Height - 1), col = Uniform(rng, 0, Board::Width - 1);
        if (row == Board::HoleRow && horizontal) continue;
        if ((horizontal ? col : row) + length > Board::Width) continue;
        const Block b(horizontal ? BlockOrientation::Horizontal : BlockOrientation::Vertical,
                      fixed ? obstacleFixed : obstacle, row, col, length);
        if (Board::Check(blocks, b)) return b;
    }
    return std::nullopt;
}

Board RandomBoard(Rng& rng, const HarvestJob& job) {
    const bool walls = job.walls;
    std::vector<Block> blocks{Block(BlockOrientation::Horizontal, player, Board::HoleRow, Uniform(rng, 0, 3), 2)};
    if (walls)
        for (int n = Uniform(rng, 1, kMaxFixed); n > 0; --n)
            if (auto b = RandomObstacle(rng, blocks, true)) blocks.push_back(*b);
    for (int n = Uniform(rng, job.fewestBlocks, job.mostBlocks); n > 0; --n)
        if (auto b = RandomObstacle(rng, blocks, false)) blocks.push_back(*b);
    return Board(std::move(blocks));
}

// A few random moves away from a position, the player staying inside: the next mutation then
// sees other free cells than those of the farthest start.
Board Wander(Rng& rng, Board board) {
    for (int steps = Uniform(rng, 0, 12); steps > 0; --steps) {
        std::vector<Board> next = board.GetLegalMoves();
        std::erase_if(next, [](const Board& b) { return b.Blocks()[0].Column() >= Board::GetClearCol(); });
        if (next.empty()) break;
        board = next[Uniform(rng, 0, static_cast<int>(next.size()) - 1)];
    }
    return board;
}

// A change a climb tries: the new board, the index of the block taken out of the old one, if
// any, and whether a block was added (listed last).
struct Change {
    Board board;
    int taken = -1;
    bool added = false;
    bool Removal() const { return taken >= 0 && !added; }
};

// One block added, removed or replaced; fixed cells too when the board has walls, keeping
// between 1 and 4 of them.
std::optional<Change> Mutate(Rng& rng, const Board& from, bool walls) {
    std::vector<Block> blocks = from.Blocks();
    const int fixed = FixedCells(from);
    const bool onFixed = walls && Uniform(rng, 0, 3) == 0;
    std::vector<int> candidates;  // blocks the change may take out
    for (int i = 1; i < static_cast<int>(blocks.size()); ++i)
        if ((blocks[i].BlockType() == obstacleFixed) == onFixed) candidates.push_back(i);
    const int kind = Uniform(rng, 0, 4);  // 0-1 add, 2 remove, 3-4 replace
    const bool canRemove = !candidates.empty() && (!onFixed || kind >= 3 || fixed > 1);
    const bool canAdd = !onFixed || kind >= 3 || fixed < kMaxFixed;
    int taken = -1;
    if (kind >= 2) {
        if (!canRemove) return std::nullopt;
        taken = candidates[Uniform(rng, 0, static_cast<int>(candidates.size()) - 1)];
        blocks.erase(blocks.begin() + taken);
    }
    if (kind != 2) {
        if (!canAdd) return std::nullopt;
        auto b = RandomObstacle(rng, blocks, onFixed);
        if (!b) return std::nullopt;
        blocks.push_back(*b);
    }
    return Change{Board(std::move(blocks)), taken, kind != 2};
}

struct Explored {
    ClusterInfo info;
    bool ok = false;  // complete and solvable
};

Explored Explore(const Board& board) {
    Explored e{ExploreCluster(board, kClusterLimit)};
    e.ok = e.info.complete && e.info.depth > 0;
    return e;
}

// Where a block stands among the blocks of its cluster, the same from every position of it:
// a fixed cell by its cell, a slider by its line and its rank along it (blocks on one line
// never pass each other).
std::string BlockInCluster(const Board& board, int index) {
    const std::vector<Block>& blocks = board.Blocks();
    const Block& b = blocks[index];
    if (b.BlockType() == obstacleFixed) return "x" + std::to_string(b.ID());
    auto line = [](const Block& k) { return k.IsHorizontal() ? k.Row() : k.Column(); };
    auto along = [](const Block& k) { return k.IsHorizontal() ? k.Column() : k.Row(); };
    int rank = 0;
    for (const Block& k : blocks)
        rank += k.BlockType() != obstacleFixed && k.IsHorizontal() == b.IsHorizontal() && line(k) == line(b) &&
                along(k) < along(b);
    return (b.IsHorizontal() ? "H" : "V") + std::to_string(line(b)) + "." + std::to_string(rank);
}

// Every block's place in its cluster (see BlockInCluster), in the order the board lists them.
std::string BlockOrder(const Board& board) {
    std::string order;
    for (int i = 0; i < static_cast<int>(board.Blocks().size()); ++i) order += BlockInCluster(board, i) + " ";
    return order;
}

// The clusters a climb met by taking one block out of a position of a cluster it climbed
// through, or knows it would meet so (the cluster it came from by adding that block). Taking
// the same block out of any position of one cluster gives positions of one cluster (every
// other block's moves stay legal without it), so the climb, drawing that change again after
// a few other random moves, need not explore it again: whether it is complete and solvable,
// how deep and which it is are the cluster's. The first farthest start is not: the
// exploration lists the farthest positions in the order it finds them from its start, and
// builds them with the start's order of blocks. So it is kept only where it is the cluster's
// only one, and read only for a board that lists its blocks in the same order.
class RemovalMemory {
public:
    // What exploring `less`, `from` without its block `index`, gives, when met before;
    // `from`'s cluster has the signature `cluster`. Without farthest starts where they may
    // differ.
    std::optional<Explored> Find(const std::string& cluster, const Board& from, int index, const Board& less) const {
        const auto it = met_.find(Key(cluster, from, index));
        if (it == met_.end()) return std::nullopt;
        Explored e = it->second.explored;
        if (it->second.order != BlockOrder(less)) e.info.farthest.clear();
        return e;
    }
    // `e` is the cluster of `from` without its block `index`; `listed`, a position of it,
    // lists the blocks as e's first farthest start does.
    void Add(const std::string& cluster, const Board& from, int index, const Board& listed, const Explored& e) {
        Met met{e, BlockOrder(listed)};
        if (e.info.farthest.size() != 1) met.explored.info.farthest.clear();
        met_.emplace(Key(cluster, from, index), std::move(met));
    }

private:
    struct Met {
        Explored explored;
        std::string order;  // of the farthest start's blocks
    };
    static std::string Key(const std::string& cluster, const Board& from, int index) {
        return cluster + "-" + BlockInCluster(from, index);
    }
    std::unordered_map<std::string, Met> met_;
};

// A given start, with a fixed cell added first when walls are wanted and it has none.
Explored ExploreStart(Rng& rng, const Board& start, bool walls) {
    if (!walls || FixedCells(start) > 0) return Explore(start);
    for (int tries = 0; tries < 20; ++tries) {
        std::vector<Block> blocks = start.Blocks();
        auto b = RandomObstacle(rng, blocks, true);
        if (!b) continue;
        blocks.push_back(*b);
        Explored e = Explore(Board(std::move(blocks)));
        if (e.ok) return e;
    }
    return Explored{};
}

}  // namespace

int FixedCells(const Board& board) {
    int n = 0;
    for (const Block& b : board.Blocks()) n += b.BlockType() == obstacleFixed;
    return n;
}

std::vector<Found> Harvest(const HarvestJob& job, const std::function<void()>& progress) {
    Rng rng(job.seed);
    std::vector<Found> found;
    std::unordered_set<std::string> seen;
    std::vector<int> perDepth;
    auto keep = [&](const ClusterInfo& info) {
        if (info.depth < job.keepFrom) return;
        if (static_cast<int>(perDepth.size()) <= info.depth) perDepth.resize(info.depth + 1);
        if (perDepth[info.depth] >= job.maxPerDepth || !seen.insert(info.signature).second) return;
        ++perDepth[info.depth];
        found.push_back(Found{info.farthest.front(), info.depth, info.signature});
    };
    auto spend = [&] {
        if (progress) progress();
    };

    if (job.kind == HarvestJob::Kind::Random) {
        for (int n = 0; n < job.explorations; ++n, spend()) {
            Explored e = Explore(RandomBoard(rng, job));
            if (e.ok) keep(e.info);
        }
        return found;
    }

    // A climb keeps the deepest cluster met so far and moves to any change that is at
    // least as deep; after `patience` explorations without a deeper cluster it starts over.
    std::size_t nextStart = 0;
    int spent = 0;
    RemovalMemory removals;
    while (spent < job.explorations) {
        Explored current;
        while (!current.ok && spent < job.explorations) {
            if (nextStart < job.starts.size()) current = ExploreStart(rng, job.starts[nextStart++], job.walls);
            else current = Explore(RandomBoard(rng, job));
            ++spent, spend();
        }
        if (!current.ok) break;
        keep(current.info);
        const int patience = 150 + current.info.depth * 6;
        for (int stale = 0; stale < patience && spent < job.explorations; ++stale, ++spent, spend()) {
            const Board from = Wander(rng, current.info.farthest.front());
            std::optional<Change> next = Mutate(rng, from, job.walls);
            if (!next) continue;
            std::optional<Explored> met;
            if (next->Removal()) met = removals.Find(current.info.signature, from, next->taken, next->board);
            // A cluster met before goes as its exploration would, explored again only when
            // the climb would move to it and its farthest start depends on this start.
            if (met && (!met->ok || met->info.depth < current.info.depth)) continue;
            Explored e = met && !met->info.farthest.empty() ? std::move(*met) : Explore(next->board);
            if (next->Removal() && !met) removals.Add(current.info.signature, from, next->taken, next->board, e);
            if (!e.ok) continue;
            keep(e.info);
            if (e.info.depth < current.info.depth) continue;
            if (e.info.depth > current.info.depth) stale = 0;
            // Taking the added block out again leads back to where the change began: to the
            // cluster climbed from, or, after a replacement, to the cluster without the block
            // it took out, when that is known.
            if (next->added) {
                const int added = static_cast<int>(next->board.Blocks().size()) - 1;
                if (next->taken < 0) {
                    removals.Add(e.info.signature, next->board, added, from, current);
                } else {
                    const Board without(ExceptElement(from.Blocks(), next->taken));
                    if (auto back = removals.Find(current.info.signature, from, next->taken, without))
                        removals.Add(e.info.signature, next->board, added, without, *back);
                }
            }
            current = std::move(e);
        }
    }
    return found;
}

namespace {

// Curate's loop, from a farthest start of its cluster (found.board, found.moves deep).
Found Prune(Found found) {
    for (;;) {
        const Board& start = found.board;
        std::optional<Board> without;
        for (std::size_t i = 1; i < start.Blocks().size() && !without; ++i) {
            Board fewer(ExceptElement(start.Blocks(), i));
            const auto solution = Puzzle::FindSolutionBFS(fewer);
            if (solution && solution->MoveCount >= found.moves) without = std::move(fewer);
        }
        if (!without) return found;
        ClusterInfo info = ExploreCluster(*without);
        found = Found{std::move(info.farthest.front()), info.depth, std::move(info.signature)};
    }
}

}  // namespace

std::optional<Found> Curate(const Board& board) {
    ClusterInfo info = ExploreCluster(board);
    if (info.depth <= 0) return std::nullopt;
    return Prune(Found{std::move(info.farthest.front()), info.depth, std::move(info.signature)});
}

// Explored from the farthest start itself, its cluster would list that start first among
// the farthest: the exploration would give back what the harvest found.
Found Curate(const Found& harvested) { return Prune(harvested); }
