// The daily schedule: opens a new set of daily puzzles when the stored opening time has passed, and reports the time left.
#pragma once

#include "engine/scheduler.h"
#include "kit/singleton_mb.h"
#include "time/time_util.h"

// Runs while the title screen is shown (TurnOn on entering, TurnOff on leaving), on the
// trusted time; before the network clock has an answer that is the device's time. The
// opening time is the midnight of the stored NextDailyPuzzleOpenDate (a short date of the
// device's locale); a stored date that cannot be read counts as today, as on a fresh
// installation, so a damaged value opens a set rather than none ever again.
class DailyPuzzleChecker : public SingletonMB<DailyPuzzleChecker> {
public:
    static constexpr int DAILY_FIRST_INDEX = 1;  // the first puzzle of a set, as daily play counts
    static constexpr float CHECK_PERIOD = 0.1f;  // seconds

    void Init();
    // Starts the check loop afresh from the stored date (once Init has run); TurnOff stops it.
    void TurnOn();
    void TurnOff();

    // The start of the day after now; now + 10 seconds when test is on.
    DateTime GetNextOpenDate(DateTime now) const;
    DateTime GetNow() const { return TimeUtil::Now(); }
    // Dispatches RemainTimeToNextDailyPuzzleOpen with the seconds from now to next (a
    // float, never below 0).
    void SendEventRemainTime(DateTime next, DateTime now) const;

    bool init = false;
    bool test = false;
    DateTime nextOpenDate{};
    engine::StepHandle checker;

private:
    engine::Routine CheckLoop();
    // A new set: open, counted, from its first puzzle, and the next opening stored, all
    // in one write, so that a crash halfway cannot count a set twice or lose one.
    void Open(DateTime now);
};
