// Fuzz target: the tag check of stored values. The input is a key, a value and a tag split at
// NUL bytes, written straight into the store as a hand edit would: the value reads back only
// when the tag is the one the game computes for it, else the default does; and what the game
// itself writes always reads back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/world.h"
#include "fuzz/fuzz_check.h"
#include "storage/encrypted_prefs.h"

namespace {

std::vector<std::string> Split(const std::string& all, std::size_t parts) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (out.size() + 1 < parts) {
        const std::size_t end = std::min(all.find('\0', start), all.size());
        out.push_back(start <= all.size() ? all.substr(start, end - start) : std::string());
        start = end + 1;
    }
    out.push_back(start <= all.size() ? all.substr(start) : std::string());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = Split(std::string(reinterpret_cast<const char*>(data), size), 3);
    const std::string& key = parts[0];
    const std::string& value = parts[1];
    const std::string& tag = parts[2];
    if (key == "_K7_") return 0;  // the device identifier's own entry, untagged by design

    engine::World world;
    engine::MemoryKeyValueStore store;
    store.SetString("_K7_", "0123456789abcdef0123456789abcdef");
    EncryptedPrefs::SetStore(&store);
    const std::string fallback = "\x01 the default";

    store.SetString(key, value);
    store.SetString(EncryptedPrefs::TagKey(key), tag);
    const bool genuine = tag == EncryptedPrefs::Tag(key, "string", value);
    FUZZ_REQUIRE(EncryptedPrefs::GetString(key, fallback) == (genuine ? value : fallback));
    // The same text as an integer's tag never passes for a string's, nor the other way.
    store.SetInt(key, static_cast<int>(value.size()));
    const bool genuineInt = tag == EncryptedPrefs::Tag(key, "int", std::to_string(value.size()));
    FUZZ_REQUIRE(EncryptedPrefs::GetInt(key, -7) == (genuineInt ? static_cast<int>(value.size()) : -7));
    FUZZ_REQUIRE(!(genuine && genuineInt));

    EncryptedPrefs::SetString(key, value);
    FUZZ_REQUIRE(EncryptedPrefs::GetString(key, fallback) == value);
    EncryptedPrefs::SetStore(nullptr);
    return 0;
}
