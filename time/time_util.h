// Dates and times of the game: the trusted now, local calendar arithmetic, time zones and the remaining-time labels.
#pragma once

#include <chrono>
#include <cstdint>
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

    // The device's time zone, the one ICU takes as its default, so that the stored dates'
    // text (DateFormats) and these calendar days always agree: an IANA id ("Asia/Seoul"),
    // or "" for the host's own zone. A test or the front end fixes it so that dates do not
    // depend on the machine. It is the process's, like the device it stands for. An id the
    // time-zone data does not know is refused with a std::invalid_argument naming it, and
    // the zone stays as it was.
    static void SetTimeZone(std::string_view id);
    static std::string GetTimeZone();  // the id in use
    // A UTC instant as local time in that zone, and back (a local time that a change to
    // summer time skips is taken as the instant the clocks jumped over it).
    static DateTime ToLocal(std::chrono::sys_time<std::chrono::milliseconds> utc);
    static std::chrono::sys_time<std::chrono::milliseconds> ToUtc(DateTime local);

    // "yyyy-MM-dd HH:mm:ss", for the log.
    static std::string ToText(DateTime date);
};
