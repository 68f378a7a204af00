// Integer draws that re-seed the engine's generator from the clock, and weighted choices over them.
#pragma once

#include <vector>

namespace Marlo {

class MathUtil {
public:
    MathUtil() = delete;

    // Re-seeds the engine's generator with the millisecond part of the local clock time,
    // then draws an integer in [min, max) (min when max <= min). Draws over one range
    // within one millisecond therefore agree, and every call also changes what the next
    // unseeded draw of the generator gives.
    static int GetRandom(int min, int max);

    // Weighted choice: valueOffset + i with weight randomRates[i] (a weight below zero
    // counts as zero), drawn with GetRandom. Throws std::out_of_range when the weights add
    // up to nothing, as there is no value to answer.
    static int GetRandom(const std::vector<int>& randomRates, int valueOffset);
};

}  // namespace Marlo
