// The day rollover and the daily schedule on a virtual clock, over an in-memory store and the real event bus.
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <optional>

#include "engine/key_value_store.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"
#include "time/daily_puzzle_checker.h"
#include "time/next_day_checker.h"
#include "time/ntp_clock_fixture.h"
#include "time/ntp_test_server.h"

using namespace std::chrono;
using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

namespace {

DateTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return DateTime(local_days{year{y} / month{m} / day{d}}) + hours(h) + minutes(min) + seconds(s);
}

// What the bus carried, in order: the events the checkers send and the daily flag.
struct Heard {
    int nextDays = 0;
    std::vector<float> remains;
    std::vector<bool> openFlags;
    std::function<void()> onNextDay;

    void OnGameEvent(GameEventType e, const EventParam& p) {
        if (e == GameEventType::RemainTimeToNextDailyPuzzleOpen) remains.push_back(p.Get<float>());
        if (e == GameEventType::ChangeDailyPuzzleOpenFlag) openFlags.push_back(p.Get<bool>());
    }
    void OnGameEvent_NoParam(GameEventType e) {
        if (e != GameEventType::NextDay) return;
        ++nextDays;
        if (onNextDay) onNextDay();
    }
};

}  // namespace

// A world whose clock starts at start (UTC, shown in UTC), with the store and the bus.
class ScheduleTest : public NtpClockTest {
protected:
    void SetUp() override {
        NtpClockTest::SetUp();
        icu::Locale::setDefault(icu::Locale("en_US"), status_);
        store.SetString("_K7_", "0123456789abcdef0123456789abcdef");
    }

    void Start(sys_time<milliseconds> start) {
        fresh.emplace(engine::Clock::Virtual(start));
        TimeUtil::SetTimeZone("UTC");
        EncryptedPrefs::SetStore(&store);
        NtpDateTime::instance().application = &application;
        NtpDateTime::instance().receiveTimeoutMs = 1000;
        EventBus::Subscribe(&heard, &Heard::OnGameEvent);
        EventBus::Subscribe(&heard, &Heard::OnGameEvent_NoParam);
    }
    engine::World& World() { return *fresh; }

    engine::MemoryKeyValueStore store;
    Heard heard;
    std::optional<engine::World> fresh;

private:
    UErrorCode status_ = U_ZERO_ERROR;
};

TEST_F(ScheduleTest, AFreshInstallationOpensTheFirstSetJustAfterMidnightAndThenAtTheNext) {
    Start(sys_days{year{2024} / January / 1});  // exactly 00:00, the stored default's instant
    DailyPuzzleChecker& checker = DailyPuzzleChecker::instance();
    checker.TurnOn();
    EXPECT_FALSE(checker.checker.IsRunning()) << "it ran before Init";
    checker.Init();
    checker.TurnOn();
    EXPECT_EQ(UserStorage::CurDailyDay(), 0) << "it opened at the very opening instant";
    ASSERT_EQ(heard.remains.size(), 1u);
    EXPECT_EQ(heard.remains[0], 0.0f);

    World().Run(0.1f);
    EXPECT_EQ(UserStorage::CurDailyDay(), 1);
    EXPECT_EQ(UserStorage::CurDailyIndex(), 1);
    EXPECT_TRUE(UserStorage::DailyPuzzleOpen());
    EXPECT_EQ(heard.openFlags, std::vector<bool>{true});
    EXPECT_EQ(UserStorage::NextDailyPuzzleOpenDate(), "1/2/2024");
    EXPECT_EQ(checker.nextOpenDate, At(2024, 1, 2));

    World().Run(1.0f);
    EXPECT_NEAR(heard.remains.back(), 86400.0f - 1.1f, 0.05f);
    EXPECT_EQ(UserStorage::CurDailyDay(), 1);
}

