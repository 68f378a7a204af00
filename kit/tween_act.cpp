// Collecting a group of tweens and playing it as one.
#include "kit/tween_act.h"

void TweenAct::OnCreated() {
    tweeners.clear();
    for (engine::Tween* t : Object().GetComponentsInChildren<engine::Tween>(false)) tweeners.emplace_back(t);
    engine::Tween* longest = nullptr;
    for (const auto& ref : tweeners) {
        engine::Tween* t = ref.Get();
        if (t && t->TotalTime() > 0.0f && (!longest || t->TotalTime() > longest->TotalTime())) longest = t;
    }
    if (!longest && !tweeners.empty()) longest = tweeners.front().Get();
    longest_ = longest;
    if (longest)
        longest->onFinished = [self = engine::Ref<TweenAct>(this)] {
            if (TweenAct* me = self.Get(); me && me->onEnd) me->onEnd();
        };
}

void TweenAct::Play(std::function<void()> onEndCallback) {
    onEnd = std::move(onEndCallback);
    for (const auto& ref : tweeners)
        if (engine::Tween* t = ref.Get()) {
            t->ResetToBeginning();
            t->PlayForward();
        }
}
