// The synthesiser's instruments: soft plucked, struck and blown voices shared by the effects and the music.
#include "tools/sounds/instruments.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

// Decays are tuned at a reference pitch and scale by (reference / hz)^power above or below it.
double Scale(double hz, double reference, double power) { return std::pow(reference / hz, power); }

// Four harmonics share one running phase, filtered noise is added as breath, and a single envelope
// shapes both. The noise is drawn from rng for each sample, so a longer flute note also shifts the
// random values that later notes on the same rng receive.
void AddFlute(Buffer& out, double start, double hz, double length, double velocity, Rng& rng, bool wrap) {
    constexpr double kAttack = 0.09, kRelease = 0.28;
    const double harmonics[] = {1.0, 0.22, 0.07, 0.03};
    const long first = std::lround(start * out.rate);
    // The release follows the held length: 0.5 s at 22050 Hz runs for 0.78 s, or 17199 samples.
    const long n = std::lround((length + kRelease) * out.rate);
    const double vibratoRate = rng.Range(4.6, 5.4);
    Biquad breath;
    // The breath is centred an octave above the note but capped at 0.4 of the rate, which keeps
    // the filter below half the rate. At 22050 Hz the cap is 8820 Hz and takes over for notes
    // above 4410 Hz.
    breath.BandPass(out.rate, std::min(hz * 2.0, 0.4 * out.rate), 1.5);
    double phase = 0;
    std::size_t at = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / out.rate;
        // The vibrato arrives only once the note has settled, as a player's would.
        const double depth = 0.004 * Ramp((t - 0.3) / 0.4);
        // Phase is summed in cycles, one step per sample, so the vibrato bends the pitch smoothly.
        // Computing it as frequency times t would make the phase jump further the longer the note
        // lasts.
        phase += hz * (1.0 + depth * Sine(vibratoRate * t)) / out.rate;
        double v = 0;
        // Harmonics near half the rate are left out because they would fold back as false tones.
        // At 22050 Hz the limit is 9922.5 Hz, so a 3000 Hz note keeps three of the four.
        for (int h = 0; h < 4; ++h)
            if (hz * (h + 1) < 0.45 * out.rate) v += harmonics[h] * Sine(phase * (h + 1));
        // More breath at the start (the chiff), a little all along.
        const double air = (0.05 + 0.25 * (1.0 - Ramp(t / 0.08))) * breath.Process(rng.Noise());
        double env = Ramp(t / kAttack) * (0.92 + 0.08 * Ramp(t / 0.6));
        // The release multiplies the attack instead of replacing it, so a note shorter than 90 ms
        // still fades without a jump.
        if (t > length) env *= 1.0 - Ramp((t - length) / kRelease);
        // Samples are added, not assigned, so overlapping notes mix; a false result from Place
        // drops the sample.
        if (Place(out, first + i, wrap, at)) out.samples[at] += velocity * env * (v + air);
    }
}

}  // namespace

// Each triple holds the frequency as a multiple of hz, the relative amplitude and the decay in
// seconds. The flute gets an empty list because PlayNote sends it to AddFlute.
std::vector<Partial> PartialsOf(Instrument instrument, double hz) {
    std::vector<Partial> p;
    switch (instrument) {
        case Instrument::Koto: {
            // The base decay is 1.5 s at 262 Hz and about 1.1 s an octave higher.
            const double base = 1.5 * Scale(hz, 262, 0.45);
            for (int k = 1; k <= 12; ++k) {
                const double ratio = k * std::sqrt(1.0 + 0.00012 * k * k);  // a stiff string runs slightly sharp
                // This is the pattern of a string plucked at 0.21 of its length: partials with a
                // still point near there come out weak. For k = 5 the sine is only about 0.16, so
                // the fifth partial nearly vanishes.
                const double amp = std::fabs(std::sin(k * kPi * 0.21)) / std::pow(k, 1.25);
                // Higher partials die sooner: the twelfth gets base / 7.05, about 0.21 s at 262
                // Hz.
                p.push_back({ratio, amp, base / (1.0 + 0.55 * (k - 1))});
            }
            break;
        }
        case Instrument::Marimba: {
            const double s = Scale(hz, 262, 0.5);
            p = {{1.0, 1.0, 0.5 * s}, {3.93, 0.22, 0.08 * s}, {9.2, 0.05, 0.025 * s}};
            break;
        }
        case Instrument::Bell: {
            const double s = Scale(hz, 523, 0.5);
            p = {{0.5, 0.1, 2.2 * s}, {1.0, 1.0, 1.6 * s}, {2.0, 0.42, 1.1 * s},
                 {2.76, 0.26, 0.75 * s}, {4.07, 0.13, 0.45 * s}, {5.4, 0.07, 0.3 * s}};
            break;
        }
        case Instrument::MusicBox: {
            const double s = Scale(hz, 1047, 0.4);
            p = {{1.0, 1.0, 0.9 * s}, {2.0, 0.16, 0.4 * s}, {5.02, 0.09, 0.12 * s}, {8.9, 0.035, 0.05 * s}};
            break;
        }
        case Instrument::Celesta: {
            const double s = Scale(hz, 523, 0.4);
            p = {{1.0, 1.0, 0.85 * s}, {2.0, 0.28, 0.35 * s}, {3.0, 0.1, 0.2 * s}, {4.0, 0.05, 0.12 * s}};
            break;
        }
        // A zero decay marks a partial that holds its level, which leaves the swell in PlayNote to
        // shape the note.
        case Instrument::Pad:
            p = {{1.0, 1.0, 0}, {2.0, 0.3, 0}, {3.0, 0.12, 0}, {4.0, 0.05, 0}};
            break;
        case Instrument::Reed:
            p = {{1.0, 1.0, 0}, {2.0, 0.45, 0}, {3.0, 0.4, 0}, {4.0, 0.2, 0}, {5.0, 0.16, 0}, {6.0, 0.07, 0}};
            break;
        case Instrument::Bass: {
            const double s = Scale(hz, 82, 0.3);
            p = {{1.0, 1.0, 0.9 * s}, {2.0, 0.28, 0.45 * s}, {3.0, 0.07, 0.25 * s}};
            break;
        }
        case Instrument::Flute:
            break;  // blown, not made of decaying partials
    }
    return p;
}

