// The date helpers over <chrono>, with ICU for the time zone and its offsets.
#include "time/time_util.h"

#include <fmt/format.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/world.h"

namespace {

using namespace std::chrono;

std::unique_ptr<icu::TimeZone> HostZone() { return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone()); }

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The zone's offset from UTC at an instant, in milliseconds.
std::int64_t OffsetAt(const icu::TimeZone& zone, std::int64_t utcMs) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t dst = 0;
    zone.getOffset(static_cast<UDate>(utcMs), false, raw, dst, status);
    return U_FAILURE(status) ? 0 : std::int64_t(raw) + dst;
}

}  // namespace

// TimeUtil::Now is the network clock's answer, so it is defined with the clock (ntp_date_time.cpp).

DateTime TimeUtil::DeviceNow() {
    const engine::World* world = engine::World::CurrentOrNull();
    const system_clock::time_point wall = world ? world->GetClock().WallNow() : system_clock::now();
    return ToLocal(floor<milliseconds>(wall));
}

float TimeUtil::Diff(DateTime a, DateTime b) { return static_cast<float>(duration<double>(a - b).count()); }

bool TimeUtil::IsOver(DateTime from, DateTime to) { return Diff(to, from) < 0; }

bool TimeUtil::IsToday(int year, int day) {
    const DateTime now = Now();
    return Year(now) == year && DayOfYear(now) == day;
}

DateTime TimeUtil::GetBeginAfter(DateTime date, int n) { return DateTime(floor<days>(date) + days(n)); }

DateTime TimeUtil::GetTomorrowBegin(DateTime date) { return GetBeginAfter(date, 1); }

std::int64_t TimeUtil::GetTimeStamp() {
    const engine::World* world = engine::World::CurrentOrNull();
    const system_clock::time_point wall = world ? world->GetClock().WallNow() : system_clock::now();
    return std::llround(duration<double>(wall - unixEpoch).count());
}

int TimeUtil::GetDays(float sec) { return static_cast<int>(sec) / 3600 / HOUR_PER_DAY; }

float TimeUtil::ConvertDayToSec(int day) { return static_cast<float>(HOUR_PER_DAY * day * 3600); }

std::string TimeUtil::ConvertTime(float sec) {
    const int h = static_cast<int>(std::floor(sec / 3600.0f));
    const int m = static_cast<int>(std::floor(std::fmod(sec / 60.0f, 60.0f)));
    const int s = static_cast<int>(std::floor(std::fmod(sec, 60.0f)));
    if (h <= 0) return fmt::format("{:02}:{:02}", m, s);
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

int TimeUtil::Year(DateTime date) { return int(year_month_day(floor<days>(date)).year()); }

int TimeUtil::DayOfYear(DateTime date) {
    const local_days day = floor<days>(date);
    const year_month_day ymd(day);
    return static_cast<int>((day - local_days(ymd.year() / January / 1)).count()) + 1;
}

void TimeUtil::SetTimeZone(std::string_view id) {
    std::unique_ptr<icu::TimeZone> zone;
    if (id.empty()) {
        zone = HostZone();
    } else {
        zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), id.size()))));
        if (!zone || *zone == icu::TimeZone::getUnknown())
            throw std::invalid_argument("unknown time zone \"" + std::string(id) + "\"");
    }
    icu::TimeZone::adoptDefault(zone.release());
}

std::string TimeUtil::GetTimeZone() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    return Utf8(id);
}

DateTime TimeUtil::ToLocal(sys_time<milliseconds> utc) {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    const std::int64_t ms = utc.time_since_epoch().count();
    return DateTime(milliseconds(ms + OffsetAt(*zone, ms)));
}

sys_time<milliseconds> TimeUtil::ToUtc(DateTime local) {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    const std::int64_t ms = local.time_since_epoch().count();
    // The offset that applies at the instant itself: guess with the offset a wall-clock
    // reading as UTC would have, then take the offset at that guess.
    const std::int64_t guess = ms - OffsetAt(*zone, ms);
    return sys_time<milliseconds>(milliseconds(ms - OffsetAt(*zone, guess)));
}

std::string TimeUtil::ToText(DateTime date) {
    const local_days day = floor<days>(date);
    const year_month_day ymd(day);
    const hh_mm_ss<milliseconds> t(date - day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()),
                       t.hours().count(), t.minutes().count(), t.seconds().count());
}
