// The game's sound effects, each a short, soft one-shot at 44.1 kHz.
#include "tools/sounds/effects.h"

#include <array>

#include "tools/sounds/instruments.h"

namespace sounds {

namespace {

// Bright, quickly fading chime partials: the family of the coin and the reward sounds.
const std::vector<Partial> kChime = {{1.0, 1.0, 0.3}, {2.0, 0.32, 0.16}, {3.0, 0.1, 0.1}, {4.2, 0.05, 0.06}};
const std::vector<Partial> kPing = {{1.0, 1.0, 0.05}, {2.0, 0.15, 0.025}};

// Tiny high pings scattered after a moment: the sparkle of stars and celebrations. They
// are drawn from a pentatonic set so a sparkle never sounds sour against the chord.
void Sparkle(Buffer& b, double from, double until, int count, double gain, Rng& rng) {
    constexpr std::array<int, 8> kNotes = {96, 98, 100, 103, 105, 108, 110, 112};  // C7 .. E8
    for (int i = 0; i < count; ++i) {
        const double t = from + (until - from) * (i + rng.Range(0.0, 0.7)) / count;
        const double fading = 1.0 - 0.6 * i / count;
        AddTone(b, t, MidiToHz(kNotes[static_cast<std::size_t>(rng.Below(8))]), kPing, Shape{0.001, 0.12, 0.02},
                gain * fading * rng.Range(0.7, 1.0));
    }
}

void Notes(Buffer& b, Instrument instrument, std::initializer_list<std::array<double, 3>> notes, double length,
           double gain, Rng& rng) {
    for (const auto& [time, pitch, velocity] : notes)
        PlayNote(b, instrument, time, MidiToHz(pitch), length, gain * velocity, rng);
}

// Closes a one-shot: a touch of room, then silent edges so it can start and stop anywhere.
Buffer Finish(Buffer b, double room, double wet, double fadeOut) {
    if (wet > 0) AddRoom(b, room, 0.5, wet);
    FadeEdges(b, 0.0005, fadeOut);
    return b;
}

}  // namespace

Buffer BlockTock(int variant) {
    constexpr std::array<double, 4> kPitch = {1.0, 1.05, 0.95, 1.1};
    constexpr std::array<double, 4> kRing = {1.0, 0.9, 1.12, 0.95};
    const auto v = static_cast<std::size_t>(variant % 4);
    Buffer b(kEffectRate, 0.14);
    Rng rng(100 + v);
    const double d = kRing[v];
    // A small hardwood block: a low body mode under three quick, non-harmonic wood modes.
    AddTone(b, 0, 640 * kPitch[v],
            {{0.34, 0.35, 0.04 * d}, {1.0, 1.0, 0.032 * d}, {2.31, 0.42, 0.016 * d}, {3.87, 0.16, 0.009 * d}},
            Shape{0.0008, 0.12, 0.015}, 1.0);
    AddNoise(b, 0, 2800, 1800, 1.2, 0.003, Shape{0.0005, 0.008, 0.003}, 0.35, rng);
    return Finish(b, 0.25, 0.08, 0.012);
}

Buffer ExitSwish() {
    Buffer b(kEffectRate, 0.55);
    Rng rng(200);
    AddNoise(b, 0, 450, 3800, 1.1, 0, Shape{0.2, 0.2, 0.3}, 0.9, rng);
    AddNoise(b, 0.02, 250, 900, 0.7, 0, Shape{0.15, 0.15, 0.25}, 0.4, rng);
    Sparkle(b, 0.26, 0.44, 3, 0.12, rng);
    return Finish(b, 0.4, 0.12, 0.02);
}

Buffer CoinChime() {
    Buffer b(kEffectRate, 0.65);
    AddTone(b, 0, MidiToHz(83), kChime, Shape{0.0015, 0.5, 0.1}, 0.7);      // B5
    AddTone(b, 0.075, MidiToHz(88), kChime, Shape{0.0015, 0.45, 0.1}, 1.0);  // E6, a fourth above
    return Finish(b, 0.35, 0.12, 0.03);
}

Buffer StarSparkle(int star) {
    constexpr std::array<int, 3> kNote = {88, 91, 93};  // E6, G6, A6
    Buffer b(kEffectRate, 0.75);
    Rng rng(300 + star);
    PlayNote(b, Instrument::Celesta, 0, MidiToHz(kNote[static_cast<std::size_t>((star - 1) % 3)]), 0.5, 0.8, rng);
    Sparkle(b, 0.03, 0.42, 7, 0.25, rng);
    return Finish(b, 0.45, 0.14, 0.05);
}

Buffer PerfectFlourish() {
    Buffer b(kEffectRate, 1.4);
    Rng rng(400);
    const int arpeggio[] = {84, 86, 88, 91, 93, 96};  // C6 D6 E6 G6 A6 C7
    for (int i = 0; i < 6; ++i)
        PlayNote(b, Instrument::Celesta, 0.06 * i, MidiToHz(arpeggio[i]), 0.35, 0.55 + 0.05 * i, rng);
    Notes(b, Instrument::Bell, {{0.4, 84, 0.35}, {0.4, 88, 0.3}, {0.41, 91, 0.3}, {0.42, 96, 0.4}}, 0.75, 1.0, rng);
    Sparkle(b, 0.4, 1.0, 10, 0.2, rng);
    return Finish(b, 0.5, 0.18, 0.12);
}

Buffer WheelClick() {
    Buffer b(kEffectRate, 0.04);
    Rng rng(500);
    // A plastic pawl on a peg: a dry snap with a small, very short resonance.
    AddNoise(b, 0, 3200, 2600, 2.5, 0.004, Shape{0.0003, 0.006, 0.004}, 0.7, rng);
    AddTone(b, 0, 1750, {{1.0, 1.0, 0.006}, {2.1, 0.4, 0.003}}, Shape{0.0003, 0.03, 0.005}, 0.5);
    return Finish(b, 0, 0, 0.004);
}

Buffer WheelPrize() {
    Buffer b(kEffectRate, 1.0);
    Rng rng(600);
    Notes(b, Instrument::Marimba, {{0, 79, 0.7}, {0.09, 84, 0.8}}, 0.3, 1.0, rng);  // G5 C6
    Notes(b, Instrument::Bell, {{0.18, 84, 0.45}, {0.18, 88, 0.4}, {0.19, 91, 0.4}}, 0.55, 1.0, rng);
    Sparkle(b, 0.2, 0.7, 5, 0.16, rng);
    return Finish(b, 0.45, 0.15, 0.1);
}

Buffer ClearFanfare() {
    Buffer b(kEffectRate, 1.9);
    Rng rng(700);
    // A run up the pentatonic scale that lands on a warm chord: happy, and over quickly.
    Notes(b, Instrument::Marimba, {{0, 79, 0.7}, {0.09, 81, 0.7}, {0.18, 84, 0.75}, {0.27, 86, 0.8}}, 0.2, 1.0, rng);
    PlayNote(b, Instrument::Marimba, 0.36, MidiToHz(88), 0.45, 0.95, rng);
    Notes(b, Instrument::Koto, {{0.55, 60, 0.5}, {0.57, 67, 0.5}, {0.59, 72, 0.55}, {0.61, 76, 0.6}}, 1.0, 1.0, rng);
    Notes(b, Instrument::Celesta, {{0.55, 84, 0.4}, {0.55, 88, 0.35}, {0.56, 91, 0.35}}, 0.9, 1.0, rng);
    PlayNote(b, Instrument::Bass, 0.55, MidiToHz(48), 1.0, 0.7, rng);
    Sparkle(b, 0.6, 1.3, 8, 0.14, rng);
    return Finish(b, 0.55, 0.2, 0.15);
}

Buffer LevelUpJingle() {
    Buffer b(kEffectRate, 2.3);
    Rng rng(800);
    Notes(b, Instrument::Celesta, {{0, 72, 0.6}, {0.11, 76, 0.65}, {0.22, 79, 0.7}}, 0.2, 1.0, rng);
    PlayNote(b, Instrument::Celesta, 0.33, MidiToHz(84), 0.28, 0.8, rng);
    Notes(b, Instrument::Celesta, {{0.62, 81, 0.65}, {0.73, 84, 0.7}}, 0.2, 1.0, rng);
    PlayNote(b, Instrument::Celesta, 0.84, MidiToHz(88), 0.5, 0.85, rng);
    Notes(b, Instrument::Bell, {{1.0, 72, 0.3}, {1.0, 76, 0.3}, {1.01, 79, 0.3}, {1.02, 84, 0.35}, {1.03, 88, 0.3}},
          1.0, 1.0, rng);
    Notes(b, Instrument::Koto, {{1.0, 48, 0.5}, {1.02, 55, 0.5}, {1.04, 60, 0.5}, {1.06, 64, 0.5}}, 1.1, 1.0, rng);
    Notes(b, Instrument::Bass, {{0, 48, 0.55}, {1.0, 48, 0.7}}, 0.9, 1.0, rng);
    Sparkle(b, 1.05, 1.8, 9, 0.14, rng);
    return Finish(b, 0.55, 0.2, 0.2);
}

Buffer ButtonTap() {
    Buffer b(kEffectRate, 0.08);
    Rng rng(900);
    AddGlide(b, 0, 980, 620, 0.025, {1.0, 0.15}, 0.018, Shape{0.0008, 0.06, 0.015}, 0.9);
    AddNoise(b, 0, 3000, 3000, 1.0, 0.002, Shape{0.0003, 0.004, 0.002}, 0.12, rng);
    return Finish(b, 0, 0, 0.01);
}

Buffer PopupWhoosh(bool opening) {
    Buffer b(kEffectRate, 0.26);
    Rng rng(opening ? 1000 : 1001);
    const double lo = 500, hi = 2600;
    AddNoise(b, 0, opening ? lo : hi, opening ? hi : lo, 1.0, 0, Shape{0.09, 0.05, 0.12}, 0.6, rng);
    AddGlide(b, 0, opening ? 520 : 820, opening ? 880 : 480, 0.14, {1.0}, 0.1, Shape{0.01, 0.12, 0.08}, 0.25);
    return Finish(b, 0.3, 0.08, 0.02);
}

Buffer LockedBonk() {
    Buffer b(kEffectRate, 0.32);
    Rng rng(1100);
    // A dull, sagging knock with a slightly mistuned twin: "no", said kindly.
    AddGlide(b, 0, 196, 150, 0.2, {1.0, 0.35, 0.12}, 0.09, Shape{0.002, 0.22, 0.06}, 0.9);
    AddGlide(b, 0, 196 * 1.06, 150 * 1.06, 0.2, {1.0, 0.2}, 0.07, Shape{0.002, 0.2, 0.06}, 0.35);
    AddNoise(b, 0, 420, 300, 0.9, 0.02, Shape{0.001, 0.04, 0.02}, 0.4, rng);
    return Finish(b, 0.25, 0.06, 0.03);
}

Buffer RewardAppear() {
    Buffer b(kEffectRate, 0.22);
    AddGlide(b, 0, 660, 1320, 0.07, {1.0, 0.2}, 0.06, Shape{0.002, 0.14, 0.05}, 0.7);
    AddTone(b, 0.05, MidiToHz(100), kPing, Shape{0.001, 0.1, 0.02}, 0.15);
    return Finish(b, 0.3, 0.08, 0.02);
}

Buffer RewardCollect() {
    Buffer b(kEffectRate, 0.4);
    const std::vector<Partial> light = {{1.0, 1.0, 0.16}, {2.0, 0.25, 0.08}, {3.0, 0.08, 0.05}};
    AddTone(b, 0, MidiToHz(91), light, Shape{0.0015, 0.3, 0.06}, 0.5);     // G6
    AddTone(b, 0.06, MidiToHz(96), light, Shape{0.0015, 0.28, 0.06}, 0.7);  // C7
    return Finish(b, 0.3, 0.1, 0.03);
}

}  // namespace sounds
