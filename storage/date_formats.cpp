// ICU date formats: strict parsing of whole texts, the invariant culture as en_US_POSIX.
#include "storage/date_formats.h"

#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

#include <cstdint>
#include <memory>

namespace DateFormats {
namespace {

UDate ToUDate(WallTime time) {
    return static_cast<UDate>(std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

// Nothing for a date the clock cannot hold (it counts nanoseconds: the years 1678 to 2261).
std::optional<WallTime> FromUDate(UDate date) {
    constexpr double kLimit = static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(WallTime::duration::max()).count());
    if (!(date > -kLimit && date < kLimit)) return std::nullopt;
    return WallTime(std::chrono::duration_cast<WallTime::duration>(
        std::chrono::milliseconds(static_cast<std::int64_t>(date))));
}

icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Our patterns differ from ICU's only in the designator.
icu::UnicodeString IcuPattern(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "tt") == 0) {
            out += 'a';
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return Unicode(out);
}

// Two-digit years ("yy", outside quoted text) become the full year.
icu::UnicodeString WidenYear(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length();) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u'y') {
            int32_t run = 0;
            while (i + run < pattern.length() && pattern.charAt(i + run) == u'y') ++run;
            out.append(run == 2 ? icu::UnicodeString(u"y") : pattern.tempSubString(i, run));
            i += run;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

std::unique_ptr<icu::SimpleDateFormat> Fixed(std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(IcuPattern(pattern), InvariantLocale(), status);
    if (U_FAILURE(status)) return nullptr;
    format->setLenient(false);
    return format;
}

std::unique_ptr<icu::SimpleDateFormat> ShortDate(const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return nullptr;
    format.release();
    std::unique_ptr<icu::SimpleDateFormat> owned(simple);
    icu::UnicodeString pattern;
    owned->applyPattern(WidenYear(owned->toPattern(pattern)));
    owned->setLenient(false);
    return owned;
}

std::optional<WallTime> ParseWhole(icu::SimpleDateFormat* format, std::string_view text) {
    if (!format || text.empty()) return std::nullopt;
    const icu::UnicodeString unicode = Unicode(text);
    icu::ParsePosition position(0);
    const UDate date = format->parse(unicode, position);
    if (position.getErrorIndex() != -1 || position.getIndex() != unicode.length()) return std::nullopt;
    return FromUDate(date);
}

std::string FormatWith(icu::SimpleDateFormat* format, WallTime time) {
    if (!format) return {};
    icu::UnicodeString out;
    format->format(ToUDate(time), out);
    return Utf8(out);
}

int Field(WallTime time, UCalendarDateFields field) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(status);
    calendar.setTime(ToUDate(time), status);
    const int value = calendar.get(field, status);
    return U_SUCCESS(status) ? value : 0;
}

}  // namespace

const icu::Locale& InvariantLocale() {
    static const icu::Locale invariant("en_US_POSIX");
    return invariant;
}

std::string FormatInvariant(WallTime time, std::string_view pattern) { return FormatWith(Fixed(pattern).get(), time); }

std::optional<WallTime> ParseInvariant(std::string_view text, std::string_view pattern) {
    return ParseWhole(Fixed(pattern).get(), text);
}

std::string FormatShortDate(WallTime time, const icu::Locale& locale) {
    return FormatWith(ShortDate(locale).get(), time);
}

std::optional<WallTime> ParseShortDate(std::string_view text, const icu::Locale& locale) {
    return ParseWhole(ShortDate(locale).get(), text);
}

std::optional<WallTime> ParseDate(std::string_view text, const icu::Locale& locale) {
    if (std::optional<WallTime> date = ParseShortDate(text, locale)) return date;
    // Strict ICU wants the digits its pattern shows, so the unpadded form is a pattern of its own.
    for (const std::string_view pattern : {"MM/dd/yyyy", "M/d/yyyy", "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy hh:mm:ss tt"})
        if (std::optional<WallTime> date = ParseInvariant(text, pattern)) return date;
    return std::nullopt;
}

int Year(WallTime time) { return Field(time, UCAL_YEAR); }

int DayOfYear(WallTime time) { return Field(time, UCAL_DAY_OF_YEAR); }

}  // namespace DateFormats
