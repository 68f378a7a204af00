// Packaged files read by their path inside the assets folder, as bytes or as UTF-8 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where a packaged file lies: the assets folder joined with relativePath ("sounds/SFX_Move.wav").
// The path must stay inside the folder: an absolute path, a ".." step, an empty path or a
// NUL byte is refused with an error naming it, so content that names files cannot reach
// other files of the machine. On refusal *error says why and the result is empty.
std::optional<std::string> AssetLocation(std::string_view relativePath, std::string* error = nullptr);

// The whole file. The assets folder may be a plain folder or a file:// address; other
// addresses (a phone package) cannot be read on this desktop and are an error. On failure
// the result is empty and *error, or the error log when error is null, says what is wrong.
std::optional<std::string> LoadAsset(std::string_view relativePath, std::string* error = nullptr);

// As LoadAsset, for text: a leading UTF-8 byte order mark is dropped, and bytes that are not
// UTF-8 are an error naming the offset of the first bad byte.
std::optional<std::string> LoadAssetText(std::string_view relativePath, std::string* error = nullptr);

// The local path of a file:// address (file:///a/b and file://localhost/a/b both name /a/b;
// percent escapes such as %20 are decoded). url must start with "file://".
std::string FileUrlPath(std::string_view url);

// The offset of the first byte that does not belong to well-formed UTF-8, or npos. Overlong
// forms, surrogates and code points past U+10FFFF are not well formed.
std::size_t FirstInvalidUtf8(std::string_view text);

}  // namespace engine
