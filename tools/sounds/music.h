// The game's music: calm pentatonic loops composed from a seed and a style, one per family of packs.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/sounds/instruments.h"
#include "tools/sounds/synth.h"

namespace sounds {

constexpr int kMusicRate = 22050;

struct Beat {
    Drum drum;
    int step;          // eighth of the bar it falls on
    double velocity;
    double chance;     // how often it is played, so the pattern does not tick like a clock
};

// Everything a loop's composer needs; each family of packs has one. The tempo should give a
// whole number of samples per beat at 22.05 kHz, so the bars tile the loop exactly.
struct Style {
    std::uint64_t seed = 1;
    double bpm = 72;
    int beatsPerBar = 4;
    int bars = 8;                 // a multiple of 2: the tune is built of two-bar phrases
    int tonic = 74;               // MIDI note the tune centres on; accompaniment sits an octave lower
    std::vector<int> scale;       // semitones above the tonic, ascending from 0, within one octave
    std::vector<int> chords;      // per bar, the scale step its chord is stacked on (repeated as needed)
    Instrument lead = Instrument::Flute;
    Instrument accompaniment = Instrument::Koto;
    Instrument pad = Instrument::Pad;
    double leadDensity = 0.8;     // share of the rhythm's notes the lead plays
    double accompanimentDensity = 0.7;
    double swing = 0;             // delay of every off-beat eighth, as a share of an eighth
    bool waltz = false;           // bass on the first beat, chords on the others, instead of arpeggios
    std::vector<Beat> beats;
    double leadGain = 0.55, accompanimentGain = 0.3, padGain = 0.16, bassGain = 0.4, drumGain = 0.22;
    double reverb = 0.22;         // wet share of the room
};

// The loop, exactly bars x beats long; notes and the room's tail that run past the end are
// folded onto the start, so it repeats without a seam.
Buffer ComposeLoop(const Style& style);

// The loops' length in samples, fixed by the style alone.
std::size_t LoopLength(const Style& style);

Style LevelsMusic();        // the five levels: unhurried flute over koto
Style DailyMusic();         // the daily puzzles: bright celesta, light steps
Style HardMusic();          // the hard packs: low, slow, a distant drum
Style HalloweenMusic();     // playful and a little eerie: marimba and bell in a minor-flavoured mode
Style ChristmasMusic();     // music box and sleigh bells
Style CityEuropeMusic();    // a gentle music-box waltz with a reed pad
Style CityAsiaMusic();      // koto melody, flute answers, in a classic Japanese mode
Style CitySunnyMusic();     // marimba with a light swing

}  // namespace sounds
