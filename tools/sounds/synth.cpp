// Building blocks of the sound synthesiser: a seeded generator, oscillators, envelopes, filters, reverb.
#include "tools/sounds/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sounds {

// Scrambles the seed first, so that close seeds such as 1 and 2 start from unrelated states.
Rng::Rng(std::uint64_t seed) {
    std::uint64_t x = seed + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    state_ = (x ^ (x >> 31)) | 1;  // xorshift must never hold zero
}

// The multiplication shapes only the returned value; the state itself advances by shifts and xors
// alone.
std::uint64_t Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the result can be 0 but never
// reaches 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

// For n of 1 or less the answer is 0 and nothing is drawn, so the sequence does not advance.
int Rng::Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

// Note 69 is 440 Hz and every 12 notes double it: 81 gives 880 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

namespace {

constexpr int kSineSize = 8192;

// One entry more than the period, so that interpolation can read i + 1 at the last step.
const std::array<double, kSineSize + 1>& SineTable() {
    static const std::array<double, kSineSize + 1> table = [] {
        std::array<double, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = std::sin(2.0 * kPi * i / kSineSize);
        return t;
    }();
    return table;
}

}  // namespace

// The angle is in whole turns: 0.25 gives 1. Taking the floor makes negative turns work too, so
// -0.25 reads as 0.75.
double Sine(double turns) {
    const double x = (turns - std::floor(turns)) * kSineSize;
    // A tiny negative angle can round up to exactly one turn; the clamp keeps i + 1 inside the
    // table.
    const int i = std::min(static_cast<int>(x), kSineSize - 1);
    const double f = x - i;
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

Buffer::Buffer(int sampleRate, double seconds)
    : rate(sampleRate), samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0) {}

// Negative times become 0, but the result may lie past the end, so callers must limit it
// themselves.
std::size_t Buffer::At(double seconds) const {
    return static_cast<std::size_t>(std::max(0l, std::lround(seconds * rate)));
}

// Half a cosine: it leaves 0 and reaches 1 with no slope, so fades have no corners that would
// click.
double Ramp(double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

namespace {

// The envelope common to every tone: attack, hold, release to zero.
double ShapeAt(const Shape& shape, double t) {
    // The attack still applies during the release, so a tone shorter than its attack fades from
    // the level it has reached instead of jumping to full.
    const double attack = shape.attack > 0 ? Ramp(t / shape.attack) : 1.0;
    if (t <= shape.length) return attack;
    return shape.release > 0 ? attack * (1.0 - Ramp((t - shape.length) / shape.release)) : 0.0;
}

}  // namespace

// Mixes into what the buffer already holds. Each partial is a sine starting at zero with its own
// decay, under the envelope they all share.
void AddTone(Buffer& out, double start, double hz, const std::vector<Partial>& partials, const Shape& shape,
             double gain, bool wrap) {
    if (out.samples.empty()) return;
    const long first = std::lround(start * out.rate);
    const double total = shape.length + shape.release;
    // Every partial shares one envelope; computing it once keeps the cosines out of the
    // inner loop.
    std::vector<double> envelope(static_cast<std::size_t>(std::lround(total * out.rate)));
    for (std::size_t i = 0; i < envelope.size(); ++i) envelope[i] = ShapeAt(shape, static_cast<double>(i) / out.rate);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // Partials near or above half the sample rate would fold back as false low tones; at 22050
        // Hz the limit is 9922.5 Hz.
        if (f <= 0 || f > 0.45 * out.rate || p.amp <= 0) continue;
        // Stop where the partial has decayed a hundred decibels below its start.
        const double audible = p.decay > 0 ? std::min(total, p.decay * std::log(1e5)) : total;
        const long n = std::min(static_cast<long>(envelope.size()), std::lround(audible * out.rate));
        // The factor per sample that brings the amplitude down to 1/e after p.decay seconds.
        const double fall = p.decay > 0 ? std::exp(-1.0 / (p.decay * out.rate)) : 1.0;
        // A rotating phasor instead of a sine per sample: in double precision its drift over
        // a few seconds stays far below the 16-bit step.
        const double rc = std::cos(2 * kPi * f / out.rate), rs = std::sin(2 * kPi * f / out.rate);
        double c = 1, s = 0;
        double amp = p.amp * gain;
        std::size_t at = 0;
        for (long i = 0; i < n; ++i, amp *= fall) {
            if (Place(out, first + i, wrap, at)) {
                out.samples[at] += amp * envelope[static_cast<std::size_t>(i)] * s;
            } else if (first + i >= 0) {
                // Without wrapping, a sample before the buffer's start is only skipped, so phase
                // and decay stay right when the tone enters; once past the end nothing later can
                // fit.
                break;
            }
            // Both new values need the old pair, so the sine waits in a temporary until the cosine
            // is done.
            const double nextS = s * rc + c * rs;
            c = c * rc - s * rs;
            s = nextS;
        }
    }
}

