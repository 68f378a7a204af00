// Dates as stored text: fixed patterns under the invariant culture and the short date of a locale, through ICU.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/locid.h>

// Dates are instants (system_clock) shown in the device's time zone (ICU's default zone);
// a text naming a date the clock cannot hold (before 1678 or after 2261) reads as nothing.
// Patterns are written as the stored forms name them: MM month, dd day, yyyy year, hh
// 12-hour and HH 24-hour hour, mm minutes, ss seconds, tt the "AM"/"PM" designator.
namespace DateFormats {

using WallTime = std::chrono::system_clock::time_point;

// The invariant culture: English digits and designators, the Gregorian calendar.
const icu::Locale& InvariantLocale();

// Whole seconds; what lies below a second is dropped.
std::string FormatInvariant(WallTime time, std::string_view pattern);
// The whole text must hold the pattern; nothing otherwise.
std::optional<WallTime> ParseInvariant(std::string_view text, std::string_view pattern);

// The locale's short date, but with the full year where the locale's pattern has two digits
// ("1/5/2025", not "1/5/25"), so that a stored date never depends on a century guess.
std::string FormatShortDate(WallTime time, const icu::Locale& locale = icu::Locale::getDefault());
// Midnight of the date in the device's time zone.
std::optional<WallTime> ParseShortDate(std::string_view text, const icu::Locale& locale = icu::Locale::getDefault());

// A stored date that may have been written under another locale: the locale's short date,
// then the invariant forms "MM/dd/yyyy" (or unpadded, "M/d/yyyy"), "MM/dd/yyyy HH:mm:ss" and
// "MM/dd/yyyy hh:mm:ss tt";
// nothing when none holds, and the caller falls back to its default.
std::optional<WallTime> ParseDate(std::string_view text, const icu::Locale& locale = icu::Locale::getDefault());

// The calendar year and the day of the year (1 to 366) in the device's time zone.
int Year(WallTime time);
int DayOfYear(WallTime time);

}  // namespace DateFormats
