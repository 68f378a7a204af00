// A fresh world over an in-memory store with a known device identifier, and a catcher of logged lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/world.h"
#include "storage/encrypted_prefs.h"

namespace storage_test {

inline constexpr const char* kUdi = "0123456789abcdef0123456789abcdef";

// The store outlives the world, which drops its pointer to it when it goes.
struct StorageWorld {
    engine::MemoryKeyValueStore store;
    engine::World world;

    explicit StorageWorld(const std::string& udi = kUdi) {
        if (!udi.empty()) store.SetString("_K7_", udi);
        EncryptedPrefs::SetStore(&store);
    }
};

// Every engine log line while it lives.
class LogCatcher {
public:
    LogCatcher()
        : previous_(engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); })) {}
    ~LogCatcher() { engine::SetLogSink(previous_); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

}  // namespace storage_test
