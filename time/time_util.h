// Dates and times of the game: the trusted now, local calendar arithmetic, the remaining-time labels and the short date text.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A local date and time (wall clock of the device's time zone) to the millisecond. Local
// arithmetic, as the calendar logic wants it: "tomorrow at 00:00" is local midnight, and
// the difference of two values is the difference of their wall clocks.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

class TimeUtil {
public:
    TimeUtil() = delete;

    static constexpr int HOUR_PER_DAY = 24;
    static constexpr std::chrono::sys_seconds unixEpoch{};

    // The trusted local date and time: the network clock once it is synchronised, the
    // device's clock before (NtpDateTime::Now).
    static DateTime Now();
    // The device's own local time: the current world's clock (system or virtual) in the
    // time zone below. The network clock uses it until it has an answer.
    static DateTime DeviceNow();

    static float Diff(DateTime a, DateTime b);          // (a - b) in seconds
    static bool IsOver(DateTime from, DateTime to);     // from strictly later than to
    static bool IsToday(int year, int day);             // day of year, 1-366, of Now
    static DateTime GetBeginAfter(DateTime date, int n);  // 00:00 of the day n days after
    static DateTime GetTomorrowBegin(DateTime date);
    // Whole seconds from unixEpoch to the device's current time (not the network clock).
    static std::int64_t GetTimeStamp();
    static int GetDays(float sec);  // whole days: (int)sec / 3600 / 24
    static float ConvertDayToSec(int day);
    // "mm:ss" below an hour, else "hh:mm:ss" (hours may run past 99).
    static std::string ConvertTime(float sec);

    static int Year(DateTime date);
    static int DayOfYear(DateTime date);  // 1-366

    // The device's time zone: an IANA id ("Asia/Seoul") for the current world, or "" for
    // the host's own zone (the default). A test or the front end fixes it so that dates do
    // not depend on the machine. An id the time-zone data does not know is refused with a
    // std::invalid_argument naming it, and the zone stays as it was.
    static void SetTimeZone(std::string_view id);
    static std::string GetTimeZone();  // the id in use
    // A UTC instant as local time in that zone.
    static DateTime ToLocal(std::chrono::sys_time<std::chrono::milliseconds> utc);

    // The short numeric date of a locale (year, month and day as the locale orders them:
    // "1/31/2024" in en_US, "31.1.2024" in de_DE, "2024/1/31" in ja_JP). The locale is an
    // ICU id ("en_US"); "" means the device's (DeviceUtil's language and country).
    static std::string ToShortDateString(DateTime date, std::string_view locale = {});
    // Midnight of a date written that way, or std::nullopt when text is not one in full.
    static std::optional<DateTime> ParseShortDate(std::string_view text, std::string_view locale = {});
    // "yyyy-MM-dd HH:mm:ss", for the log.
    static std::string ToText(DateTime date);
};
