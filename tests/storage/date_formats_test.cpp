// Stored date texts: the invariant patterns both ways, short dates of several locales, and reading across locales.
#include "storage/date_formats.h"

#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <chrono>
#include <memory>
#include <string>

#include "storage/user_storage.h"

namespace {

using namespace std::chrono;
using DateFormats::WallTime;

// Converts instants to text and back through DateFormats and compares both directions with literal
// answers. Utc builds the expected instants from UTC fields, while DateFormats works in ICU's
// default time zone, which belongs to the whole process. Each test therefore opens with an InZone
// that fixes the zone until the test ends; without it the results would depend on the machine. A
// parse result is compared with an instant on success and tests as false when the text is refused.
WallTime Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss);
}

// Runs in a given time zone and puts the device's back after.
class InZone {
public:
    // createDefault returns a copy that the caller owns, and it is taken before adoptDefault
    // replaces the default. ICU takes ownership of the new zone, so it is not deleted here.
    explicit InZone(const char* id) : previous_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(id));
    }
    // Hands the saved zone back to ICU together with its ownership, so previous_ must not be
    // deleted as well.
    ~InZone() { icu::TimeZone::adoptDefault(previous_); }
    // A copy would hand the same zone to ICU twice, and it would be deleted twice.
    InZone(const InZone&) = delete;
    InZone& operator=(const InZone&) = delete;

private:
    icu::TimeZone* previous_;
};

