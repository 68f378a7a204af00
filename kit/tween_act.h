// A component that plays every tween of its object and active descendants together and reports when the longest ends.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween.h"

class TweenAct : public engine::Component {
public:
    std::function<void()> onEnd = [] {};
    std::vector<engine::Ref<engine::Tween>> tweeners;

    // Stores onEnd, resets every tween to its beginning and plays it forward; onEnd runs
    // when the longest tween finishes.
    void Play(std::function<void()> onEnd);

    // The tween whose finish ends the group, or null when there are none.
    engine::Tween* Longest() const { return longest_.Get(); }

protected:
    // Collects the tweens once: this object's and its active descendants', and hooks the
    // longest (duration plus delay; the first of equals; the first when none lasts).
    void OnCreated() override;

private:
    engine::Ref<engine::Tween> longest_;
};
