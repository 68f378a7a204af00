// The day-rollover check, once a second on the frame clock.
#include "time/next_day_checker.h"

#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "storage/user_storage.h"
#include "time/ntp_date_time.h"
#include "time/time_util.h"

void NextDayChecker::Init() {
    if (init) return;
    init = true;
    checker_ = GetWorld()->Steps().Start(CheckLoop(), &Object());
}

engine::Routine NextDayChecker::CheckLoop() {
    const engine::WaitForRealSeconds second{1.0f};
    for (;;) {
        Check();
        co_await second;
    }
}

void NextDayChecker::Check() {
    if (!NtpDateTime::instance().DateSynchronized) return;
    if (TimeUtil::IsToday(UserStorage::RunTimeYear(), UserStorage::RunTimeDay())) return;
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::NextDay);
}