// Turns a sample position into an index. With wrapping, -132 in a buffer of 735000 becomes 734868,
// and notes longer than the loop go round again. When it returns false, index is left untouched.
bool Place(const Buffer& out, long at, bool wrap, std::size_t& index) {
    const long size = static_cast<long>(out.Size());
    if (size == 0) return false;
    if (wrap) {
        at %= size;
        if (at < 0) at += size;
    } else if (at < 0 || at >= size) {
        return false;
    }
    index = static_cast<std::size_t>(at);
    return true;
}

// Entry h of harmonics is the amplitude of harmonic h + 1. Both frequencies must be above zero,
// since the glide works on their ratio.
void AddGlide(Buffer& out, double start, double hz0, double hz1, double glide, const std::vector<double>& harmonics,
              double decay, const Shape& shape, double gain, bool wrap) {
    const long first = std::lround(start * out.rate);
    const long n = std::lround((shape.length + shape.release) * out.rate);
    const double fall = decay > 0 ? std::exp(-1.0 / (decay * out.rate)) : 1.0;
    double phase = 0, amp = gain;
    std::size_t at = 0;
    for (long i = 0; i < n; ++i, amp *= fall) {
        const bool inside = Place(out, first + i, wrap, at);
        if (!inside && first + i >= 0) break;
        const double t = static_cast<double>(i) / out.rate;
        const double k = glide > 0 ? std::min(1.0, t / glide) : 1.0;
        // Moves evenly in pitch rather than in hertz: halfway from 440 to 880 is about 622 Hz, not
        // 660.
        const double hz = hz0 * std::pow(hz1 / hz0, k);
        // The phase is summed sample by sample, so the wave stays continuous while the frequency
        // changes.
        phase += hz / out.rate;
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            if (hz * static_cast<double>(h + 1) < 0.45 * out.rate) v += harmonics[h] * Sine(phase * static_cast<double>(h + 1));
        if (inside) out.samples[at] += amp * ShapeAt(shape, t) * v;
    }
}

// A positive q gives a band-pass around the sweep, zero or less a high-pass. The sweep lasts the
// whole sound, release included.
void AddNoise(Buffer& out, double start, double hz0, double hz1, double q, double decay, const Shape& shape,
              double gain, Rng& rng, bool wrap) {
    const long first = std::lround(start * out.rate);
    const long n = std::lround((shape.length + shape.release) * out.rate);
    const double fall = decay > 0 ? std::exp(-1.0 / (decay * out.rate)) : 1.0;
    Biquad filter;
    double amp = gain;
    std::size_t at = 0;
    for (long i = 0; i < n; ++i, amp *= fall) {
        const double t = static_cast<double>(i) / out.rate;
        // Retuning every 16 samples is smooth enough for a sweep and keeps the cost down.
        if (i % 16 == 0) {
            const double k = std::min(1.0, t / (shape.length + shape.release));
            const double hz = hz0 * std::pow(hz1 / hz0, k);
            if (q > 0)
                filter.BandPass(out.rate, hz, q);
            else
                filter.HighPass(out.rate, hz, 0.707);
        }
        // Runs even for samples before the buffer's start, so the filter has settled by the time
        // the sound is heard.
        const double v = filter.Process(rng.Noise());
        const bool inside = Place(out, first + i, wrap, at);
        if (!inside && first + i >= 0) break;
        if (inside) out.samples[at] += amp * ShapeAt(shape, t) * v;
    }
}

