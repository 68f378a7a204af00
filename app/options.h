// The command line of makijam: the window or a headless script, and the settings both share.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::string script;                   // with --headless
    std::optional<std::string> dataDir;   // the writable data folder
    std::optional<std::string> assetsDir; // the packaged assets
    std::optional<std::string> language;  // the interface language, e.g. "ko"
    std::uint64_t seed = 1;               // the engine's random generator
    std::optional<std::chrono::system_clock::time_point> date;  // where the device clock starts
    bool noNetwork = false;
    // --ntp HOST[:PORT]: the one time server to ask. Headless runs ask none without it.
    std::optional<std::string> ntpHost;
    std::uint16_t ntpPort = 123;
    // --play PACK STAGE: the game screen at that stage of that pack (a ModeType name).
    std::optional<int> playPack;
    int playStage = 0;
    // --trace: the window writes a JSON line on standard output each time what it shows has
    // settled (see WindowTrace), for tests that drive the window from outside.
    bool trace = false;
    bool help = false;
};

// A command line that cannot run: the message says which option and why.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws OptionError.
Options ParseOptions(const std::vector<std::string>& args);

// "2026-12-23", "2026-12-23T08:30", "2026-12-23T08:30:15" or with a "Z" or "+hh:mm" offset;
// without an offset the time is UTC. Empty when the text is not such a date, or is before
// 1970 or after 2199.
std::optional<std::chrono::system_clock::time_point> ParseIsoDate(const std::string& text);

extern const char* const kUsage;
