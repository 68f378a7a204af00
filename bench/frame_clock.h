// One frame's wall and CPU time, and the worst of each over a run, for the frame benchmarks.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>

namespace bench {

// CPU time of the calling thread in milliseconds. On a shared machine it leaves out the time
// other processes held the core, which wall time counts as the frame's own.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The slowest frame of a run, in wall and in CPU time: Begin before each frame, End after it.
class WorstFrame {
public:
    void Begin() {
        wallStart_ = std::chrono::steady_clock::now();
        cpuStart_ = ThreadCpuMs();
    }
    void End() {
        cpuMs = std::max(cpuMs, ThreadCpuMs() - cpuStart_);
        wallMs = std::max(wallMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_).count());
    }
    double wallMs = 0;
    double cpuMs = 0;

private:
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0;
};

}  // namespace bench
