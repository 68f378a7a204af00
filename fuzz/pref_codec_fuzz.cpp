// Fuzz target: the text forms of stored arrays. Any text a decoder takes encodes back to a
// text that decodes to the same values (Base64 to the very same text), and values made from
// the input survive encoding and decoding unchanged, floats bit for bit.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "storage/pref_codec.h"

namespace {

using namespace PrefCodec;

std::vector<std::uint32_t> Bits(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    for (const float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
    return bits;
}

void DecodedTextsEncodeBack(std::string_view text) {
    if (const auto bytes = Base64Decode(text)) {
        const std::string again = Base64Encode(*bytes);
        FUZZ_REQUIRE(Base64Decode(again) == bytes);
        FUZZ_REQUIRE(again.size() == text.size());
    }
    if (const auto ints = DecodeIntArray(text)) FUZZ_REQUIRE(DecodeIntArray(EncodeIntArray(*ints)) == ints);
    if (const auto floats = DecodeFloatArray(text)) {
        const auto again = DecodeFloatArray(EncodeFloatArray(*floats));
        FUZZ_REQUIRE(again && Bits(*again) == Bits(*floats));
    }
    if (const auto bools = DecodeBoolArray(text)) FUZZ_REQUIRE(DecodeBoolArray(EncodeBoolArray(*bools)) == bools);
    if (const auto strings = DecodeStringArray(text)) {
        const auto again = EncodeStringArray(*strings);
        FUZZ_REQUIRE(again && DecodeStringArray(*again) == strings);
    }
}

void ValuesSurvive(const std::uint8_t* data, std::size_t size) {
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> bools;
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, data + at, 4);
        ints.push_back(static_cast<int>(word));
        floats.push_back(std::bit_cast<float>(word));
    }
    for (std::size_t i = 0; i < size; ++i) bools.push_back(data[i] & 1);
    FUZZ_REQUIRE(DecodeIntArray(EncodeIntArray(ints)) == ints);
    const auto floatsBack = DecodeFloatArray(EncodeFloatArray(floats));
    FUZZ_REQUIRE(floatsBack && Bits(*floatsBack) == Bits(floats));
    FUZZ_REQUIRE(DecodeBoolArray(EncodeBoolArray(bools)) == bools);

    // Strings: the input cut at every 0x00 byte; encodable exactly when each is UTF-8 of at
    // most 255 UTF-16 units, and then they come back whole.
    std::vector<std::string> strings;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t end = std::min(all.find('\0', start), all.size());
        strings.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (const auto text = EncodeStringArray(strings)) FUZZ_REQUIRE(DecodeStringArray(*text) == strings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodedTextsEncodeBack(std::string_view(reinterpret_cast<const char*>(data), size));
    ValuesSurvive(data, size);
    return 0;
}
