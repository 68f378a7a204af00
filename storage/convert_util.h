// Digests and text encodings: MD5 through libcrypto, web-safe Base64, and a Rijndael text codec through libmcrypt.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class ConvertUtil {
public:
    ConvertUtil() = delete;

    // 32 lowercase hexadecimal digits. The stream is read to its end; a stream that fails
    // before its end throws std::runtime_error, since a digest of part of it would be wrong.
    static std::string MD5(std::istream& stream);
    static std::string MD5(std::string_view text);  // of the text's (UTF-8) bytes
    static std::string MD5Sum(std::string_view text);

    // Base64 with "+" as "-", "/" as "_" and "=" as ",".
    static std::string StringToWebSafeBase64(std::string_view text);
    static std::string Base64ToWebSafeBase64(std::string base64);
    static std::string JsonToBase64(const std::map<std::string, nlohmann::json>& map);

    // Rijndael with a 256-bit block in ECB mode, the text filled out with zero bytes to a
    // whole block, keyed with the 16 bytes of ENC_SALT; Encode gives web-safe Base64 and
    // Decode undoes it (the zero fill stays part of the text). Decode throws
    // std::invalid_argument naming what is wrong with text that is not such a cipher text.
    static std::string Encode(std::string_view text);
    static std::string Decode(std::string_view text);
    // The same under another 16-, 24- or 32-byte key (std::invalid_argument for any other).
    static std::string Encode(std::string_view text, std::string_view key);
    static std::string Decode(std::string_view text, std::string_view key);
};
