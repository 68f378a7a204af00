// Levels of a sound: setting its loudness so effects and music sit together, and measuring what was written.
#include "tools/sounds/levels.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

// Slides a 50 ms window along in 5 ms hops and keeps the highest RMS; at 44100 Hz that is 2205
// samples moved by 220. A sound shorter than the window is measured whole.
double LoudestWindow(const std::vector<double>& x, int rate) {
    const std::size_t window = std::min(x.size(), static_cast<std::size_t>(rate / 20));
    // The hop is at least 1, since a rate below 200 would otherwise give 0 and the loop would
    // never advance.
    const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(rate / 200));
    if (window == 0) return 0;
    double loudest = 0;
    for (std::size_t start = 0; start + window <= x.size(); start += hop) {
        double sum = 0;
        for (std::size_t i = start; i < start + window; ++i) sum += x[i] * x[i];
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
    }
    return loudest;
}

}  // namespace

// Zero has no logarithm, so silence gets a fixed floor that still prints as a number.
double ToDb(double level) { return level > 0 ? 20.0 * std::log10(level) : -200.0; }

Levels Measure(const std::vector<double>& x, int rate, bool loop) {
    Levels m;
    if (x.empty()) return m;
    double sum = 0, squares = 0;
    for (double v : x) {
        m.peak = std::max(m.peak, std::fabs(v));
        sum += v;
        squares += v * v;
    }
    const auto n = static_cast<double>(x.size());
    m.dc = sum / n;
    m.rms = std::sqrt(squares / n);
    m.loudness = loop ? m.rms : LoudestWindow(x, rate);
    m.edge = std::max(std::fabs(x.front()), std::fabs(x.back()));
    // The size check protects the unsigned arithmetic below: with 3 samples, size / 2 - 2 would
    // wrap to a huge number. Shorter loops keep zeros in the seam fields.
    if (loop && x.size() > 8) {
        const std::size_t size = x.size();
        auto at = [&x, size](std::size_t i) { return x[i % size]; };  // the loop as it plays, index past the end wraps
        auto step = [&at](std::size_t i) { return std::fabs(at(i + 1) - at(i)); };
        auto bend = [&at](std::size_t i) { return std::fabs(at(i + 2) - 2 * at(i + 1) + at(i)); };
        m.seamStep = step(size - 1);
        // Two bends straddle the seam: one uses the last two samples and the first, the other the
        // last and the first two.
        m.seamBend = std::max(bend(size - 2), bend(size - 1));
        const std::size_t reach = std::min<std::size_t>(2048, size / 2 - 2);
        // Neither side reaches across the seam, so a click cannot raise the limit it is judged
        // against.
        for (std::size_t i = 0; i < reach; ++i) {
            m.seamLimit = std::max({m.seamLimit, step(i), step(size - 2 - i)});
            m.bendLimit = std::max({m.bendLimit, bend(i), bend(size - 3 - i)});
        }
    }
    return m;
}

Levels Measure(const std::vector<std::int16_t>& samples, int rate, bool loop) {
    std::vector<double> x;
    x.reserve(samples.size());
    for (std::int16_t s : samples) x.push_back(s / 32767.0);
    return Measure(x, rate, loop);
}

void SetLoudness(Buffer& sound, bool loop, double targetDb, double ceilingDb) {
    const Levels m = Measure(sound.samples, sound.rate, loop);
    if (m.peak <= 0) return;
    // The smaller gain wins. With loudness 0.1, peak 0.5, a target of -14 dB and a ceiling of -1
    // dB, the gains are 2.0 and 1.78, so 1.78 is used.
    const double gain = std::min(std::pow(10.0, targetDb / 20.0) / m.loudness, std::pow(10.0, ceilingDb / 20.0) / m.peak);
    for (double& v : sound.samples) v *= gain;
}

std::string Faults(const Levels& m, bool loop, double ceilingDb) {
    std::string faults;
    auto add = [&faults](const std::string& fault) { faults += (faults.empty() ? "" : "; ") + fault; };
    // One 16-bit step of slack lets a peak set exactly to the ceiling survive rounding.
    if (m.peak > std::pow(10.0, ceilingDb / 20.0) + 1.0 / 32767.0) add("peak above " + std::to_string(ceilingDb) + " dBFS");
    if (m.rms <= 0) add("silent");
    // Below a fifth of a percent of full scale an offset is inaudible; above, starts and stops thump.
    if (std::fabs(m.dc) > 0.002) add("DC offset");
    if (!loop && m.edge > 0.001) add("does not start and end at silence");
    if (loop && (m.seamStep > m.seamLimit || m.seamBend > m.bendLimit)) add("click at the loop point");
    return faults;
}

}  // namespace sounds
