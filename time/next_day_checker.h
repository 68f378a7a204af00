// The day-rollover watcher: announces NextDay once the trusted date has moved past the stored run date.
#pragma once

#include "engine/scheduler.h"
#include "kit/singleton_mb.h"

// Silent until the network clock is synchronised: a device date is not trusted to start a
// new day (it would hand out the day's attendance reward for a turned clock). Whoever
// handles NextDay stores today as the run date, which ends the announcements until the
// date changes again.
class NextDayChecker : public SingletonMB<NextDayChecker> {
public:
    // Checks at once and then every second for the rest of the run; later calls do nothing.
    void Init();
    // Dispatches GameEventType::NextDay when the clock is synchronised and today is not the
    // stored run date (UserStorage::RunTimeYear and RunTimeDay).
    void Check();

    bool init = false;

private:
    engine::Routine CheckLoop();
    engine::StepHandle checker_;
};
