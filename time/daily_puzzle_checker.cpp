// The daily-puzzle check loop: every tenth of a second while the title screen is up.
#include "time/daily_puzzle_checker.h"

#include <algorithm>

#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "storage/date_formats.h"
#include "storage/user_storage.h"

void DailyPuzzleChecker::Init() { init = true; }

void DailyPuzzleChecker::TurnOn() {
    if (!init) return;
    TurnOff();
    checker = GetWorld()->Steps().Start(CheckLoop(), &Object());
}

void DailyPuzzleChecker::TurnOff() { checker.Stop(); }

DateTime DailyPuzzleChecker::GetNextOpenDate(DateTime now) const {
    return test ? now + std::chrono::seconds(10) : TimeUtil::GetTomorrowBegin(now);
}

void DailyPuzzleChecker::SendEventRemainTime(DateTime next, DateTime now) const {
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::RemainTimeToNextDailyPuzzleOpen,
                                              std::max(0.0f, TimeUtil::Diff(next, now)));
}

engine::Routine DailyPuzzleChecker::CheckLoop() {
    nextOpenDate = TimeUtil::ToLocal(std::chrono::floor<std::chrono::milliseconds>(UserStorage::GetNextDailyPuzzleOpenDay()));
    const engine::WaitForRealSeconds period{CHECK_PERIOD};
    for (;;) {
        const DateTime now = GetNow();
        SendEventRemainTime(nextOpenDate, now);
        if (TimeUtil::IsOver(now, nextOpenDate)) Open(now);
        co_await period;
    }
}

void DailyPuzzleChecker::Open(DateTime now) {
    const DateTime next = GetNextOpenDate(now);
    UserStorage::Batch batch;
    UserStorage::DailyPuzzleOpen(true);
    UserStorage::CurDailyDay(UserStorage::CurDailyDay() + 1);
    UserStorage::CurDailyIndex(DAILY_FIRST_INDEX);
    UserStorage::NextDailyPuzzleOpenDate(DateFormats::FormatShortDate(TimeUtil::ToUtc(next)));
    if (batch.Commit()) nextOpenDate = next;
}
