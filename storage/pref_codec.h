// Base64 through libcrypto and the text forms of the preference store's arrays, byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The first byte of every encoded array. Readers ignore it; it only says what was written.
enum class ArrayType : std::uint8_t { Float = 0, Int32 = 1, Bool = 2, String = 3 };

namespace PrefCodec {

// The standard alphabet with "+" and "/", filled out with "=".
std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);
// Strict: a length that is a multiple of 4, only the alphabet, at most two "=" and only at
// the end. Anything else (spaces and line breaks included) is nothing.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

// Numbers are little-endian whatever the machine's order.
//   integers: [Int32] then 4 bytes of two's complement per element, as Base64;
//   floats:   [Float] then 4 bytes of IEEE-754 single per element, as Base64;
//   booleans: [Bool], the count as 4 bytes, then element i in bit i mod 8 (least significant
//             first) of byte 5 + i / 8, the unused high bits 0, as Base64;
//   strings:  Base64 of [String] and one byte per element holding its length in UTF-16
//             code units, then "|", then the elements joined with no separator.
std::string EncodeIntArray(std::span<const int> values);
std::string EncodeFloatArray(std::span<const float> values);
std::string EncodeBoolArray(const std::vector<bool>& values);
// Nothing when an element is longer than 255 UTF-16 code units (its length has no byte),
// or is not UTF-8.
std::optional<std::string> EncodeStringArray(std::span<const std::string> values);

// Nothing for text that does not hold the form (the caller reports it).
std::optional<std::vector<int>> DecodeIntArray(std::string_view text);
std::optional<std::vector<float>> DecodeFloatArray(std::string_view text);
std::optional<std::vector<bool>> DecodeBoolArray(std::string_view text);
std::optional<std::vector<std::string>> DecodeStringArray(std::string_view text);

}  // namespace PrefCodec
