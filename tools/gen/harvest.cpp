// Random boards, climbs over cluster depth, and the pruning of idle obstacles.
#include "tools/gen/harvest.h"

#include <random>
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

// One block added, removed or replaced; fixed cells too when the board has walls, keeping
// between 1 and 4 of them.
std::optional<Board> Mutate(Rng& rng, const Board& from, bool walls) {
    std::vector<Block> blocks = from.Blocks();
    const int fixed = FixedCells(from);
    const bool onFixed = walls && Uniform(rng, 0, 3) == 0;
    std::vector<int> candidates;  // blocks the change may take out
    for (int i = 1; i < static_cast<int>(blocks.size()); ++i)
        if ((blocks[i].BlockType() == obstacleFixed) == onFixed) candidates.push_back(i);
    const int kind = Uniform(rng, 0, 4);  // 0-1 add, 2 remove, 3-4 replace
    const bool canRemove = !candidates.empty() && (!onFixed || kind >= 3 || fixed > 1);
    const bool canAdd = !onFixed || kind >= 3 || fixed < kMaxFixed;
    if (kind >= 2) {
        if (!canRemove) return std::nullopt;
        blocks.erase(blocks.begin() + candidates[Uniform(rng, 0, static_cast<int>(candidates.size()) - 1)]);
    }
    if (kind != 2) {
        if (!canAdd) return std::nullopt;
        auto b = RandomObstacle(rng, blocks, onFixed);
        if (!b) return std::nullopt;
        blocks.push_back(*b);
    }
    return Board(std::move(blocks));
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
            std::optional<Board> next = Mutate(rng, Wander(rng, current.info.farthest.front()), job.walls);
            if (!next) continue;
            Explored e = Explore(*next);
            if (!e.ok) continue;
            keep(e.info);
            if (e.info.depth < current.info.depth) continue;
            if (e.info.depth > current.info.depth) stale = 0;
            current = std::move(e);
        }
    }
    return found;
}

std::optional<Found> Curate(const Board& board) {
    ClusterInfo info = ExploreCluster(board);
    if (info.depth <= 0) return std::nullopt;
    for (;;) {
        const Board& start = info.farthest.front();
        std::optional<Board> without;
        for (std::size_t i = 1; i < start.Blocks().size() && !without; ++i) {
            Board fewer(ExceptElement(start.Blocks(), i));
            const auto solution = Puzzle::FindSolutionBFS(fewer);
            if (solution && solution->MoveCount >= info.depth) without = std::move(fewer);
        }
        if (!without) return Found{start, info.depth, info.signature};
        info = ExploreCluster(*without);
    }
}
