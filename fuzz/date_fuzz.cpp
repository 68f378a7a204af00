// Fuzz target: any text as a stored date. A date that is read under a fixed pattern writes
// back under it to a text that reads as the same instant, and one that the stored-date reader
// takes (in any of a few locales) reads back the same from its invariant form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/timezone.h>

#include "fuzz/fuzz_check.h"
#include "storage/date_formats.h"

namespace {

constexpr std::string_view kPatterns[] = {"MM/dd/yyyy", "M/d/yyyy", "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy hh:mm:ss tt"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with a daylight-saving change, the same on every machine.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Paris"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view pattern = kPatterns[data[0] % std::size(kPatterns)];
    if (const auto date = DateFormats::ParseInvariant(text, pattern)) {
        const std::string written = DateFormats::FormatInvariant(*date, pattern);
        FUZZ_REQUIRE(!written.empty() && DateFormats::ParseInvariant(written, pattern) == date);
    }
    static const icu::Locale locales[] = {icu::Locale("en_US"), icu::Locale("ko_KR"), icu::Locale("de_DE")};
    const icu::Locale& locale = locales[(data[0] / 4) % std::size(locales)];
    if (const auto date = DateFormats::ParseDate(text, locale)) {
        const std::string written = DateFormats::FormatInvariant(*date, "MM/dd/yyyy HH:mm:ss");
        FUZZ_REQUIRE(DateFormats::ParseDate(written, locale) == date);
        FUZZ_REQUIRE(DateFormats::DayOfYear(*date) >= 1 && DateFormats::DayOfYear(*date) <= 366);
    }
    return 0;
}
