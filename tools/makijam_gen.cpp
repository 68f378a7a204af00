// makijam-gen: builds the puzzle catalogue puzzles.db from a seed, on every core, with a progress bar.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <unordered_set>
#include <vector>

#include "core/grid_notation.h"
#include "core/map_writer.h"
#include "core/puzzle_records.h"
#include "kit/mode_type.h"
#include "tools/gen/catalogue_db.h"
#include "tools/gen/harvest.h"
#include "tools/gen/plan.h"

namespace {

constexpr const char* kHelp = R"(usage: makijam-gen --seed N --out FILE [--jobs K]

Builds the whole puzzle catalogue: five levels of 200 stages, seventeen themed packs and
eighteen hard packs of 60, and three daily puzzles for each of 366 days. Every puzzle is
the farthest start of its cluster in drags as the game counts them, has no idle obstacle,
and no two share a cluster. The same seed gives the same catalogue whatever the number of jobs.

  --seed N   the seed of every random choice
  --out FILE the database to write (replaced only once the new one is complete)
  --jobs K   worker threads, 1 to 64 (default: every core, at most 64)
)";

// More threads than this only cost memory: the work is split into a few hundred jobs.
constexpr int kMaxJobs = 64;

// The first lesson: one move, the sushi slides straight out past a few blocks that show
// what the board looks like. It cannot do without idle obstacles, so it is drawn by hand.
constexpr const char* kFirstLesson = "1,2,1,1,2 0,0,0,0,2 3,0,1,0,2 5,3,0,0,3 1,4,1,0,3";

// The public record positions: the deepest clusters known, where climbs begin.
constexpr const char* kRecordGrids[] = {
    "BCDDE.BCF.EGB.FAAGHHHI.G..JIKKLLJMM.",  // 51 moves
    "BBBCDEFGGCDEF.AAD.HHI....JI.KK.JLLMM",  // 48 moves
    "IBBxooIooLDDJAALooJoKEEMFFKooMGGHHHM",  // 60 moves with a wall
};

std::uint64_t Mix(std::uint64_t x) {  // splitmix64: one seed per job from the run's seed
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Draws a bar on standard error while work runs, when standard error is a terminal.
class Progress {
public:
    Progress(const char* phase, std::size_t total) : phase_(phase), total_(total), tty_(isatty(2)) {}
    void Tick() { done_.fetch_add(1, std::memory_order_relaxed); }
    void Draw(bool last = false) const {
        if (!tty_) return;
        const std::size_t done = std::min(done_.load(), total_);
        const int width = 40, filled = total_ ? static_cast<int>(width * done / total_) : width;
        std::fprintf(stderr, "\r%-10s [%s%s] %3d%%", phase_, std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), total_ ? static_cast<int>(100 * done / total_) : 100);
        if (last) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    const char* phase_;
    std::size_t total_;
    std::atomic<std::size_t> done_{0};
    bool tty_;
};

// Runs fn(i) for i in [0, count) on `threads` workers, drawing the bar meanwhile. The first
// exception of a worker (out of memory above all) stops the others and is rethrown here.
template <class Fn>
void ParallelFor(std::size_t count, int threads, Progress& progress, Fn fn) {
    std::atomic<std::size_t> next{0};
    std::atomic<int> running{threads};
    std::mutex failed;
    std::exception_ptr failure;
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                try {
                    for (std::size_t i; (i = next++) < count;) fn(i);
                } catch (...) {
                    const std::lock_guard lock(failed);
                    if (!failure) failure = std::current_exception();
                    next = count;
                }
                --running;
            });
        while (running > 0) {
            progress.Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    progress.Draw(true);
    if (failure) std::rethrow_exception(failure);
}

// A whole decimal number from least to most, or nothing.
template <class Number>
std::optional<Number> WholeNumber(const std::string& text, Number least, Number most) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text[0] == '-' || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

struct Pools {
    // Curated puzzles by their minimum, in a fixed order: no fixed cells, and with them.
    std::map<int, std::vector<Found>> plain, walls;
};

Board Record(const char* grid) {
    return PuzzleRecords::PuzzleInfoBase(PuzzleRecords::ConvertHardPuzzleFormat(GridToHardMap(grid)), 0, 0).CreateBoard();
}

