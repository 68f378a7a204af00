// MD5 and Base64 through libcrypto, the block cipher through libmcrypt's "rijndael-256".
#include "storage/convert_util.h"

#include <mcrypt.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "storage/constants.h"
#include "storage/pref_codec.h"

namespace {

constexpr std::size_t kBlockBytes = 32;

struct DigestDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

Digest StartMd5() {
    Digest digest(EVP_MD_CTX_new());
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("ConvertUtil: the MD5 digest is not available from libcrypto");
    return digest;
}

std::string FinishMd5(EVP_MD_CTX* digest) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> bytes{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(digest, bytes.data(), &length) != 1 || length != 16)
        throw std::runtime_error("ConvertUtil: the MD5 digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0xF];
    }
    return out;
}

std::string WebSafe(std::string base64) {
    for (char& c : base64) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
        else if (c == '=') c = ',';
    }
    return base64;
}

std::string FromWebSafe(std::string_view text) {
    std::string base64(text);
    for (char& c : base64) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
        else if (c == ',') c = '=';
    }
    return base64;
}

// One libmcrypt module for one call: the library's own state is per module.
class Rijndael256 {
public:
    explicit Rijndael256(std::string_view key) {
        if (key.size() != 16 && key.size() != 24 && key.size() != 32)
            throw std::invalid_argument("ConvertUtil: a Rijndael key is 16, 24 or 32 bytes, not " +
                                        std::to_string(key.size()));
        module_ = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("ecb"), nullptr);
        if (module_ == MCRYPT_FAILED) throw std::runtime_error("ConvertUtil: libmcrypt has no rijndael-256 in ECB mode");
        std::string copy(key);
        if (mcrypt_generic_init(module_, copy.data(), static_cast<int>(copy.size()), nullptr) < 0) {
            mcrypt_module_close(module_);
            throw std::runtime_error("ConvertUtil: libmcrypt refused the key");
        }
    }
    ~Rijndael256() {
        mcrypt_generic_deinit(module_);
        mcrypt_module_close(module_);
    }
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    void Encipher(std::string& blocks) {
        if (!blocks.empty() && mcrypt_generic(module_, blocks.data(), static_cast<int>(blocks.size())) != 0)
            throw std::runtime_error("ConvertUtil: enciphering failed");
    }
    void Decipher(std::string& blocks) {
        if (!blocks.empty() && mdecrypt_generic(module_, blocks.data(), static_cast<int>(blocks.size())) != 0)
            throw std::runtime_error("ConvertUtil: deciphering failed");
    }

private:
    MCRYPT module_;
};

}  // namespace

std::string ConvertUtil::MD5(std::istream& stream) {
    Digest digest = StartMd5();
    std::array<char, 8192> chunk{};
    while (stream) {
        stream.read(chunk.data(), chunk.size());
        EVP_DigestUpdate(digest.get(), chunk.data(), static_cast<std::size_t>(stream.gcount()));
    }
    if (stream.bad() || !stream.eof()) throw std::runtime_error("ConvertUtil: the stream failed before its end");
    return FinishMd5(digest.get());
}

std::string ConvertUtil::MD5(std::string_view text) {
    Digest digest = StartMd5();
    EVP_DigestUpdate(digest.get(), text.data(), text.size());
    return FinishMd5(digest.get());
}

std::string ConvertUtil::MD5Sum(std::string_view text) { return MD5(text); }

std::string ConvertUtil::StringToWebSafeBase64(std::string_view text) { return WebSafe(PrefCodec::Base64Encode(text)); }

std::string ConvertUtil::Base64ToWebSafeBase64(std::string base64) { return WebSafe(std::move(base64)); }

std::string ConvertUtil::JsonToBase64(const std::map<std::string, nlohmann::json>& map) {
    return StringToWebSafeBase64(nlohmann::json(map).dump());
}

std::string ConvertUtil::Encode(std::string_view text) { return Encode(text, Marlo::Constants::ENC_SALT); }

std::string ConvertUtil::Decode(std::string_view text) { return Decode(text, Marlo::Constants::ENC_SALT); }

std::string ConvertUtil::Encode(std::string_view text, std::string_view key) {
    Rijndael256 cipher(key);
    std::string blocks(text);
    blocks.resize((blocks.size() + kBlockBytes - 1) / kBlockBytes * kBlockBytes, '\0');
    cipher.Encipher(blocks);
    return StringToWebSafeBase64(blocks);
}

std::string ConvertUtil::Decode(std::string_view text, std::string_view key) {
    Rijndael256 cipher(key);
    std::optional<std::vector<std::uint8_t>> bytes = PrefCodec::Base64Decode(FromWebSafe(text));
    if (!bytes) throw std::invalid_argument("ConvertUtil::Decode: the text is not web-safe Base64");
    if (bytes->size() % kBlockBytes != 0)
        throw std::invalid_argument("ConvertUtil::Decode: " + std::to_string(bytes->size()) +
                                    " bytes are not whole 32-byte blocks");
    std::string blocks(bytes->begin(), bytes->end());
    cipher.Decipher(blocks);
    return blocks;
}
