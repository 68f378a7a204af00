// The process's peak resident memory, for benchmarks to report beside their frame times.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace bench {

// Peak resident set of the whole process so far, in MiB (the kernel's high-water mark). It
// counts the pages of shared libraries too, which other processes may share.
inline double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The pages only this process has written (heap, pictures, frames, the libraries' own data)
// resident now, in MiB: Private_Dirty of /proc/self/smaps_rollup; 0 where there is none.
inline double PrivateResidentMiB() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    long kib = 0;
    while (in >> key) {
        if (key == "Private_Dirty:" && in >> kib) return static_cast<double>(kib) / 1024.0;
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

// The most private memory seen by Sample, which a benchmark calls between its timed frames:
// the kernel keeps no high-water mark of it. Reading smaps_rollup walks every mapping, so it
// is read only when the anonymous pages (statm's resident less its file-backed) reach a new high.
class PrivatePeak {
public:
    void Sample() {
        std::ifstream in("/proc/self/statm");
        long size = 0, resident = 0, shared = 0;
        if (!(in >> size >> resident >> shared) || resident - shared <= anonHigh_) return;
        anonHigh_ = resident - shared;
        peak_ = std::max(peak_, PrivateResidentMiB());
    }
    double MiB() const { return peak_; }

private:
    long anonHigh_ = 0;  // pages
    double peak_ = 0;
};

}  // namespace bench
