// Fuzz target: any bytes as the preference file must open (moved aside when damaged) without a
// crash, and the store must then take writes and read them back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("prefs-fuzz-" + std::to_string(getpid()));
    static const bool quiet = [] {
        engine::SetLogSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "prefs.db";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::unique_ptr<engine::KeyValueStore> store = engine::OpenKeyValueStore(file);
    FUZZ_REQUIRE(store);  // a damaged file is moved aside, never refused
    (void)store->GetInt("Coin");
    (void)store->GetString("0_1");
    FUZZ_REQUIRE(store->SetInt("Coin", 42) && store->GetInt("Coin") == 42);
    return 0;
}
