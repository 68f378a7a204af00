// Reading packaged files: path checks, file:// addresses, UTF-8 checks.
#include "engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/folders.h"
#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Turns a path relative to the assets folder into file bytes or checked UTF-8 text. LoadAssetText
// calls LoadAsset, which calls AssetLocation, and each passes a local string down for the reason
// of a failure. The outermost loader therefore reports once, through Fail, to the caller's string
// or to the log. The path is checked as text before it is joined to the folder, and the disk is
// touched only after that.
constexpr std::string_view kFileScheme = "file://";

// Returns 0 to 15, or -1 for a character that is not a hex digit, so callers test the sign and not
// for zero: '0' is a valid digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Shared exit of the two loaders. It returns nullopt so that a caller can report and leave in one
// statement; the log is used only when the caller gave no string to fill.
std::optional<std::string> Fail(std::string_view relativePath, const std::string& why, std::string* error) {
    if (error) *error = why;
    else LogError("Resources: cannot load " + std::string(relativePath) + ": " + why);
    return std::nullopt;
}

// The checks of AssetLocation; "" when relativePath is acceptable.
std::string PathProblem(std::string_view relativePath) {
    const std::string shown = "the asset path \"" + std::string(relativePath) + "\"";
    if (relativePath.empty()) return "the asset path is empty";
    // A string_view can carry a NUL in its middle, while file calls that take C strings would stop
    // there and open a shorter name than the one checked.
    if (relativePath.find('\0') != std::string_view::npos) return shown + " holds a NUL byte";
    const fs::path path(relativePath);
    // Joining with operator/ drops the left side when the right side is absolute, so such a path
    // would replace the assets folder. The test for a leading '/' also covers systems where a path
    // without a drive does not count as absolute.
    if (path.is_absolute() || path.has_root_name() || relativePath.front() == '/')
        return shown + " is absolute; it must be relative to the assets folder";
    // Compares whole steps, so "a/../b" is refused while a file called "a..b" passes.
    for (const fs::path& step : path)
        if (step == "..") return shown + " leaves the assets folder";
    return "";
}

}  // namespace

std::string FileUrlPath(std::string_view url) {
    // The min keeps substr from throwing when url is shorter than the scheme; the rest is then
    // empty.
    std::string_view rest = url.substr(std::min(url.size(), kFileScheme.size()));
    // Only the host name goes; its slash stays as the start of the path, so "localhost/a/b"
    // becomes "/a/b".
    if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two hex digits after the '%'. "%20" gives 2 * 16 + 0 = 32, a space; "%2"
        // at the end or "%zz" is copied through unchanged.
        const int high = rest[i] == '%' && i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
        if (low >= 0) {
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

// Returns the offset of the lead byte of a bad sequence, even when the fault lies in a later byte
// of it. Empty text gives npos.
std::size_t FirstInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t min = 0;
        char32_t code = 0;
        // The lead byte's top bits give the length, and min is the smallest code point that needs
        // that length. A stray continuation byte or a lead of 0xF8 and above matches no pattern.
        if ((lead & 0xE0) == 0xC0) length = 2, min = 0x80, code = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0) length = 3, min = 0x800, code = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0) length = 4, min = 0x10000, code = lead & 0x07;
        else return i;
        if (i + length > text.size()) return i;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return i;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // A code below min is an overlong form: C0 80 decodes to 0, which fits in one byte.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += length;
    }
    return std::string_view::npos;
}

std::optional<std::string> AssetLocation(std::string_view relativePath, std::string* error) {
    if (const std::string problem = PathProblem(relativePath); !problem.empty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    const std::string folder = AssetsFolder();
    // An address is joined as plain text, because fs::path could rewrite its separators; one slash
    // is added if the folder lacks it.
    if (folder.find("://") != std::string::npos)
        return folder.ends_with('/') ? folder + std::string(relativePath) : folder + "/" + std::string(relativePath);
    return (fs::path(folder) / relativePath).string();
}

std::optional<std::string> LoadAsset(std::string_view relativePath, std::string* error) {
    std::string problem;
    const std::optional<std::string> location = AssetLocation(relativePath, &problem);
    if (!location) return Fail(relativePath, problem, error);
    fs::path file = *location;
    if (location->find("://") != std::string::npos) {
        // Inside a compressed phone package a file needs the platform's loader; here only
        // plain files behind a file:// address can be reached.
        if (!location->starts_with(kFileScheme))
            return Fail(relativePath, *location + " cannot be read: only file:// locations can be read here", error);
        file = FileUrlPath(*location);
    }
    std::error_code code;
    // The overloads taking an error code return false on failure instead of throwing, so a failed
    // lookup also ends in Fail.
    if (!fs::exists(file, code)) return Fail(relativePath, file.string() + " does not exist", error);
    if (!fs::is_regular_file(file, code)) return Fail(relativePath, file.string() + " is not a file", error);
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !in.is_open()) return Fail(relativePath, file.string() + " cannot be read", error);
    return bytes;
}

std::optional<std::string> LoadAssetText(std::string_view relativePath, std::string* error) {
    std::string problem;
    std::optional<std::string> text = LoadAsset(relativePath, &problem);
    if (!text) return Fail(relativePath, problem, error);
    // The mark's length is kept because offsets found after the erase are 3 too small: a bad byte
    // at 5 in the shortened text is reported at 8, its place in the file.
    const std::size_t mark = text->starts_with("\xEF\xBB\xBF") ? 3 : 0;
    text->erase(0, mark);
    if (const std::size_t bad = FirstInvalidUtf8(*text); bad != std::string::npos)
        return Fail(relativePath, "not UTF-8 text: bad byte at offset " + std::to_string(bad + mark), error);
    return text;
}

}  // namespace engine
