// 16-bit PCM mono WAV files: quantising a signal and writing it in the canonical 44-byte layout.
#include "tools/sounds/wav.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<std::int16_t> Quantise(const Buffer& signal) {
    std::vector<std::int16_t> out;
    out.reserve(signal.Size());
    for (double x : signal.samples)
        out.push_back(static_cast<std::int16_t>(std::clamp(std::lround(x * 32767.0), -32767l, 32767l)));
    return out;
}

std::string WavBytes(const std::vector<std::int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);                                  // size of the fmt chunk
    Put(out, 1, 2);                                   // PCM
    Put(out, 1, 2);                                   // one channel
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate * 2), 4);  // bytes per second
    Put(out, 2, 2);                                   // bytes per frame
    Put(out, 16, 2);                                  // bits per sample
    out += "data";
    Put(out, dataBytes, 4);
    for (std::int16_t s : samples) Put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace sounds