// Only the flute, pad and reed draw from rng. The struck and plucked voices leave it untouched, so
// adding one of those does not alter the random details of the notes after it.
void PlayNote(Buffer& out, Instrument instrument, double start, double hz, double length, double velocity, Rng& rng,
              bool wrap) {
    switch (instrument) {
        case Instrument::Flute:
            AddFlute(out, start, hz, length, velocity, rng, wrap);
            return;
        case Instrument::Pad:
        case Instrument::Reed: {
            // Two voices a few cents apart make the held chord breathe instead of standing still.
            const Shape swell{0.7, length, 1.2};
            // One voice is multiplied and the other divided by the same factor, so the pair stays
            // centred on hz. At 440 Hz a factor of 1.0015 gives about 440.66 and 439.34 Hz, a slow
            // beat of 1.3 per second. Each voice takes half the velocity.
            const double detune = 1.0 + rng.Range(0.0012, 0.002);
            AddTone(out, start, hz * detune, PartialsOf(instrument, hz), swell, 0.5 * velocity, wrap);
            AddTone(out, start, hz / detune, PartialsOf(instrument, hz), swell, 0.5 * velocity, wrap);
            return;
        }
        case Instrument::Koto: {
            // A short release: the player's hand damps the string when the note is over.
            AddTone(out, start, hz, PartialsOf(instrument, hz), Shape{0.003, length, 0.12}, velocity, wrap);
            return;
        }
        // Marimba, bell, music box, celesta and bass share this path. A new instrument would land
        // here too, and needs its own case in PartialsOf to have any partials.
        default: {
            const double attack = instrument == Instrument::Marimba ? 0.004 : 0.002;
            AddTone(out, start, hz, PartialsOf(instrument, hz), Shape{attack, length, 0.15}, velocity, wrap);
            return;
        }
    }
}

void PlayDrum(Buffer& out, Drum drum, double start, double velocity, Rng& rng, bool wrap) {
    switch (drum) {
        case Drum::WoodBlock: {
            // Up to 1.5 percent of random pitch either way, about 808 to 832 Hz, keeps repeated
            // knocks from sounding identical.
            const double hz = 820 * rng.Range(0.985, 1.015);
            AddTone(out, start, hz, {{1.0, 1.0, 0.03}, {2.32, 0.35, 0.014}, {3.9, 0.12, 0.008}}, Shape{0.001, 0.2, 0.02},
                    velocity, wrap);
            break;
        }
        case Drum::Shaker:
            AddNoise(out, start, 6000, 6000, 0, 0.025, Shape{0.006, 0.09, 0.02}, velocity, rng, wrap);
            break;
        case Drum::Taiko:
            AddGlide(out, start, 95, 62, 0.12, {1.0, 0.18}, 0.22, Shape{0.004, 0.7, 0.1}, velocity, wrap);
            AddNoise(out, start, 380, 200, 0.8, 0.04, Shape{0.002, 0.12, 0.03}, 0.6 * velocity, rng, wrap);
            break;
        case Drum::Sleigh:
            AddNoise(out, start, 7000, 7000, 0, 0.05, Shape{0.01, 0.16, 0.03}, 0.6 * velocity, rng, wrap);
            // Four bells start 12 ms apart at random pitches, so they are heard as a shake and not
            // a chord. The highest partial, 7600 * 1.41 = 10716 Hz, stays just under half of a
            // 22050 Hz rate.
            for (int i = 0; i < 4; ++i)
                AddTone(out, start + 0.012 * i, rng.Range(5200, 7600), {{1.0, 1.0, 0.05}, {1.41, 0.4, 0.03}},
                        Shape{0.001, 0.2, 0.02}, 0.12 * velocity, wrap);
            break;
    }
}

}  // namespace sounds
