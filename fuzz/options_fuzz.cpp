// Fuzz target: any command line of makijam (arguments split at NUL bytes) is either taken,
// with every setting in its range, or refused with an OptionError; and any text as a --date
// is either refused or read as the instant its fields say, which reads back the same.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/localization.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace std::chrono;

// The date as ParseIsoDate writes it back: every field, in UTC.
std::string IsoUtc(system_clock::time_point t) {
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{duration_cast<seconds>(t - day)};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text;
}

void CheckDate(const std::string& text) {
    const std::optional<system_clock::time_point> date = ParseIsoDate(text);
    if (!date) return;
    // Without its offset the text names a UTC instant that the offset moves by under a day.
    std::string fields = text.substr(0, 10);
    if (text.size() > 10 && (text[10] == 'T' || text[10] == ' ')) fields += "T" + text.substr(11, 5);
    if (text.size() > 16 && text[16] == ':') fields += text.substr(16, 3);
    const std::optional<system_clock::time_point> utc = ParseIsoDate(fields);
    FUZZ_REQUIRE(utc && *utc - *date < hours(24) && *date - *utc < hours(24));
    // Every field is a plain number in its range: the instant writes back to the same fields.
    if (text.size() == 20 && text.back() == 'Z') FUZZ_REQUIRE(IsoUtc(*date) == text.substr(0, 10) + "T" + text.substr(11));
    const int y = static_cast<int>(year_month_day{floor<days>(*date)}.year());
    if (y >= 1 && y <= 9998) FUZZ_REQUIRE(ParseIsoDate(IsoUtc(*date)) == date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    CheckDate(all);
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t end = std::min(all.find('\0', start), all.size());
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    Options o;
    try {
        o = ParseOptions(args);
    } catch (const OptionError& e) {
        FUZZ_REQUIRE(*e.what() != '\0');
        return 0;
    }
    FUZZ_REQUIRE(o.headless == !o.script.empty());
    FUZZ_REQUIRE(!o.language || engine::Localization::IsKnownLanguage(*o.language));
    FUZZ_REQUIRE(!o.ntpHost || (!o.ntpHost->empty() && o.ntpPort >= 1));
    FUZZ_REQUIRE(!o.playPack || o.playStage >= 1);
    return 0;
}
