// Solver speed and memory: the record positions, whole clusters, cluster analysis and the plain search.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/cluster.h"
#include "core/puzzle.h"
#include "core/puzzle_records.h"
#include "support/positions.h"
#include "support/reference_solver.h"

// Heap bytes in use, and the most since the last reset: the memory of one cluster analysis.
namespace heap {
std::size_t inUse = 0, peak = 0;
void ResetPeak() { peak = inUse; }
}  // namespace heap

// malloc and free behind new and delete, which the compiler takes for a mismatch once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    heap::inUse += malloc_usable_size(p);
    heap::peak = std::max(heap::peak, heap::inUse);
    return p;
}
void operator delete(void* p) noexcept {
    if (p) heap::inUse -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Clusters from about a thousand positions to over half a million (found by climbing over
// random boards towards the size), as map strings.
struct SizedCluster {
    const char* name;
    const char* map;
};
const SizedCluster kSizedClusters[] = {
    {"1k", "3,2,1,1,2 2,1,0,0,2 4,3,0,0,2 3,4,0,0,2 0,0,1,2,1 2,0,1,2,1 1,0,0,0,3 1,3,1,0,2 0,4,1,0,2 3,0,1,2,1"},
    {"10k", "3,2,1,1,2 0,4,1,0,3 3,3,0,0,2 1,2,0,0,2 4,4,1,2,1 2,0,1,0,2 0,2,0,0,2 5,3,0,0,3 2,5,1,0,2 4,0,0,0,2"},
    {"50k", "1,2,1,1,2 0,5,1,0,2 4,3,0,0,2 0,4,1,0,2 5,3,0,0,2 3,2,0,0,2 3,5,1,0,2 5,0,1,2,1 2,0,1,0,2 2,3,0,0,3 0,3,1,0,2 "
            "0,1,1,0,2"},
    {"200k", "0,2,1,1,2 5,1,0,0,2 0,0,1,0,2 2,0,1,0,2 4,3,0,0,2 0,4,0,0,2 3,1,0,0,2 1,3,0,0,2 2,1,0,0,2 0,1,1,0,2 5,5,1,2,1 "
             "3,5,1,0,2"},
    {"540k", "0,2,1,1,2 5,1,0,0,2 2,0,1,0,2 4,3,0,0,2 0,4,0,0,2 3,1,0,0,2 1,3,0,0,2 2,1,0,0,2 0,1,1,0,2 3,5,1,0,2 2,3,1,0,2 "
             "2,4,1,0,2"},
};
// A 10-move position whose search expands 51 positions: what a single hint costs.
const char* kShortMap = "0,2,1,1,2 4,1,0,0,2 2,0,1,0,2 3,3,0,0,3 2,5,1,2,1 1,5,1,2,1 2,3,0,0,2 4,3,1,0,2 1,0,0,0,2 0,3,1,2,1 "
                        "4,4,0,0,2 2,1,0,0,2 3,1,1,2,1";

Board FromMap(const char* map) { return PuzzleRecords::PuzzleInfoBase(map, 0, 0).CreateBoard(); }

// Microseconds of one search, its construction included, as a one-shot solver pays it.
double TimedSolve(const Board& board) {
    const auto began = std::chrono::steady_clock::now();
    Puzzle::Search search(board);
    search.Run();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count();
    benchmark::DoNotOptimize(search.Expanded());
    return us;
}

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The first search of a fresh process: this program run again, doing nothing else. Also
// the page faults it took, each a few microseconds on a fresh heap.
struct Cold {
    double us = std::nan("");
    long faults = -1;
};

Cold ColdSolve(const char* self) {
    const std::string command = std::string("'") + self + "' --cold-solve";
    FILE* out = popen(command.c_str(), "r");
    Cold cold;
    if (out && std::fscanf(out, "%lf %ld", &cold.us, &cold.faults) != 2) cold = Cold{};
    if (out) pclose(out);
    return cold;
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Figures the public work on this puzzle publishes, quoted as their authors give them: none
// was measured here, on other machines and other positions, so none is set against ours.
struct QuotedFigure {
    const char* figure;
    const char* source;
};
const QuotedFigure kQuoted[] = {
    {"the solver found a solution to its example puzzle, 50 moves (82 steps), in 75 milliseconds (Go)",
     "M. Fogleman, rush hour solver README, https://github.com/fogleman/rush"},
    {"the database of every interesting 6x6 start was built in about 3 hours",
     "M. Fogleman, \"Solving Rush Hour, the Puzzle\" (July 2018), https://www.michaelfogleman.com/rush/"},
    {"the whole graph of configurations, 3.6 x 10^10 vertices, analysed by symbolic model checking",
     "S. Collette, J.-F. Raskin, F. Servais, \"On the Symbolic Computation of the Hardest Configurations of the "
     "RUSH HOUR Game\", Computers and Games 2006, LNCS 4630, pp. 220-233"},
};

// Unsolvable boards explored to exhaustion: the cost of a whole cluster per position.
std::vector<Board> ClusterBoards() {
    std::vector<std::pair<std::size_t, Board>> found;
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        Board board = RandomBoard(rng, 8 + i % 6);
        Puzzle::Search search(board);
        if (search.Run() != Puzzle::Search::State::Unsolvable || search.Expanded() < 2000) continue;
        found.emplace_back(search.Expanded(), board);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A spread of sizes up to about 40,000 positions.
    std::vector<Board> picked;
    for (std::size_t want : {2000u, 5000u, 10000u, 20000u, 40000u}) {
        auto it = std::lower_bound(found.begin(), found.end(), want,
                                   [](const auto& entry, std::size_t w) { return entry.first < w; });
        if (it == found.end()) it = std::prev(found.end());
        if (picked.empty() || picked.back().ID != it->second.ID) picked.push_back(it->second);
    }
    return picked;
}

// One search object restarted for every solve, as a caller solving board after board would
// keep it: its memory is allocated once.
void Solve(benchmark::State& state, const Board& board) {
    std::size_t expanded = 0, peak = 0;
    Puzzle::Search search(board);
    for (auto _ : state) {
        search.Restart(board);
        search.Run();
        auto solution = search.Solution();
        benchmark::DoNotOptimize(solution);
        expanded = search.Expanded();
        peak = search.PeakBytes();
    }
    state.counters["expanded"] = static_cast<double>(expanded);
    state.counters["positions/s"] =
        benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns/position"] = benchmark::Counter(
        static_cast<double>(expanded), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_bytes"] = static_cast<double>(peak);
}

// A new search for every solve, its memory allocated each time, as a single hint does.
void SolveFresh(benchmark::State& state, const Board& board) {
    for (auto _ : state) {
        auto solution = Puzzle::FindSolutionBFS(board);
        benchmark::DoNotOptimize(solution);
    }
}

// A whole cluster with every position's minimum, as the catalogue builder uses it.
void Explore(benchmark::State& state, const Board& board) {
    std::size_t size = 0;
    for (auto _ : state) {
        ClusterInfo info = ExploreCluster(board);
        benchmark::DoNotOptimize(info);
        size = info.size;
    }
    state.counters["expanded"] = static_cast<double>(size);
}

// Whole-cluster analysis of one of the sized clusters, with the heap it needs at its peak.
// The analysis keeps its memory on its thread for the next one, as the generator's
// workers do, so the timed runs reuse it; the heap is measured once on a thread of its own,
// which starts with none.
void ExploreSized(benchmark::State& state, const Board& board) {
    std::size_t size = 0, bytes = 0;
    std::thread([&] {
        heap::ResetPeak();
        const std::size_t before = heap::inUse;
        ClusterInfo info = ExploreCluster(board);
        bytes = heap::peak - before;
        benchmark::DoNotOptimize(info);
    }).join();
    for (auto _ : state) {
        ClusterInfo info = ExploreCluster(board);
        benchmark::DoNotOptimize(info);
        size = info.size;
    }
    state.counters["expanded"] = static_cast<double>(size);
    state.counters["peak_bytes"] = static_cast<double>(bytes);
}

void Reference(benchmark::State& state, const Board& board) {
    for (auto _ : state) {
        auto solution = ReferenceFindSolutionBFS(board);
        benchmark::DoNotOptimize(solution);
    }
}

// Ours, a fresh search and the plain search timed in turn, round after round, so that all three
// see the same stretch of the machine's noise; the best round of each is the figure least
// disturbed by it. A round of ours (and of fresh) repeats its solve until it lasts about as
// long as one plain solve, so that each sample spans a similar time.
struct Interleaved {
    double oursBest, oursMedian, freshBest, freshMedian, plainBest, plainMedian;  // milliseconds
    int rounds;
};

Interleaved CompareInterleaved(const Board& board, int rounds) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    Puzzle::Search search(board);
    auto ours = [&] {
        search.Restart(board);
        search.Run();
        auto solution = search.Solution();
        benchmark::DoNotOptimize(solution);
    };
    auto fresh = [&] {
        auto solution = Puzzle::FindSolutionBFS(board);
        benchmark::DoNotOptimize(solution);
    };
    auto plain = [&] {
        auto solution = ReferenceFindSolutionBFS(board);
        benchmark::DoNotOptimize(solution);
    };
    // One of each to warm the caches and size the repeats.
    Clock::time_point t0 = Clock::now();
    plain();
    const double plainGuess = ms(Clock::now() - t0);
    t0 = Clock::now();
    for (int i = 0; i < 10; ++i) ours();
    const double oursGuess = ms(Clock::now() - t0) / 10;
    const int repeats = std::max(1, static_cast<int>(plainGuess / std::max(oursGuess, 1e-6)));
    auto timed = [&](auto&& solve, int times) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < times; ++i) solve();
        return ms(Clock::now() - start) / times;
    };
    std::vector<double> o, f, p;
    for (int r = 0; r < rounds; ++r) {
        // The order turns each round, so neither goes always first after the other.
        if (r % 2 == 0) {
            o.push_back(timed(ours, repeats));
            f.push_back(timed(fresh, repeats));
            p.push_back(timed(plain, 1));
        } else {
            p.push_back(timed(plain, 1));
            f.push_back(timed(fresh, repeats));
            o.push_back(timed(ours, repeats));
        }
    }
    auto best = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    return Interleaved{best(o), median(o), best(f), median(f), best(p), median(p), rounds};
}

