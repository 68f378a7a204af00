// The date helpers on a virtual clock: arithmetic, the calendar, time zones and the time labels.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "time/time_util.h"

using namespace std::chrono;

namespace {

DateTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return DateTime(local_days{year{y} / month{m} / day{d}}) + hours(h) + minutes(min) + seconds(s) + milliseconds(ms);
}

sys_time<milliseconds> Utc(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours(h) + minutes(min);
}

}  // namespace

TEST(TimeUtil, ConvertTimeFormsTheRemainingTimeLabels) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"},     {59.9f, "00:59"},       {60.0f, "01:00"},          {3599.0f, "59:59"},
        {3600.0f, "01:00:00"}, {3725.4f, "01:02:05"}, {360000.0f, "100:00:00"}, {86399.0f, "23:59:59"},
    };
    for (const auto& [sec, text] : cases) EXPECT_EQ(TimeUtil::ConvertTime(sec), text) << sec;
}

TEST(TimeUtil, DaysAndSeconds) {
    EXPECT_EQ(TimeUtil::GetDays(2 * 86400.0f - 1), 1);
    EXPECT_EQ(TimeUtil::GetDays(2 * 86400.0f), 2);
    EXPECT_EQ(TimeUtil::GetDays(86399.9f), 0);
    EXPECT_EQ(TimeUtil::ConvertDayToSec(3), 259200.0f);
    EXPECT_EQ(TimeUtil::Diff(At(2024, 1, 2), At(2024, 1, 1, 23, 59, 30)), 30.0f);
    EXPECT_EQ(TimeUtil::Diff(At(2024, 1, 1), At(2024, 1, 1, 0, 0, 1, 500)), -1.5f);
}

TEST(TimeUtil, IsOverOnlyWhenStrictlyLater) {
    const DateTime t = At(2024, 3, 1);
    EXPECT_FALSE(TimeUtil::IsOver(t, t));
    EXPECT_TRUE(TimeUtil::IsOver(t + milliseconds(1), t));
    EXPECT_FALSE(TimeUtil::IsOver(t - milliseconds(1), t));
}

TEST(TimeUtil, BeginningsOfLaterDaysCrossMonthsLeapDaysAndYears) {
    EXPECT_EQ(TimeUtil::GetTomorrowBegin(At(2024, 2, 28, 23, 59, 59, 999)), At(2024, 2, 29));
    EXPECT_EQ(TimeUtil::GetTomorrowBegin(At(2023, 12, 31, 0, 0, 0)), At(2024, 1, 1));
    EXPECT_EQ(TimeUtil::GetBeginAfter(At(2024, 1, 31, 12), 30), At(2024, 3, 1));
    EXPECT_EQ(TimeUtil::GetBeginAfter(At(2024, 5, 5, 7), 0), At(2024, 5, 5));
    EXPECT_EQ(TimeUtil::DayOfYear(At(2024, 12, 31, 23)), 366);
    EXPECT_EQ(TimeUtil::DayOfYear(At(2023, 12, 31)), 365);
    EXPECT_EQ(TimeUtil::DayOfYear(At(2024, 1, 1)), 1);
    EXPECT_EQ(TimeUtil::Year(At(2024, 1, 1)), 2024);
}

TEST(TimeUtil, DeviceTimeIsTheWorldsClockInTheChosenZone) {
    engine::World world(engine::Clock::Virtual(Utc(2024, 3, 31, 0, 30)));
    const std::pair<const char*, DateTime> zones[] = {
        {"UTC", At(2024, 3, 31, 0, 30)},
        {"Asia/Seoul", At(2024, 3, 31, 9, 30)},
        {"America/Los_Angeles", At(2024, 3, 30, 17, 30)},  // daylight time since 10 March
        {"Europe/Berlin", At(2024, 3, 31, 1, 30)},           // winter time for another half hour
    };
    for (const auto& [zone, local] : zones) {
        TimeUtil::SetTimeZone(zone);
        EXPECT_EQ(TimeUtil::GetTimeZone(), zone);
        EXPECT_EQ(TimeUtil::DeviceNow(), local) << zone;
        EXPECT_EQ(TimeUtil::Now(), local) << "before any answer the trusted time is the device's";
    }
    world.Run(3600.0f);
    EXPECT_NEAR(TimeUtil::Diff(TimeUtil::DeviceNow(), At(2024, 3, 31, 3, 30)), 0.0f, 0.1f);  // Berlin, summer time
    EXPECT_TRUE(TimeUtil::IsToday(2024, 91));
    EXPECT_FALSE(TimeUtil::IsToday(2024, 90));
    EXPECT_FALSE(TimeUtil::IsToday(2023, 91));
    TimeUtil::SetTimeZone("");
}

TEST(TimeUtil, AnUnknownZoneIsRefusedAndChangesNothing) {
    engine::World world;
    TimeUtil::SetTimeZone("Asia/Tokyo");
    EXPECT_THROW(TimeUtil::SetTimeZone("Mars/Olympus_Mons"), std::invalid_argument);
    EXPECT_EQ(TimeUtil::GetTimeZone(), "Asia/Tokyo");
    TimeUtil::SetTimeZone("");
}

TEST(TimeUtil, TimeStampIsTheDevicesUnixSeconds) {
    engine::World world(engine::Clock::Virtual(Utc(2024, 1, 1)));
    EXPECT_EQ(TimeUtil::GetTimeStamp(), 1'704'067'200);
    world.Tick(0.6f);
    EXPECT_EQ(TimeUtil::GetTimeStamp(), 1'704'067'201);  // rounded
}

TEST(TimeUtil, LocalAndUtcConvertBothWaysAcrossSummerTime) {
    TimeUtil::SetTimeZone("Europe/Berlin");
    const std::pair<sys_time<milliseconds>, DateTime> cases[] = {
        {Utc(2024, 1, 15, 12), At(2024, 1, 15, 13)},
        {Utc(2024, 7, 15, 12), At(2024, 7, 15, 14)},
        {Utc(2024, 3, 31, 0, 59), At(2024, 3, 31, 1, 59)},   // the last minute of winter time
        {Utc(2024, 3, 31, 1, 0), At(2024, 3, 31, 3, 0)},     // 02:00 to 03:00 does not exist
    };
    for (const auto& [utc, local] : cases) {
        EXPECT_EQ(TimeUtil::ToLocal(utc), local);
        EXPECT_EQ(TimeUtil::ToUtc(local), utc);
    }
    TimeUtil::SetTimeZone("");
}