TEST_F(ScheduleTest, OneOpeningAfterDaysAwayAndTheRemainingTimeCountsDown) {
    Start(sys_days{year{2024} / January / 5} + hours(23) + minutes(59) + seconds(58));
    UserStorage::NextDailyPuzzleOpenDate("1/2/2024");
    UserStorage::CurDailyDay(7);
    UserStorage::CurDailyIndex(4);
    DailyPuzzleChecker& checker = DailyPuzzleChecker::instance();
    checker.Init();
    checker.TurnOn();
    EXPECT_EQ(UserStorage::CurDailyDay(), 8) << "openings are counted, not the days between";
    EXPECT_EQ(UserStorage::CurDailyIndex(), 1);
    EXPECT_EQ(UserStorage::NextDailyPuzzleOpenDate(), "1/6/2024");

    World().Run(1.0f);
    EXPECT_NEAR(heard.remains.back(), 1.0f, 0.05f);
    World().Run(1.2f);  // past midnight
    EXPECT_EQ(UserStorage::CurDailyDay(), 9);
    EXPECT_EQ(UserStorage::NextDailyPuzzleOpenDate(), "1/7/2024");
    for (float r : heard.remains) EXPECT_GE(r, 0.0f);

    checker.TurnOff();
    const std::size_t sent = heard.remains.size();
    World().Run(5.0f);
    EXPECT_EQ(heard.remains.size(), sent) << "the loop went on after TurnOff";
}

TEST_F(ScheduleTest, AnUnreadableStoredDateCountsAsTodayAndTestModeOpensEveryTenSeconds) {
    Start(sys_days{year{2024} / March / 3} + hours(12));
    UserStorage::NextDailyPuzzleOpenDate("not a date");
    DailyPuzzleChecker& checker = DailyPuzzleChecker::instance();
    checker.test = true;
    checker.Init();
    checker.TurnOn();
    EXPECT_EQ(UserStorage::CurDailyDay(), 1);
    EXPECT_EQ(checker.nextOpenDate, At(2024, 3, 3, 12, 0, 10));
    World().Run(9.95f);
    EXPECT_EQ(UserStorage::CurDailyDay(), 1);
    World().Run(0.2f);
    EXPECT_EQ(UserStorage::CurDailyDay(), 2);
}

TEST_F(ScheduleTest, NextDayWaitsForTheNetworkDateAndComesOnceAfterMidnight) {
    // The device thinks it is 2024; the server says 23:59:58.5 on the last day of 2030.
    TestNtpServer server(sys_days{year{2030} / December / 31} + hours(23) + minutes(59) + seconds(58) +
                         milliseconds(500));
    Start(sys_days{year{2024} / June / 1});
    UserStorage::RunTimeYear(2024);
    UserStorage::RunTimeDay(100);  // not today on either clock
    NextDayChecker& checker = NextDayChecker::instance();
    checker.Init();
    checker.Init();
    World().Run(3.0f);
    EXPECT_EQ(heard.nextDays, 0) << "a device date started a new day";

    heard.onNextDay = [&] {  // as the game manager answers it
        UserStorage::RunTimeYear(TimeUtil::Year(TimeUtil::Now()));
        UserStorage::RunTimeDay(TimeUtil::DayOfYear(TimeUtil::Now()));
    };
    NtpDateTime& clock = NtpDateTime::instance();
    clock.UseServer("127.0.0.1", server.Port());
    clock.Init();
    const auto end = steady_clock::now() + seconds(10);
    while (!clock.DateSynchronized && steady_clock::now() < end) {
        World().Tick();
        std::this_thread::sleep_for(microseconds(500));
    }
    ASSERT_TRUE(clock.DateSynchronized);
    UserStorage::RunTimeYear(2030);  // the game manager stores the run date once synchronised
    UserStorage::RunTimeDay(365);
    World().Run(1.0f);
    EXPECT_EQ(heard.nextDays, 0) << "it saw a new day before midnight";
    World().Run(1.5f);  // midnight passes 1.5 s after the answer
    EXPECT_EQ(heard.nextDays, 1);
    EXPECT_EQ(UserStorage::RunTimeYear(), 2031);
    EXPECT_EQ(UserStorage::RunTimeDay(), 1);
    World().Run(5.0f);
    EXPECT_EQ(heard.nextDays, 1);
}
