// The game's music: calm pentatonic loops composed from a seed and a style, one per family of packs.
#include "tools/sounds/music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <utility>

namespace sounds {

namespace {

// One bar's rhythm in eighths: (first eighth, length in eighths).
using Rhythm = std::vector<std::pair<int, int>>;

// A bar of six eighths takes the three-beat tables and any other length the four-beat ones. Each
// rhythm starts at 0 and fills its bar without gaps, and each closing one ends on a note of at
// least four eighths, which MakePhrase therefore marks as strong. New rows should keep to this.
const std::vector<Rhythm>& Rhythms(int eighthsPerBar, bool closing) {
    static const std::vector<Rhythm> kFourOpen = {
        {{0, 2}, {2, 2}, {4, 3}, {7, 1}}, {{0, 3}, {3, 1}, {4, 4}},         {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
        {{0, 4}, {4, 2}, {6, 2}},         {{0, 1}, {1, 1}, {2, 2}, {4, 4}}, {{0, 2}, {2, 2}, {4, 2}, {6, 2}},
        {{0, 6}, {6, 2}}};
    static const std::vector<Rhythm> kFourClose = {{{0, 2}, {2, 6}}, {{0, 4}, {4, 4}}, {{0, 8}}, {{0, 1}, {1, 1}, {2, 6}}};
    static const std::vector<Rhythm> kThreeOpen = {{{0, 2}, {2, 2}, {4, 2}}, {{0, 3}, {3, 1}, {4, 2}}, {{0, 4}, {4, 2}},
                                                   {{0, 2}, {2, 4}},         {{0, 1}, {1, 1}, {2, 2}, {4, 2}}};
    static const std::vector<Rhythm> kThreeClose = {{{0, 6}}, {{0, 2}, {2, 4}}};
    if (eighthsPerBar == 6) return closing ? kThreeClose : kThreeOpen;
    return closing ? kFourClose : kFourOpen;
}

// A note of a two-bar phrase. `index` counts scale steps from the tonic (so 5 is the tonic an
// octave up in a five-note scale); strong notes are moved onto the bar's chord when placed.
struct PhraseNote {
    int eighth;
    int length;
    int index;
    bool strong;
    bool rest;
};
using Phrase = std::vector<PhraseNote>;

// Renders one loop into its own buffer and is good for one Compose call. Every part draws from the
// same generator, so one more or one fewer draw anywhere changes all the random choices that
// follow it.
class Composer {
public:
    // The scale and the chords must not be empty, since both sizes are used as divisors. An eighth
    // lasts 30 / bpm seconds, about 0.417 at 72 bpm. The buffer starts empty and is then sized by
    // LoopLength, so its length comes from one formula.
    explicit Composer(const Style& style)
        : s_(style),
          rng_(style.seed),
          n_(static_cast<int>(style.scale.size())),
          eighthsPerBar_(style.beatsPerBar * 2),
          eighth_(30.0 / style.bpm),
          out_(kMusicRate, 0) {
        out_.samples.assign(LoopLength(style), 0.0);
    }

    // The melody is laid down for the whole loop first, then the other parts bar by bar in rising
    // order, which Accompaniment relies on to keep its pattern for two bars. The room comes last
    // because its tail has to carry every part across the seam.
    Buffer Compose() {
        Melody();
        for (int bar = 0; bar < s_.bars; ++bar) {
            Accompaniment(bar);
            Pad(bar);
            Bass(bar);
            Drums(bar);
        }
        // Any constant offset is taken out before the reverb, whose feedback lines would build it
        // up many times over.
        const double mean = std::accumulate(out_.samples.begin(), out_.samples.end(), 0.0) /
                            static_cast<double>(out_.Size());
        for (double& x : out_.samples) x -= mean;
        AddRoomLooped(out_, 0.82, 0.45, s_.reverb);
        // A member is not moved implicitly on return; without std::move the whole loop would be
        // copied.
        return std::move(out_);
    }

private:
    // MIDI pitch of a scale index counted from `base`.
    double Pitch(int index, int base) const {
        // Division that rounds down, so steps below the tonic land in the octave beneath. With
        // five notes, index 7 is octave 1, step 2, and index -1 is octave -1, step 4; plain
        // integer division would put -1 in octave 0 with a negative step.
        const int octave = index >= 0 ? index / n_ : -((-index + n_ - 1) / n_);
        const int step = index - octave * n_;
        return base + 12 * octave + s_.scale[static_cast<std::size_t>(step)];
    }

    // Bars past the end of the chord list start it again.
    int ChordRoot(int bar) const { return s_.chords[static_cast<std::size_t>(bar) % s_.chords.size()]; }

    // Chord tone k (0, 1, 2, then the root an octave up) of a bar, as a scale index.
    int ChordTone(int bar, int k) const { return k == 3 ? ChordRoot(bar) + n_ : ChordRoot(bar) + 2 * k; }

    // Compares scale steps regardless of octave. A chord takes every other step, so root 4 in a
    // five-note scale covers 4, 6 and 8, which are steps 4, 1 and 3.
    bool IsChordTone(int bar, int index) const {
        // The remainder of a negative number is negative in C++, so n_ is added and the remainder
        // taken again: -1 becomes 4.
        const int m = ((index % n_) + n_) % n_;
        for (int k = 0; k < 3; ++k)
            if (ChordTone(bar, k) % n_ == m) return true;
        return false;
    }

    // The offsets are tried in this order, so the nearest tone wins and a tie goes downwards.
    // Index 0 over a chord on step 4 becomes -1, below the range MakePhrase keeps to, which Pitch
    // can handle. With no chord tone within two steps the note stays as it is.
    int NearestChordTone(int bar, int index) const {
        for (int d : {0, -1, 1, -2, 2})
            if (IsChordTone(bar, index + d)) return index + d;
        return index;
    }

    // Seconds from the loop's start of an eighth, with swing on the off-beats and a few
    // milliseconds of looseness so the parts do not lock like a sequencer's.
    double Time(int bar, int eighth) {
        // The looseness can put the loop's first notes up to 6 ms before zero; the parts play with
        // wrapping on, so those samples land at the loop's end.
        double t = (bar * eighthsPerBar_ + eighth) * eighth_;
        if (eighth % 2 == 1) t += s_.swing * eighth_;
        return t + rng_.Range(-0.006, 0.006);
    }

    // Composes two bars as a random walk over scale steps, an open rhythm followed by a closing
    // one. The indices stay between the tonic and three steps above its octave, 0 to 8 in a
    // five-note scale, and know nothing of the chords yet; Melody fits them to the bar.
    Phrase MakePhrase() {
        const int lo = 0, hi = n_ + 3;
        int index = n_ / 2 + rng_.Below(n_ / 2 + 2);
        Phrase phrase;
        for (int half = 0; half < 2; ++half) {
            const auto& choices = Rhythms(eighthsPerBar_, half == 1);
            const Rhythm& rhythm = choices[static_cast<std::size_t>(rng_.Below(static_cast<int>(choices.size())))];
            for (std::size_t i = 0; i < rhythm.size(); ++i) {
                const auto [eighth, length] = rhythm[i];
                if (!phrase.empty()) {
                    // Mostly steps, some leaps of a third, the odd wider one: a singable line.
                    const double r = rng_.Uniform();
                    // The thresholds are cumulative: 15% fall two steps, 33% fall one, 4% repeat,
                    // 33% rise one, 10% rise two and 5% leap three, which the next line sends
                    // either way.
                    int step = r < 0.15 ? -2 : r < 0.48 ? -1 : r < 0.52 ? 0 : r < 0.85 ? 1 : r < 0.95 ? 2 : 3;
                    if (step == 3 && rng_.Chance(0.5)) step = -3;
                    // A step that would leave the range is turned round: from index 7, +2 becomes
                    // -2 and gives 5.
                    if (index + step < lo || index + step > hi) step = -step;
                    index += step;
                }
                const bool last = half == 1 && i + 1 == rhythm.size();
                // The first and last notes of a phrase never rest. A rest is still stored with its
                // index, so the line walks on through it and the entries keep their places for
                // Melody to adjust.
                const bool rest = !phrase.empty() && !last && !rng_.Chance(s_.leadDensity);
                // The position is stored from the phrase's start, but the strong mark tests the
                // position within the bar, so the first note of either bar is strong, as is any
                // note of three eighths or more.
                phrase.push_back({half * eighthsPerBar_ + eighth, length, index, eighth == 0 || length >= 3, rest});
            }
        }
        return phrase;
    }

    // Phrases follow the form A B A C, repeated; the loop's last phrase comes home to the
    // tonic so its end leads back into its start.
    void Melody() {
        constexpr std::string_view kForm = "ABAC";
        std::vector<Phrase> motifs(4);
        std::vector<bool> made(4, false);
        const int phrases = s_.bars / 2;
        for (int p = 0; p < phrases; ++p) {
            const auto letter = static_cast<std::size_t>(kForm[static_cast<std::size_t>(p) % kForm.size()] - 'A');
            // A motif is composed the first time its letter comes up and reused afterwards, which
            // is what makes the tune recognisable.
            if (!made[letter]) {
                motifs[letter] = MakePhrase();
                made[letter] = true;
            }
            // A copy, so the changes below do not leak into later returns of the motif.
            Phrase phrase = motifs[letter];
            // The last phrase goes home instead of being varied. The variation needs a fifth
            // phrase that is not the last, so loops of 8 or 10 bars have none and one of 12 bars
            // varies only its fifth.
            if (p + 1 == phrases) {
                PhraseNote& end = phrase.back();
                // Picks the closer of the low tonic and its octave: with five notes, index 3 goes
                // to 5 and index 2 to 0. The note is strong, so the last bar's chord must contain
                // the tonic, or NearestChordTone will move it away again.
                end.index = std::abs(end.index - n_) < end.index ? n_ : 0;
                end.length = 2 * eighthsPerBar_ - end.eighth;
                end.rest = false;
            } else if (p >= 4 && phrase.size() > 2) {
                // A familiar phrase comes back with its ending turned a little.
                phrase[phrase.size() - 2].index += rng_.Chance(0.5) ? 1 : -1;
            }
            for (const PhraseNote& note : phrase) {
                if (note.rest) continue;
                // Turns the position within the phrase into a bar of the loop: in phrase 3, eighth
                // 10 of a four-beat tune is bar 7, eighth 2.
                const int bar = 2 * p + note.eighth / eighthsPerBar_;
                const int index = note.strong ? NearestChordTone(bar, note.index) : note.index;
                const double velocity = (note.strong ? 0.9 : 0.72) * rng_.Range(0.9, 1.05);
                // The flute holds its full length so its notes join up; other leads stop slightly
                // early.
                const double length = note.length * eighth_ * (s_.lead == Instrument::Flute ? 1.0 : 0.95);
                PlayNote(out_, s_.lead, Time(bar, note.eighth % eighthsPerBar_), MidiToHz(Pitch(index, s_.tonic)),
                         length, s_.leadGain * velocity, rng_, true);
            }
        }
    }

    // Plays an octave below the tonic, either as waltz chords or as broken chords.
    void Accompaniment(int bar) {
        const int base = s_.tonic - 12;
        // The bass has the first beat and the root, so the chords start on the second beat and
        // leave the root out.
        if (s_.waltz) {
            for (int beat = 1; beat < s_.beatsPerBar; ++beat)
                for (int k = 1; k < 3; ++k)
                    PlayNote(out_, s_.accompaniment, Time(bar, 2 * beat), MidiToHz(Pitch(ChordTone(bar, k), base)),
                             1.5 * eighth_, s_.accompanimentGain * 0.5 * rng_.Range(0.9, 1.05), rng_, true);
            return;
        }
        // Broken chords; the pattern changes with each phrase, chosen from a few shapes.
        static const std::vector<std::vector<int>> kPatterns = {
            {0, 1, 2, 1, 0, 1, 2, 1}, {0, 2, 1, 2, 0, 2, 1, 2}, {0, -1, 1, 2, -1, 1, 2, -1}, {0, 1, 2, 3, 2, 1, 0, 1}};
        // Drawn on even bars and kept in pattern_ for the odd bar after, so both bars of a phrase
        // share one shape.
        if (bar % 2 == 0) pattern_ = static_cast<std::size_t>(rng_.Below(static_cast<int>(kPatterns.size())));
        const std::vector<int>& shape = kPatterns[pattern_];
        for (int e = 0; e < eighthsPerBar_; ++e) {
            const int k = shape[static_cast<std::size_t>(e) % shape.size()];
            // -1 in a shape is a silence. Every shape starts with 0 and the first eighth skips the
            // density draw, so each bar opens on its chord's root.
            if (k < 0 || (e > 0 && !rng_.Chance(s_.accompanimentDensity))) continue;
            const double velocity = (e % 2 == 0 ? 0.6 : 0.45) * rng_.Range(0.9, 1.05);
            PlayNote(out_, s_.accompaniment, Time(bar, e), MidiToHz(Pitch(ChordTone(bar, k), base)), 3 * eighth_,
                     s_.accompanimentGain * velocity, rng_, true);
        }
    }

    // Starts exactly on the bar rather than through Time, without swing or looseness, so each
    // chord begins just where the length of the one before it ends.
    void Pad(int bar) {
        const double start = bar * eighthsPerBar_ * eighth_;
        for (int k = 0; k < 3; ++k)
            PlayNote(out_, s_.pad, start, MidiToHz(Pitch(ChordTone(bar, k), s_.tonic - 12)), eighthsPerBar_ * eighth_,
                     s_.padGain * 0.5, rng_, true);
    }

    // Two octaves below the tonic, always on the first beat. Four-beat bars outside a waltz add a
    // second note on the third beat 60% of the time, split evenly between the root and the chord's
    // top tone.
    void Bass(int bar) {
        const int base = s_.tonic - 24;
        PlayNote(out_, Instrument::Bass, Time(bar, 0), MidiToHz(Pitch(ChordRoot(bar), base)), 3 * eighth_,
                 s_.bassGain * 0.8, rng_, true);
        if (!s_.waltz && s_.beatsPerBar == 4 && rng_.Chance(0.6)) {
            const int k = rng_.Chance(0.5) ? 2 : 0;
            PlayNote(out_, Instrument::Bass, Time(bar, 4), MidiToHz(Pitch(ChordTone(bar, k), base)), 3 * eighth_,
                     s_.bassGain * 0.6, rng_, true);
        }
    }

    // Steps beyond the bar are skipped without a random draw, so a pattern written for eight
    // eighths also works in a bar of six.
    void Drums(int bar) {
        for (const Beat& b : s_.beats)
            if (b.step < eighthsPerBar_ && rng_.Chance(b.chance))
                PlayDrum(out_, b.drum, Time(bar, b.step), s_.drumGain * b.velocity * rng_.Range(0.85, 1.05), rng_, true);
    }

    // A reference, so the style must outlive the composer.
    const Style& s_;
    Rng rng_;
    int n_;
    int eighthsPerBar_;
    double eighth_;
    Buffer out_;
    std::size_t pattern_ = 0;
};

// The scales are filled in at start-up and copied by the style functions, so those should not be
// called from another file's static initialiser.
const std::vector<int> kMajorPentatonic = {0, 2, 4, 7, 9};
const std::vector<int> kYo = {0, 2, 5, 7, 9};
const std::vector<int> kIn = {0, 1, 5, 7, 8};
const std::vector<int> kHirajoshi = {0, 2, 3, 7, 8};
const std::vector<int> kKumoi = {0, 2, 3, 7, 9};

}  // namespace

// Rounds once, for the whole loop, so no error builds up from bar to bar. 10 bars of 4 beats at 72
// bpm last 33.33 s, which is exactly 735000 samples, or 18375 per beat.
std::size_t LoopLength(const Style& style) {
    return static_cast<std::size_t>(std::lround(style.bars * style.beatsPerBar * 60.0 / style.bpm * kMusicRate));
}

Buffer ComposeLoop(const Style& style) { return Composer(style).Compose(); }

// Fields left unset keep the defaults from Style. The shakers fall on odd eighths only, between
// the beats.
Style LevelsMusic() {
    Style s;
    s.seed = 11;
    s.bpm = 72;
    s.bars = 10;
    s.tonic = 74;
    s.scale = kYo;
    s.chords = {0, 2, 3, 0, 4, 2, 1, 0, 3, 0};
    s.lead = Instrument::Flute;
    s.accompaniment = Instrument::Koto;
    s.leadDensity = 0.8;
    s.beats = {{Drum::Shaker, 1, 0.25, 0.6}, {Drum::Shaker, 3, 0.25, 0.6}, {Drum::Shaker, 5, 0.25, 0.6},
               {Drum::Shaker, 7, 0.25, 0.6}};
    s.reverb = 0.25;
    return s;
}

// Twelve bars are six phrases, A B A C A B, so the loop closes on B brought home to the tonic.
Style DailyMusic() {
    Style s;
    s.seed = 22;
    s.bpm = 90;
    s.bars = 12;
    s.tonic = 77;
    s.scale = kMajorPentatonic;
    s.chords = {0, 3, 4, 2, 0, 3, 1, 0, 4, 3, 1, 0};
    s.lead = Instrument::Celesta;
    s.accompaniment = Instrument::Koto;
    s.leadDensity = 0.85;
    s.beats = {{Drum::WoodBlock, 2, 0.3, 0.9}, {Drum::WoodBlock, 6, 0.3, 0.9}, {Drum::Shaker, 1, 0.2, 0.7},
               {Drum::Shaker, 3, 0.2, 0.7},    {Drum::Shaker, 5, 0.2, 0.7},    {Drum::Shaker, 7, 0.2, 0.7}};
    return s;
}

// Eight bars pass through the form once. The drum on step 0 has a chance of 1.0 and sounds in
// every bar; the one on step 4 sounds in about half of them.
Style HardMusic() {
    Style s;
    s.seed = 33;
    s.bpm = 63;
    s.bars = 8;
    s.tonic = 64;
    s.scale = kIn;
    s.chords = {0, 2, 0, 3, 0, 2, 3, 0};
    s.lead = Instrument::Flute;
    s.accompaniment = Instrument::Koto;
    s.leadDensity = 0.6;
    s.accompanimentDensity = 0.5;
    s.beats = {{Drum::Taiko, 0, 0.7, 1.0}, {Drum::Taiko, 4, 0.4, 0.5}};
    s.reverb = 0.28;
    return s;
}

// The last chord stands on step 3, not on the tonic, but covers steps 3, 0 and 2, so the closing
// tonic still fits it.
Style HalloweenMusic() {
    Style s;
    s.seed = 44;
    s.bpm = 100;
    s.bars = 12;
    s.tonic = 69;
    s.scale = kHirajoshi;
    s.chords = {3, 0, 3, 1, 3, 0, 2, 3, 0, 1, 3, 3};
    s.lead = Instrument::Marimba;
    s.accompaniment = Instrument::Koto;
    s.leadDensity = 0.8;
    s.swing = 0.2;
    s.beats = {{Drum::WoodBlock, 0, 0.3, 0.85}, {Drum::WoodBlock, 3, 0.25, 0.85}, {Drum::WoodBlock, 6, 0.25, 0.85},
               {Drum::Shaker, 2, 0.15, 0.5},    {Drum::Shaker, 7, 0.15, 0.5}};
    return s;
}

// Bells on the beat are nearly certain; those between are half as strong and come half the time.
Style ChristmasMusic() {
    Style s;
    s.seed = 55;
    s.bpm = 105;
    s.bars = 12;
    s.tonic = 79;
    s.scale = kMajorPentatonic;
    s.chords = {0, 3, 4, 3, 0, 2, 1, 3, 0, 4, 1, 0};
    s.lead = Instrument::MusicBox;
    s.accompaniment = Instrument::Koto;
    s.leadDensity = 0.85;
    s.beats = {{Drum::Sleigh, 0, 0.3, 0.95}, {Drum::Sleigh, 2, 0.3, 0.95}, {Drum::Sleigh, 4, 0.3, 0.95},
               {Drum::Sleigh, 6, 0.3, 0.95}, {Drum::Sleigh, 1, 0.15, 0.5},  {Drum::Sleigh, 3, 0.15, 0.5},
               {Drum::Sleigh, 5, 0.15, 0.5}, {Drum::Sleigh, 7, 0.15, 0.5}};
    return s;
}

// Three beats make six eighths, which selects the three-beat rhythms. With no beats listed, Drums
// adds nothing and the pulse comes from the waltz bass and chords.
Style CityEuropeMusic() {
    Style s;
    s.seed = 66;
    s.bpm = 84;
    s.beatsPerBar = 3;
    s.bars = 16;
    s.tonic = 76;
    s.scale = kMajorPentatonic;
    s.chords = {3, 3, 0, 0, 4, 4, 1, 3, 3, 3, 0, 0, 4, 1, 3, 0};
    s.lead = Instrument::MusicBox;
    s.accompaniment = Instrument::Koto;
    s.pad = Instrument::Reed;
    s.padGain = 0.1;
    s.waltz = true;
    return s;
}

// The scale's chords and the tune share five notes, and ten bars make five phrases, so the closing
// phrase is A.
Style CityAsiaMusic() {
    Style s;
    s.seed = 77;
    s.bpm = 75;
    s.bars = 10;
    s.tonic = 69;
    s.scale = kKumoi;
    s.chords = {0, 3, 1, 3, 0, 3, 1, 0, 3, 0};
    s.lead = Instrument::Koto;
    s.accompaniment = Instrument::Marimba;
    s.leadGain = 0.6;
    s.leadDensity = 0.85;
    s.accompanimentDensity = 0.5;
    s.beats = {{Drum::WoodBlock, 0, 0.25, 0.5}, {Drum::WoodBlock, 5, 0.2, 0.5}};
    return s;
}

// At 100 bpm an eighth is 0.3 s, so this swing delays the odd eighths by about 0.1 s. It reaches
// every part placed through Time, drums included, but not the pad.
Style CitySunnyMusic() {
    Style s;
    s.seed = 88;
    s.bpm = 100;
    s.bars = 12;
    s.tonic = 72;
    s.scale = kMajorPentatonic;
    s.chords = {0, 4, 3, 0, 0, 4, 1, 3, 0, 4, 3, 0};
    s.lead = Instrument::Marimba;
    s.accompaniment = Instrument::Koto;
    s.swing = 0.33;
    s.beats = {{Drum::WoodBlock, 3, 0.3, 0.9}, {Drum::WoodBlock, 6, 0.3, 0.9}, {Drum::Shaker, 0, 0.18, 0.8},
               {Drum::Shaker, 1, 0.12, 0.7},    {Drum::Shaker, 2, 0.18, 0.8},    {Drum::Shaker, 3, 0.12, 0.7},
               {Drum::Shaker, 4, 0.18, 0.8},    {Drum::Shaker, 5, 0.12, 0.7},    {Drum::Shaker, 6, 0.18, 0.8},
               {Drum::Shaker, 7, 0.12, 0.7}};
    return s;
}

}  // namespace sounds