// The jobs of one phase, each on its own seed drawn from the run's seed and its number.
class JobList {
public:
    explicit JobList(std::uint64_t seed) : seed_(seed) {}
    HarvestJob& Add(HarvestJob::Kind kind, bool walls, int explorations, int keepFrom) {
        HarvestJob job;
        job.kind = kind;
        job.walls = walls;
        job.seed = Mix(seed_ ^ Mix(++made_));
        job.explorations = explorations;
        job.keepFrom = keepFrom;
        return jobs.emplace_back(std::move(job));
    }
    std::vector<HarvestJob> jobs;

private:
    std::uint64_t seed_;
    std::uint64_t made_ = 0;
};

// First phase: easy boards at random (sparse ones for the first stages), plain climbs from
// random boards and the plain records, and random boards with walls for the easier hard
// stages. One-move clusters are not kept: the one-move lesson is drawn by hand, and in such
// a cluster every position is a farthest start, the player at the edge among them.
std::vector<HarvestJob> FirstJobs(JobList& list) {
    for (int i = 0; i < 8; ++i) {
        HarvestJob& job = list.Add(HarvestJob::Kind::Random, false, 1500, 2);
        job.fewestBlocks = 1, job.mostBlocks = 6, job.maxPerDepth = 150;
    }
    for (int i = 0; i < 12; ++i) list.Add(HarvestJob::Kind::Random, false, 2500, 2).maxPerDepth = 200;
    for (int i = 0; i < 32; ++i) list.Add(HarvestJob::Kind::Random, true, 2000, 12).maxPerDepth = 200;
    for (int i = 0; i < 24; ++i) {
        HarvestJob& job = list.Add(HarvestJob::Kind::Random, true, 2000, 12);
        job.fewestBlocks = 6, job.mostBlocks = 11, job.maxPerDepth = 200;
    }
    const std::size_t climbs = list.jobs.size();
    for (int i = 0; i < 80; ++i) list.Add(HarvestJob::Kind::Climb, false, 2000, 20);
    list.jobs[climbs].starts.push_back(Record(kRecordGrids[0]));
    list.jobs[climbs + 1].starts.push_back(Record(kRecordGrids[1]));
    return std::exchange(list.jobs, {});
}

// Second phase: climbs with walls, each starting from one of the deepest plain puzzles
// with a fixed cell added; the first also from the walled record.
std::vector<HarvestJob> WallJobs(JobList& list, const std::vector<Board>& deepest) {
    for (int i = 0; i < 128; ++i) {
        HarvestJob& job = list.Add(HarvestJob::Kind::Climb, true, 1500, 15);
        if (i == 0) job.starts.push_back(Record(kRecordGrids[2]));
        for (std::size_t k = 0; k < 4 && k < deepest.size(); ++k) job.starts.push_back(deepest[(i * 4 + k) % deepest.size()]);
    }
    return std::exchange(list.jobs, {});
}

// How many puzzles of each minimum the plans ask for, for both pools.
void Demand(const std::vector<StagePlan>& stages, const std::vector<DailyPlan>& days, std::map<int, int>& plain,
            std::map<int, int>& walls) {
    for (const StagePlan& s : stages) ++(s.walls ? walls : plain)[s.target];
    for (const DailyPlan& d : days) ++plain[d.target];
}

std::string Counts(const std::map<int, std::vector<Found>>& pool) {
    std::string text;
    for (const auto& [moves, list] : pool)
        if (!list.empty()) text += " " + std::to_string(moves) + ":" + std::to_string(list.size());
    return text;
}

// Takes a puzzle as near the target as the pool has, nearest first and harder before easier.
Found Take(std::map<int, std::vector<Found>>& pool, int target, const std::string& where) {
    for (int off = 0; off <= 6; ++off)
        for (int t : {target + off, target - off}) {
            auto it = pool.find(t);
            if (it == pool.end() || it->second.empty()) continue;
            Found f = std::move(it->second.front());
            it->second.erase(it->second.begin());
            return f;
        }
    throw std::runtime_error("not enough puzzles near " + std::to_string(target) + " moves for " + where);
}

