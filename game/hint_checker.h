// The automatic hint: after the user leaves the screen alone for a few seconds, the first move of a shortest solution.
#pragma once

#include <functional>
#include <optional>

#include "core/puzzle.h"
#include "engine/gestures.h"
#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"

// Each touch-up restarts the wait: HINT_TIME_DELAY seconds, then GetHintTime() more; the
// search runs meanwhile in slices. The hint is dispatched (ShowHint with the solution) when
// both the wait and the search are done, whichever ends last; with no automatic hints left
// in this attempt the wait ends with the pointer to the hint button instead.
class HintChecker : public engine::Component {
public:
    float HINT_TIME_DELAY = 2;
    int HINT_MAX_COUNT = 3;
    bool on = false;
    bool hintTimeOver = false;
    int hintRemainCount = 0;
    std::optional<BoardSolution> solution;
    engine::StepHandle delayTimer, hintFinder;

    // Listens to every touch-up and to the bus; Exit undoes both and stops everything.
    void Enter();
    void Exit();
    // Starts waiting, unless on a tutorial stage or with the setting off.
    void TurnOn();
    void Reset();
    void Play();
    void CheckHint();
    // The time-sliced search from the current board; onEnd after it stored its answer.
    void FindSolution(std::function<void()> onEnd);
    // Seconds after HINT_TIME_DELAY until the hint, and hints per attempt, for the current stage.
    float GetHintTime() const;
    int GetHintRemainCount() const;
    // The table behind both, by pack and stage id: the whole wait in seconds and the count.
    static float BaseHintTime(int pack, int stageID);
    static int RemainCountFor(int pack, int stageID);

    void OnGameEvent_NoParam(GameEventType e);
    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param);

protected:
    void OnDestroyed() override;

private:
    void OnTouchUp();
    void Stop();
    void HideMarks();
    bool entered_ = false;
    engine::Gestures::ListenerId touchUp_ = 0;
};
