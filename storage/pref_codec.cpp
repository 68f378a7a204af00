// Base64 through libcrypto and the array forms; ICU counts and cuts the strings in UTF-16 code units.
#include "storage/pref_codec.h"

#include <openssl/evp.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <bit>
#include <cstring>

namespace PrefCodec {
namespace {

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

void PutUint32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t GetUint32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return v;
}

// The 4-byte elements after the type byte; nothing unless they fill it exactly.
std::optional<std::vector<std::uint32_t>> Words(std::string_view text) {
    std::optional<std::vector<std::uint8_t>> bytes = Base64Decode(text);
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) return std::nullopt;
    std::vector<std::uint32_t> words;
    for (std::size_t at = 1; at < bytes->size(); at += 4) words.push_back(GetUint32(*bytes, at));
    return words;
}

// UTF-8 to UTF-16 that refuses ill-formed input rather than substituting.
std::optional<icu::UnicodeString> StrictUtf16(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (!bytes.empty()) {
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
        out.resize(static_cast<std::size_t>(n));
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    // EVP_DecodeBlock skips surrounding white space and keeps the fill's zero bytes, so the
    // form is checked here and the fill cut off after.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t fill = 0;
    while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == '=') ++fill;
    for (std::size_t i = 0; i + fill < text.size(); ++i)
        if (!IsBase64Letter(text[i])) return std::nullopt;
    std::vector<std::uint8_t> out(3 * (text.size() / 4));
    if (text.empty()) return out;
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) < fill) return std::nullopt;
    out.resize(static_cast<std::size_t>(n) - fill);
    return out;
}

std::string EncodeIntArray(std::span<const int> values) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(ArrayType::Int32)};
    for (const int v : values) PutUint32(bytes, static_cast<std::uint32_t>(v));
    return Base64Encode(bytes);
}

std::string EncodeFloatArray(std::span<const float> values) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(ArrayType::Float)};
    for (const float v : values) PutUint32(bytes, std::bit_cast<std::uint32_t>(v));
    return Base64Encode(bytes);
}

std::string EncodeBoolArray(const std::vector<bool>& values) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(ArrayType::Bool)};
    PutUint32(bytes, static_cast<std::uint32_t>(values.size()));
    bytes.resize(5 + (values.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i]) bytes[5 + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    return Base64Encode(bytes);
}

std::optional<std::string> EncodeStringArray(std::span<const std::string> values) {
    std::vector<std::uint8_t> header{static_cast<std::uint8_t>(ArrayType::String)};
    std::string tail;
    for (const std::string& v : values) {
        std::optional<icu::UnicodeString> units = StrictUtf16(v);
        if (!units || units->length() > 255) return std::nullopt;
        header.push_back(static_cast<std::uint8_t>(units->length()));
        tail += v;
    }
    return Base64Encode(header) + "|" + tail;
}

std::optional<std::vector<int>> DecodeIntArray(std::string_view text) {
    std::optional<std::vector<std::uint32_t>> words = Words(text);
    if (!words) return std::nullopt;
    std::vector<int> out;
    for (const std::uint32_t w : *words) out.push_back(static_cast<int>(w));
    return out;
}

std::optional<std::vector<float>> DecodeFloatArray(std::string_view text) {
    std::optional<std::vector<std::uint32_t>> words = Words(text);
    if (!words) return std::nullopt;
    std::vector<float> out;
    for (const std::uint32_t w : *words) out.push_back(std::bit_cast<float>(w));
    return out;
}

std::optional<std::vector<bool>> DecodeBoolArray(std::string_view text) {
    std::optional<std::vector<std::uint8_t>> bytes = Base64Decode(text);
    if (!bytes || bytes->size() <= 4) return std::nullopt;
    // A count below 0 or beyond the bits that follow is damage, not a shorter array.
    const std::int64_t count = static_cast<std::int32_t>(GetUint32(*bytes, 1));
    const std::int64_t bits = 8 * (static_cast<std::int64_t>(bytes->size()) - 5);
    if (count < 0 || count > bits) return std::nullopt;
    std::vector<bool> out(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = ((*bytes)[5 + i / 8] >> (i % 8)) & 1u;
    return out;
}

std::optional<std::vector<std::string>> DecodeStringArray(std::string_view text) {
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos || bar < 4) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> header = Base64Decode(text.substr(0, bar));
    if (!header || header->empty()) return std::nullopt;
    const std::string_view rest = text.substr(bar + 1);
    const icu::UnicodeString tail =
        icu::UnicodeString::fromUTF8(icu::StringPiece(rest.data(), static_cast<int32_t>(rest.size())));
    std::vector<std::string> out;
    int32_t at = 0;
    for (std::size_t i = 1; i < header->size(); ++i) {
        const int32_t length = (*header)[i];
        if (at + length > tail.length()) return std::nullopt;
        std::string element;
        tail.tempSubString(at, length).toUTF8String(element);
        out.push_back(std::move(element));
        at += length;
    }
    return out;
}

}  // namespace PrefCodec
