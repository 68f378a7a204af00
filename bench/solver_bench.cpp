// Solver speed and memory: the record positions, whole clusters, cluster analysis and the plain search.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/cluster.h"
#include "core/puzzle.h"
#include "support/positions.h"
#include "support/reference_solver.h"

namespace {

// Published times of the fastest public solvers on the same positions, on machines of this
// kind: a bitboard search in Go and the same author's C++ solver (milliseconds).
struct PublicFigure {
    const char* name;
    double goMs;
    double cppMs;
};
const PublicFigure kPublic[] = {{"record51", 24.0, 13.0}, {"hard48", 250.0, 177.0}};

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
    };
    std::map<std::string, Median> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            auto counter = [&run](const char* name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? 0.0 : it->second.value;
            };
            medians[run.run_name.function_name] = Median{run.GetAdjustedRealTime() * MillisecondsPer(run.time_unit),
                                                         counter("expanded"), counter("peak_bytes")};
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

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto median = [&reporter](const std::string& name) {
        const auto it = reporter.medians.find(name);
        return it == reporter.medians.end() ? SummaryReporter::Median{std::nan(""), 0, 0} : it->second;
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

    double logSum = 0;
    int count = 0;
    std::printf("\nagainst the published public solvers (ours: best round)\n");
    for (const PublicFigure& f : kPublic) {
        const double ours = paired[f.name].oursBest;
        const double best = std::min(f.goMs, f.cppMs);
        std::printf("%-10s ours %.3f ms, Go %.0f ms, C++ %.0f ms: %.1fx faster than the faster\n", f.name, ours,
                    f.goMs, f.cppMs, best / ours);
        logSum += std::log(best / ours);
        ++count;
    }
    std::printf("geometric mean: %.1fx\n", std::exp(logSum / count));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("process peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