// Divides by a0 once so Process need not. The past samples are kept, which lets AddNoise retune in
// the middle of a sound.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

// The gain is 1 at the centre whatever q is, so a narrower band is not louder at its peak. The
// frequency is capped at 0.45 of the rate, and q must not be zero.
void Biquad::BandPass(int rate, double hz, double q) {
    const double w = 2 * kPi * std::min(hz, 0.45 * rate) / rate, alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
}

void Biquad::LowPass(int rate, double hz, double q) {
    const double w = 2 * kPi * std::min(hz, 0.45 * rate) / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The three input weights add up to zero, so a constant offset is removed entirely.
void Biquad::HighPass(int rate, double hz, double q) {
    const double w = 2 * kPi * std::min(hz, 0.45 * rate) / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The older samples must be shifted before the newer ones, or x1_ and y1_ would be lost.
double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// A room of 0 to 1 gives a feedback of 0.7 to 0.98; it must stay below 1, or the echoes would grow
// instead of dying away.
Reverb::Reverb(int rate, double room, double damping)
    : feedback_(0.7 + 0.28 * room), damping_(0.4 * damping) {
    // The customary delay lengths at 44.1 kHz: mutually prime-ish, so the echoes never line up.
    constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr int kAllPasses[] = {556, 441, 341, 225};
    // Delays keep their duration at other rates: 1116 samples become 558 at 22050 Hz.
    const double scale = rate / 44100.0;
    for (int d : kCombs) combs_.push_back({std::vector<double>(static_cast<std::size_t>(std::lround(d * scale)), 0.0)});
    for (int d : kAllPasses)
        allPasses_.push_back({std::vector<double>(static_cast<std::size_t>(std::lround(d * scale)), 0.0)});
}

// Returns only the wet signal. Eight combs run side by side and their sum passes through four
// all-passes in turn, which thicken the echoes.
double Reverb::Process(double x) {
    const double in = x * 0.015;
    double sum = 0;
    for (Comb& c : combs_) {
        const double y = c.line[c.pos];
        // A low-pass inside the feedback loop, so high tones fade sooner with each round.
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.pos] = in + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        sum += y;
    }
    for (AllPass& a : allPasses_) {
        const double delayed = a.line[a.pos];
        a.line[a.pos] = sum + delayed * 0.5;
        a.pos = (a.pos + 1) % a.line.size();
        sum = delayed - sum;
    }
    return sum * 3.0;
}

// The buffer does not grow, so any tail beyond the sound's end is cut.
void AddRoom(Buffer& sound, double room, double damping, double wet) {
    Reverb reverb(sound.rate, room, damping);
    for (double& s : sound.samples) s += wet * reverb.Process(s);
}

// The first pass throws its output away and only fills the delay lines, so the second starts with
// the echoes of the loop's end already sounding over its beginning.
void AddRoomLooped(Buffer& loop, double room, double damping, double wet) {
    Reverb reverb(loop.rate, room, damping);
    for (double s : loop.samples) reverb.Process(s);
    for (double& s : loop.samples) s += wet * reverb.Process(s);
}

// Fades longer than the sound are cut to its length, and where the two overlap they multiply. A
// fade of zero samples runs no loop, so nothing is divided by zero; otherwise the outermost sample
// becomes exactly 0.
void FadeEdges(Buffer& sound, double fadeIn, double fadeOut) {
    const std::size_t n = sound.Size();
    const std::size_t in = std::min(n, sound.At(fadeIn)), out = std::min(n, sound.At(fadeOut));
    for (std::size_t i = 0; i < in; ++i) sound.samples[i] *= Ramp(static_cast<double>(i) / static_cast<double>(in));
    for (std::size_t i = 0; i < out; ++i)
        sound.samples[n - 1 - i] *= Ramp(static_cast<double>(i) / static_cast<double>(out));
}

}  // namespace sounds
