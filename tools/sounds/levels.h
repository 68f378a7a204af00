// Levels of a sound: setting its loudness so effects and music sit together, and measuring what was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sounds/synth.h"

namespace sounds {

// What the ear cannot check here, measured instead; levels are fractions of full scale.
struct Levels {
    double peak = 0;
    double rms = 0;
    double loudness = 0;   // a loop's RMS; for an effect the loudest 50 ms, which is what is heard
    double dc = 0;         // mean sample value
    double edge = 0;       // the larger of the first and last sample
    // Loops: the jump from the last sample back to the first, and the bend there (second
    // difference), each against the largest of its kind within 2048 samples of the seam. A
    // cut note shows in the bend even where bright music hides it in the jump.
    double seamStep = 0;
    double seamLimit = 0;
    double seamBend = 0;
    double bendLimit = 0;
};

Levels Measure(const std::vector<double>& samples, int rate, bool loop);
Levels Measure(const std::vector<std::int16_t>& samples, int rate, bool loop);

// Scales a sound to a loudness in dBFS, unless that would push its peak above `ceilingDb`,
// in which case the peak decides.
void SetLoudness(Buffer& sound, bool loop, double targetDb, double ceilingDb);

double ToDb(double level);

// Why a written sound is not fit to ship (clipping, offset, a click at an edge or the seam),
// or empty when it is.
std::string Faults(const Levels& levels, bool loop, double ceilingDb);

}  // namespace sounds