// Stages and minimum, median and maximum moves of every pack, as a table.
void PrintSummary(const std::vector<PuzzleRow>& puzzles, const std::vector<PuzzleRow>& hard,
                  const std::vector<DailyRow>& daily) {
    std::map<int, std::vector<int>> moves;
    for (const auto* rows : {&puzzles, &hard})
        for (const PuzzleRow& r : *rows) moves[r.level].push_back(r.minMoves);
    for (const DailyRow& r : daily) moves[ModeType::daily].push_back(r.minMoves);
    std::printf("%-8s %6s %5s %6s %5s\n", "pack", "stages", "min", "median", "max");
    for (auto& [level, list] : moves) {
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-8d %6zu %5d %6d %5d\n", level, sorted.size(), sorted.front(), sorted[sorted.size() / 2], sorted.back());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 0;
    std::string out;
    int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxJobs);
    bool haveSeed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return std::fputs(kHelp, stdout), 0;
        if (i + 1 >= argc) return std::fprintf(stderr, "makijam-gen: %s needs a value\n%s", a.c_str(), kHelp), 2;
        const std::string v = argv[++i];
        if (a == "--seed") {
            const auto number = WholeNumber<std::uint64_t>(v, 0, std::numeric_limits<std::uint64_t>::max());
            if (!number) return std::fprintf(stderr, "makijam-gen: --seed wants a number, not \"%s\"\n", v.c_str()), 2;
            seed = *number, haveSeed = true;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--jobs") {
            const auto number = WholeNumber(v, 1, kMaxJobs);
            if (!number)
                return std::fprintf(stderr, "makijam-gen: --jobs wants a whole number from 1 to %d, not \"%s\"\n", kMaxJobs,
                                    v.c_str()),
                       2;
            threads = *number;
        } else {
            return std::fprintf(stderr, "makijam-gen: unknown option %s\n%s", a.c_str(), kHelp), 2;
        }
    }
    if (!haveSeed || out.empty()) return std::fprintf(stderr, "makijam-gen: --seed and --out are required\n%s", kHelp), 2;
    // The destination is tried before the work: an unwritable one fails now, not after it.
    std::optional<CatalogueFile> file;
    try {
        file.emplace(out);
    } catch (const std::exception& e) {
        return std::fprintf(stderr, "makijam-gen: cannot write %s: %s\n", out.c_str(), e.what()), 1;
    }

    const auto began = std::chrono::steady_clock::now();
    try {
        const std::vector<StagePlan> stages = PlanStages();
        const std::vector<DailyPlan> days = PlanDaily();
        std::map<int, int> needPlain, needWalls;
        Demand(stages, days, needPlain, needWalls);

        auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
        // 1. Clusters from random boards and climbs, each job on its own seed.
        JobList list(seed);
        std::vector<std::vector<Found>> harvested;
        std::size_t explorations = 0;
        auto harvest = [&](const char* phase, const std::vector<HarvestJob>& jobs) {
            std::size_t total = 0;
            for (const HarvestJob& j : jobs) total += j.explorations;
            std::vector<std::vector<Found>> found(jobs.size());
            Progress progress(phase, total);
            ParallelFor(jobs.size(), threads, progress,
                        [&](std::size_t i) { found[i] = Harvest(jobs[i], [&] { progress.Tick(); }); });
            explorations += total;
            for (auto& f : found) harvested.push_back(std::move(f));
        };
        harvest("searching", FirstJobs(list));
        std::vector<const Found*> deep;
        for (const auto& jobFound : harvested)
            for (const Found& f : jobFound)
                if (f.moves >= 30 && FixedCells(f.board) == 0) deep.push_back(&f);
        std::stable_sort(deep.begin(), deep.end(), [](const Found* a, const Found* b) { return a->moves > b->moves; });
        std::vector<Board> deepest;
        for (const Found* f : deep) deepest.push_back(f->board);
        harvest("walls", WallJobs(list, deepest));

        std::fprintf(stderr, "searched %zu clusters in %.0f s\n", explorations, elapsed());

        // 2. Enough candidates of every depth, in job order, pruned of idle obstacles.
        std::vector<Found> candidates;
        {
            std::unordered_set<std::string> seen;
            std::map<int, int> takenPlain, takenWalls;
            for (const std::vector<Found>& list : harvested)
                for (const Found& f : list) {
                    if (!seen.insert(f.signature).second) continue;
                    const bool walls = FixedCells(f.board) > 0;
                    int& taken = (walls ? takenWalls : takenPlain)[f.moves];
                    const int need = (walls ? needWalls : needPlain)[f.moves];
                    // Deep clusters are scarce: every one is worth pruning.
                    // Shallow ones often prune to the same few blocks: take more of them.
                    // and walled ones often lose their fixed cells.
                    const int enough = f.moves < 8 ? need * 6 + 30 : walls ? need * 3 + 10 : need * 3 / 2 + 8;
                    if (f.moves < 30 && taken >= enough) continue;
                    ++taken;
                    candidates.push_back(f);
                }
        }
        std::vector<std::optional<Found>> curated(candidates.size());
        Progress pruning("pruning", candidates.size());
        ParallelFor(candidates.size(), threads, pruning, [&](std::size_t i) {
            curated[i] = Curate(candidates[i]);
            pruning.Tick();
        });
        std::fprintf(stderr, "pruned %zu candidates by %.0f s\n", candidates.size(), elapsed());
        Pools pools;
        {
            std::unordered_set<std::string> seen;
            for (std::optional<Found>& f : curated) {
                if (!f || !seen.insert(f->signature).second) continue;
                const int fixed = FixedCells(f->board);
                if (fixed > 4) continue;
                (fixed ? pools.walls : pools.plain)[f->moves].push_back(std::move(*f));
            }
        }

        std::fprintf(stderr, "puzzles by moves, no fixed cells:%s\npuzzles by moves, fixed cells:%s\n",
                     Counts(pools.plain).c_str(), Counts(pools.walls).c_str());
        auto wanted = [](const std::map<int, int>& need) {
            std::string text;
            for (const auto& [moves, n] : need) text += " " + std::to_string(moves) + ":" + std::to_string(n);
            return text;
        };
        std::fprintf(stderr, "wanted, no fixed cells:%s\nwanted, fixed cells:%s\n", wanted(needPlain).c_str(),
                     wanted(needWalls).c_str());

        // 3. Puzzles to stages, the most wanted moves first so that deep puzzles go to the
        // stages that need them.
        std::vector<std::size_t> order(stages.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return stages[a].target > stages[b].target; });
        std::vector<PuzzleRow> puzzles, hard;
        std::vector<std::optional<Found>> byStage(stages.size());
        for (std::size_t i : order) {
            const StagePlan& s = stages[i];
            if (s.tutorial) {
                const Board lesson = PuzzleRecords::PuzzleInfoBase(kFirstLesson, 0, 0).CreateBoard();
                byStage[i] = Found{lesson, s.target, {}};
                continue;
            }
            byStage[i] = Take(s.walls ? pools.walls : pools.plain, s.target,
                              "pack " + std::to_string(s.level) + " stage " + std::to_string(s.stage));
        }
        {
            std::vector<int> moves;
            for (const std::optional<Found>& f : byStage) moves.push_back(f->moves);
            std::vector<std::optional<Found>> taken = std::move(byStage);
            byStage.clear();
            for (std::size_t from : RisingOrder(stages, moves)) byStage.push_back(std::move(taken[from]));
        }
        std::vector<std::optional<Found>> byDay(days.size());
        std::vector<std::size_t> dayOrder(days.size());
        for (std::size_t i = 0; i < dayOrder.size(); ++i) dayOrder[i] = i;
        std::stable_sort(dayOrder.begin(), dayOrder.end(), [&](std::size_t a, std::size_t b) { return days[a].target > days[b].target; });
        for (std::size_t i : dayOrder)
            byDay[i] = Take(pools.plain, days[i].target, "day " + std::to_string(days[i].day));

        for (std::size_t i = 0; i < stages.size(); ++i) {
            const StagePlan& s = stages[i];
            const Found& f = *byStage[i];
            PuzzleRow row{s.level, f.moves, s.walls ? ToHardMap(f.board) : ToMapString(f.board), s.stage, s.reward};
            (s.walls ? hard : puzzles).push_back(std::move(row));
        }
        std::vector<DailyRow> daily;
        for (std::size_t i = 0; i < days.size(); ++i)
            daily.push_back(DailyRow{days[i].day, byDay[i]->moves, ToMapString(byDay[i]->board), days[i].index,
                                     days[i].rewardCode, days[i].reward});
        file->Write(puzzles, hard, daily);
        PrintSummary(puzzles, hard, daily);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nmakijam-gen: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("wrote %s in %.0f s on %d threads\n", out.c_str(), seconds, threads);
    return 0;
}
