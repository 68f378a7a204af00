// The date helpers over <chrono>, with ICU for the time zone's offsets and the locale's short date.
#include "time/time_util.h"

#include <fmt/format.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/world.h"
#include "platform/device_util.h"
#include "time/ntp_date_time.h"

namespace {

using namespace std::chrono;

// The world's time zone; made on first use from the host's.
struct ZoneSlot {
    std::unique_ptr<icu::TimeZone> zone;
};

std::unique_ptr<icu::TimeZone> HostZone() { return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone()); }

const icu::TimeZone& Zone() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        static thread_local std::unique_ptr<icu::TimeZone> host = HostZone();
        return *host;
    }
    ZoneSlot& slot = world->Slot<ZoneSlot>();
    if (!slot.zone) slot.zone = HostZone();
    return *slot.zone;
}

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

icu::Locale LocaleOf(std::string_view id) {
    if (!id.empty()) return icu::Locale(std::string(id).c_str());
    std::string language = DeviceUtil::GetLanguageCode();
    language = language.substr(0, language.find('-'));  // "zh-cn": the script is the country's
    return icu::Locale(language.c_str(), DeviceUtil::GetCountryCode().c_str());
}

// A numeric date format of the locale that shows the year in full, working on local wall
// times as if they were UTC, so that no time-zone shift touches the calendar day.
std::unique_ptr<icu::SimpleDateFormat> ShortDateFormat(std::string_view locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc = LocaleOf(locale);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(loc, status));
    if (U_FAILURE(status)) throw std::runtime_error("no date patterns for the locale " + std::string(loc.getName()));
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMd"), status);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
    if (U_FAILURE(status)) throw std::runtime_error("no date format for the locale " + std::string(loc.getName()));
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    return format;
}

}  // namespace

DateTime TimeUtil::Now() { return NtpDateTime::instance().Now(); }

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
    engine::World::Current().Slot<ZoneSlot>().zone = std::move(zone);
}

std::string TimeUtil::GetTimeZone() {
    icu::UnicodeString id;
    Zone().getID(id);
    return Utf8(id);
}

DateTime TimeUtil::ToLocal(sys_time<milliseconds> utc) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t dst = 0;
    Zone().getOffset(static_cast<UDate>(utc.time_since_epoch().count()), false, raw, dst, status);
    if (U_FAILURE(status)) raw = dst = 0;
    return DateTime(utc.time_since_epoch() + milliseconds(raw + dst));
}

std::string TimeUtil::ToShortDateString(DateTime date, std::string_view locale) {
    const auto format = ShortDateFormat(locale);
    icu::UnicodeString text;
    format->format(static_cast<UDate>(floor<days>(date).time_since_epoch() / milliseconds(1)), text);
    return Utf8(text);
}

std::optional<DateTime> TimeUtil::ParseShortDate(std::string_view text, std::string_view locale) {
    const auto format = ShortDateFormat(locale);
    format->setLenient(false);
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    icu::ParsePosition position(0);
    const UDate parsed = format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length() || input.isEmpty()) return std::nullopt;
    return DateTime(floor<days>(milliseconds(static_cast<std::int64_t>(parsed))));
}

std::string TimeUtil::ToText(DateTime date) {
    const local_days day = floor<days>(date);
    const year_month_day ymd(day);
    const hh_mm_ss<milliseconds> t(date - day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()),
                       t.hours().count(), t.minutes().count(), t.seconds().count());
}
