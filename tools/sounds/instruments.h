// The synthesiser's instruments: soft plucked, struck and blown voices shared by the effects and the music.
#pragma once

#include <vector>

#include "tools/sounds/synth.h"

namespace sounds {

enum class Instrument {
    Koto,      // plucked silk string: bright start, partials fading from the top down
    Marimba,   // soft mallet on wood: a round fundamental and two quick overtones
    Bell,      // small temple or sleigh bell: inharmonic partials, long ring
    MusicBox,  // steel tines: pure tone with a glassy tick
    Celesta,   // hammered plates: a soft, even, sweet bell
    Flute,     // breathy bamboo flute with a late vibrato
    Pad,       // held chord tones, no decay, slow swell
    Reed,      // held chord tones with a reedy, accordion-like spectrum
    Bass,      // plucked low string, mostly fundamental
};

// The partials of a struck or plucked instrument at a given pitch; decays shorten as the
// pitch rises, as real strings and bars do.
std::vector<Partial> PartialsOf(Instrument instrument, double hz);

// Plays one note: `length` is how long it is held (struck voices ring for up to that long
// before their release), velocity 0..1. `wrap` lets a loop's notes ring over its end.
void PlayNote(Buffer& out, Instrument instrument, double start, double hz, double length, double velocity, Rng& rng,
              bool wrap = false);

enum class Drum {
    WoodBlock,  // dry high knock
    Shaker,     // a puff of high noise
    Taiko,      // distant, soft low drum
    Sleigh,     // a shake of tiny bells
};

void PlayDrum(Buffer& out, Drum drum, double start, double velocity, Rng& rng, bool wrap = false);

}  // namespace sounds
