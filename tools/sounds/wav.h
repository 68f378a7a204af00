// 16-bit PCM mono WAV files: quantising a signal and writing it in the canonical 44-byte layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sounds/synth.h"

namespace sounds {

// Rounds to the nearest 16-bit step; values beyond full scale are clamped (the level pass
// leaves headroom, so that only guards against a mistake).
std::vector<std::int16_t> Quantise(const Buffer& signal);

// The complete file: RIFF header, "fmt " chunk (PCM, one channel, `rate`, 16 bits) and data.
std::string WavBytes(const std::vector<std::int16_t>& samples, int rate);

}  // namespace sounds
