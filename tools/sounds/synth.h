// Building blocks of the sound synthesiser: a seeded generator, oscillators, envelopes, filters, reverb.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

constexpr double kPi = 3.14159265358979323846;

// The tool's own generator (xorshift64*, seeded through splitmix64). The synthesiser links
// only the standard library and has to give the same bytes on every run, so it neither uses
// the engine's generator nor the standard distributions, whose results differ between
// library versions.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t Next();
    double Uniform();                       // [0, 1)
    double Range(double lo, double hi);     // [lo, hi)
    int Below(int n);                       // 0 .. n - 1
    double Noise() { return Uniform() * 2.0 - 1.0; }
    bool Chance(double p) { return Uniform() < p; }

private:
    std::uint64_t state_;
};

double MidiToHz(double note);

// sin(2 pi turns) from a table with linear interpolation: many thousand partials are summed,
// and the table keeps that fast with an error far below the 16-bit step.
double Sine(double turns);

// A mono signal being built, in floating point.
struct Buffer {
    int rate = 44100;
    std::vector<double> samples;

    Buffer() = default;
    Buffer(int sampleRate, double seconds);
    std::size_t Size() const { return samples.size(); }
    std::size_t At(double seconds) const;  // sample index of a time, rounded
};

// One sinusoidal component of a struck or plucked tone: frequency as a multiple of the
// note's, starting amplitude, and the time constant of its exponential decay in seconds.
struct Partial {
    double ratio;
    double amp;
    double decay;
};

// How a tone starts and ends: a raised-cosine attack, then the partials' own decays; at
// `length` a raised-cosine release of `release` seconds takes it to silence.
struct Shape {
    double attack = 0.002;
    double length = 1.0;
    double release = 0.05;
};

// Adds a tone made of partials at `start` seconds. Partials above 0.45 of the sample rate
// are left out, so nothing folds back below Nyquist. When `wrap` is true, samples past the
// buffer's end continue at its start, which is how music loops stay seamless.
void AddTone(Buffer& out, double start, double hz, const std::vector<Partial>& partials, const Shape& shape,
             double gain, bool wrap = false);

// Adds a sine whose frequency glides exponentially from hz0 to hz1 over `glide` seconds,
// with the given harmonics (amplitudes of 1x, 2x, ...) and a decay time constant.
void AddGlide(Buffer& out, double start, double hz0, double hz1, double glide, const std::vector<double>& harmonics,
              double decay, const Shape& shape, double gain, bool wrap = false);

// Adds a burst of noise through a band-pass (or high-pass when q is 0) whose centre glides
// exponentially from hz0 to hz1 over the whole sound; the partial-free sounds (swishes,
// whooshes, shakers, clicks) are made of these.
void AddNoise(Buffer& out, double start, double hz0, double hz1, double q, double decay, const Shape& shape,
              double gain, Rng& rng, bool wrap = false);

// Where sample `first + i` of a sound goes: false when it falls outside a one-shot buffer;
// in a loop it wraps around.
bool Place(const Buffer& out, long at, bool wrap, std::size_t& index);

// Raised-cosine amplitude window: 0 at x <= 0, 1 at x >= 1.
double Ramp(double x);

// A biquad section (the usual cookbook forms); coefficients may change every sample for sweeps.
class Biquad {
public:
    void BandPass(int rate, double hz, double q);
    void LowPass(int rate, double hz, double q);
    void HighPass(int rate, double hz, double q);
    double Process(double x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A plain mono room: eight damped combs into four all-passes (the Schroeder-Moorer layout),
// delays scaled to the sample rate so both rates sound alike.
class Reverb {
public:
    Reverb(int rate, double room, double damping);
    double Process(double x);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    double feedback_;
    double damping_;
};

// Mixes a reverberated copy into a one-shot sound (the tail must fit inside the buffer).
void AddRoom(Buffer& sound, double room, double damping, double wet);

// Mixes a reverberated copy into a loop as if it had always been playing: the loop is fed
// through the room once to fill it, and the second pass is kept, so the tail of the end
// rings into the start.
void AddRoomLooped(Buffer& loop, double room, double damping, double wet);

// Fades the first and last few milliseconds so a one-shot starts and ends at silence.
void FadeEdges(Buffer& sound, double fadeIn, double fadeOut);

}  // namespace sounds
