// A label that counts: it shows a number and moves it to a new value over a time, one step a frame.
#pragma once

#include <functional>
#include <string>

#include "engine/scene_object.h"
#include "engine/scheduler.h"

namespace engine {
class Label;
}

// Counts that overlap add up: a Plus while another runs starts from the value shown towards
// the sum of both targets. The value is shown as the nearest integer with thousands
// separators ("12,345").
class NumberPlusActor : public engine::Component {
public:
    static constexpr float DEFAULT_DURATION = 0.8f;

    engine::Ref<engine::Label> lblNumber;  // this object's label when none is set
    float from = 0;
    float to = 0;
    float cur = 0;
    float duration = DEFAULT_DURATION;
    std::function<void()> onEnd = [] {};

    // from = to = shown = value.
    void Init(float value);
    void Plus(float amount);
    void Plus(float amount, std::function<void()> onEnd);
    void Plus(float amount, float duration, std::function<void()> onEnd);
    // Stops a running count where it stands.
    void Stop();
    // Shows value at once (and counts on from it).
    void SetNumberDirectly(float value);
    float GetCurNumber() const { return cur; }
    bool IsCounting() const { return step_.IsRunning(); }

    // The integer with "," between groups of three digits, as the invariant culture's "N0".
    static std::string FormatN0(long long value);

private:
    void Show();
    engine::Routine Count();
    engine::StepHandle step_;
};