TEST(DateFormatsTest, TheInvariantPatternsWriteAndReadBack) {
    InZone utc("UTC");
    // Twelve-hour text is trickiest at the edges: hour 0 is written as 12 AM, hour 12 stays 12 PM
    // and hour 14 becomes 02 PM.
    const struct {
        WallTime time;
        const char* pattern;
        const char* text;
    } cases[] = {
        {Utc(2025, 1, 5, 14, 3, 9), UserStorage::TIME_FORMAT, "01/05/2025 02:03:09 PM"},
        {Utc(2025, 1, 5, 0, 0, 0), UserStorage::TIME_FORMAT, "01/05/2025 12:00:00 AM"},
        {Utc(2025, 12, 31, 12, 59, 59), UserStorage::TIME_FORMAT, "12/31/2025 12:59:59 PM"},
        {Utc(2025, 1, 5, 14, 3, 9), UserStorage::BANK_CLOSE_DATE_FORMAT, "01/05/2025 14:03:09"},
        {Utc(2024, 2, 29, 0, 0, 1), UserStorage::BANK_CLOSE_DATE_FORMAT, "02/29/2024 00:00:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateFormats::FormatInvariant(c.time, c.pattern), c.text);
        EXPECT_EQ(DateFormats::ParseInvariant(c.text, c.pattern), c.time);
    }
    // Below a second is dropped.
    EXPECT_EQ(DateFormats::FormatInvariant(Utc(2025, 1, 5, 14, 3, 9) + milliseconds(999), "HH:mm:ss"), "14:03:09");
}

TEST(DateFormatsTest, TimesAreShownInTheDevicesTimeZone) {
    InZone seoul("Asia/Seoul");
    EXPECT_EQ(DateFormats::FormatInvariant(Utc(2025, 1, 5, 14, 3, 9), UserStorage::BANK_CLOSE_DATE_FORMAT),
              "01/05/2025 23:03:09");
    // Midnight on the 6th in Seoul, nine hours ahead of UTC, is 15:00 on the 5th in UTC.
    EXPECT_EQ(DateFormats::ParseInvariant("01/06/2025 00:00:00", UserStorage::BANK_CLOSE_DATE_FORMAT),
              Utc(2025, 1, 5, 15));
    EXPECT_EQ(DateFormats::Year(Utc(2024, 12, 31, 15)), 2025);  // already the first of January there
    EXPECT_EQ(DateFormats::DayOfYear(Utc(2024, 12, 31, 15)), 1);
    // An hour earlier it is still 23:00 on 31 December in Seoul, and 2024 is a leap year, hence
    // day 366.
    EXPECT_EQ(DateFormats::DayOfYear(Utc(2024, 12, 31, 14)), 366);
}

TEST(DateFormatsTest, TextsThatDoNotHoldThePatternAreNothing) {
    InZone utc("UTC");
    // Among these are a month and day out of range and the 24-hour form, which lacks the AM or PM
    // that TIME_FORMAT needs.
    for (const char* bad : {"", "01/05/2025", "01/05/2025 14:03:09 PM x", "13/45/2025 01:00:00 AM",
                            "2025-01-05T14:03:09", "01/05/2025 14:03:09"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateFormats::ParseInvariant(bad, UserStorage::TIME_FORMAT));
    }
}

// A year the clock cannot count in nanoseconds is no date, not an instant that wrapped round.
TEST(DateFormatsTest, AYearTheClockCannotHoldIsNothing) {
    InZone utc("UTC");
    // A signed 64-bit count of nanoseconds from 1970 runs from September 1677 to April 2262, so
    // the second and third dates fall just outside it.
    for (const char* far : {"11/23/6", "01/01/1677", "12/31/2262", "01/01/99999"}) {
        SCOPED_TRACE(far);
        EXPECT_FALSE(DateFormats::ParseDate(far, icu::Locale("en_US")));
        EXPECT_FALSE(DateFormats::ParseInvariant(far, "M/d/yyyy"));
    }
    EXPECT_EQ(DateFormats::ParseInvariant("1/1/1700", "M/d/yyyy"), Utc(1700, 1, 1));
    EXPECT_EQ(DateFormats::ParseInvariant("12/31/2261", "M/d/yyyy"), Utc(2261, 12, 31));
}

TEST(DateFormatsTest, ShortDatesFollowTheLocaleWithTheFullYear) {
    InZone utc("UTC");
    const WallTime time = Utc(2025, 1, 5, 18, 30);
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"en_US", "1/5/2025"},
        {"de_DE", "05.01.2025"},
        {"fr_FR", "05/01/2025"},
        {"ja_JP", "2025/01/05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const icu::Locale locale(c.locale);
        EXPECT_EQ(DateFormats::FormatShortDate(time, locale), c.text);
        // The 18:30 of the source time is not in the text, so reading gives midnight.
        EXPECT_EQ(DateFormats::ParseShortDate(c.text, locale), Utc(2025, 1, 5));
    }
    // Every locale's own text reads back as the same day.
    for (const char* id : {"ko_KR", "zh_CN", "zh_TW", "th_TH", "vi_VN", "ru_RU", "es_ES", "pt_BR"}) {
        SCOPED_TRACE(id);
        const icu::Locale locale(id);
        EXPECT_EQ(DateFormats::ParseShortDate(DateFormats::FormatShortDate(time, locale), locale), Utc(2025, 1, 5));
    }
}

TEST(DateFormatsTest, AStoredDateFromAnotherLocaleStillReads) {
    InZone utc("UTC");
    const icu::Locale german("de_DE");
    EXPECT_EQ(DateFormats::ParseDate("05.01.2025", german), Utc(2025, 1, 5));
    // Written as the invariant forms, or under en_US, and read under German.
    EXPECT_EQ(DateFormats::ParseDate("01/05/2025", german), Utc(2025, 1, 5));
    // A German day-first reading would make this 1 May; text with slashes is taken month first.
    EXPECT_EQ(DateFormats::ParseDate("1/5/2025", german), Utc(2025, 1, 5));
    EXPECT_EQ(DateFormats::ParseDate("01/05/2025 14:03:09", german), Utc(2025, 1, 5, 14, 3, 9));
    EXPECT_EQ(DateFormats::ParseDate("01/05/2025 02:03:09 PM", german), Utc(2025, 1, 5, 14, 3, 9));
    // Nothing holds: the caller's default.
    EXPECT_FALSE(DateFormats::ParseDate("someday", german));
    EXPECT_FALSE(DateFormats::ParseDate("", german));
}

}  // namespace