// Keeps the median time of every benchmark for the closing comparison.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    struct Median {
        double ms;
        double expanded;
        double peakBytes;
        double cpuMs;  // on this thread: what a loaded machine's other work does not add
    };
    std::map<std::string, Median> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            auto counter = [&run](const char* name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? 0.0 : it->second.value;
            };
            medians[run.run_name.function_name] =
                Median{run.GetAdjustedRealTime() * MillisecondsPer(run.time_unit), counter("expanded"),
                       counter("peak_bytes"), run.GetAdjustedCPUTime() * MillisecondsPer(run.time_unit)};
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double MillisecondsPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1.0;
            default: return 1e3;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--cold-solve") {
        const Board board = FromMap(kShortMap);  // parsed before the clock starts, as makijam-solve does
        // The clock's own first read faults in its code and data, before it reads the time:
        // read once here, so that the count is the search's alone.
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
        const long before = PageFaults();
        const double us = TimedSolve(board);
        std::printf("%.2f %ld\n", us, PageFaults() - before);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    for (const NamedPosition& p : RecordPositions()) {
        const Board board = BoardFromGrid(p.grid);
        benchmark::RegisterBenchmark(("solve/" + std::string(p.name)).c_str(), Solve, board)
            ->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("fresh/" + std::string(p.name)).c_str(), SolveFresh, board)
            ->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("explore/" + std::string(p.name)).c_str(), Explore, board)
            ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("reference/" + std::string(p.name)).c_str(), Reference, board)
            ->Repetitions(7)->ReportAggregatesOnly(true)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    int n = 0;
    for (const Board& board : ClusterBoards())
        benchmark::RegisterBenchmark(("cluster/" + std::to_string(++n)).c_str(), Solve, board)
            ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

    for (const SizedCluster& c : kSizedClusters)
        benchmark::RegisterBenchmark(("cluster-analysis/" + std::string(c.name)).c_str(), ExploreSized, FromMap(c.map))
            ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto median = [&reporter](const std::string& name) {
        const auto it = reporter.medians.find(name);
        return it == reporter.medians.end() ? SummaryReporter::Median{std::nan(""), 0, 0, std::nan("")} : it->second;
    };
    // The record positions: ours, fresh and plain measured in turn (see CompareInterleaved).
    constexpr int kRounds = 15;
    std::map<std::string, Interleaved> paired;
    for (const NamedPosition& p : RecordPositions()) paired[p.name] = CompareInterleaved(BoardFromGrid(p.grid), kRounds);

    std::printf("\nsummary on one core (%u hardware threads)\n", std::thread::hardware_concurrency());
    std::printf("ours: one search restarted for each solve; fresh: a new search each time; plain: the reference search\n");
    std::printf("ours, fresh and plain timed in turn over %d rounds; \"vs plain\" is best round against best round\n",
                kRounds);
    auto ratio = [](double plain, double ours) {
        return std::isnan(plain) || std::isnan(ours) ? std::string("-") : std::to_string(static_cast<int>(plain / ours)) + "x";
    };
    std::printf("%-10s %6s %9s %10s %10s %11s %12s %10s %10s %9s %10s %9s\n", "search", "moves", "expanded",
                "ours best", "ours med", "ns/position", "peak bytes", "plain best", "plain med", "vs plain",
                "fresh best", "vs plain");
    for (const NamedPosition& p : RecordPositions()) {
        const SummaryReporter::Median m = median("solve/" + std::string(p.name));
        const Interleaved& t = paired[p.name];
        std::printf("%-10s %6d %9.0f %10.3f %10.3f %11.0f %12.0f %10.2f %10.2f %9s %10.3f %9s\n", p.name, p.moves,
                    m.expanded, t.oursBest, t.oursMedian, t.oursBest * 1e6 / m.expanded, m.peakBytes, t.plainBest,
                    t.plainMedian, ratio(t.plainBest, t.oursBest).c_str(), t.freshBest,
                    ratio(t.plainBest, t.freshBest).c_str());
    }
    std::printf("\nunsolvable clusters explored to the end (medians of repeated runs)\n");
    std::printf("%-10s %9s %10s %12s %11s %12s\n", "search", "expanded", "ours (ms)", "positions/s", "ns/position",
                "peak bytes");
    for (int k = 1; k <= n; ++k) {
        const SummaryReporter::Median m = median("cluster/" + std::to_string(k));
        std::printf("%-10s %9.0f %10.3f %11.2fM %11.0f %12.0f\n", ("cluster/" + std::to_string(k)).c_str(), m.expanded,
                    m.ms, m.expanded / m.ms / 1e3, m.ms * 1e6 / m.expanded, m.peakBytes);
    }
    std::printf("\nwhole-cluster analysis (every position and its minimum)\n");
    for (const NamedPosition& p : RecordPositions()) {
        const SummaryReporter::Median m = median("explore/" + std::string(p.name));
        std::printf("%-10s %8.0f positions %8.3f ms %6.0f ns/position\n", p.name, m.expanded, m.ms, m.ms * 1e6 / m.expanded);
    }

    std::printf("\nwhole-cluster analysis by cluster size (medians; bytes: the heap at its peak)\n");
    std::printf("%-10s %9s %6s %10s %12s %12s %12s\n", "cluster", "positions", "depth", "ms", "ns/position",
                "cpu ns/pos", "bytes/pos");
    for (const SizedCluster& c : kSizedClusters) {
        const SummaryReporter::Median m = median("cluster-analysis/" + std::string(c.name));
        std::printf("%-10s %9.0f %6d %10.2f %12.0f %12.0f %12.1f\n", c.name, m.expanded,
                    ExploreCluster(FromMap(c.map)).depth, m.ms, m.ms * 1e6 / m.expanded, m.cpuMs * 1e6 / m.expanded,
                    m.peakBytes / m.expanded);
    }

    // Cold: the first search of a fresh process; warm: a new search object in a process
    // that has searched before. Both include building the search, as a one-shot solve does.
    {
        constexpr int kTimes = 15;
        const Board shortBoard = FromMap(kShortMap);
        std::vector<double> cold, coldFaults, warm;
        char self[4096] = {};
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        for (int i = 0; i < kTimes && length > 0; ++i) {
            const Cold run = ColdSolve(self);
            if (std::isnan(run.us)) continue;
            cold.push_back(run.us);
            coldFaults.push_back(static_cast<double>(run.faults));
        }
        for (int i = 0; i < kTimes; ++i) warm.push_back(TimedSolve(shortBoard));
        std::printf("\none-shot solve of a 10-move position (51 expanded), search built and run, %d times\n", kTimes);
        if (cold.empty()) std::printf("cold (fresh process): could not run this program again\n");
        else
            std::printf("cold (fresh process): median %.1f us, best %.1f us, page faults in the search: median %.0f\n",
                        Median(cold), *std::min_element(cold.begin(), cold.end()), Median(coldFaults));
        std::printf("warm (new search, warm process): median %.1f us, best %.1f us\n", Median(warm),
                    *std::min_element(warm.begin(), warm.end()));
    }

    std::printf("\npublished figures of public solvers (quoted from their sources, not measured here)\n");
    for (const QuotedFigure& q : kQuoted) std::printf("- %s\n  source: %s\n", q.figure, q.source);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("process peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
