// The full-screen transition between screens: it covers the screen, reports when it is fully covered, uncovers and closes itself.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene_object.h"
#include "engine/tween.h"
#include "kit/popup_base.h"

// The tweens under tweenRoot carry the whole motion. The one that starts first covers the
// screen: when it ends, onDeepDark runs. The one that starts last uncovers it: when it
// ends, the transition closes without tween. It has no opening tweens of its own, so
// opening finishes at once.
class PanelTransition : public PopupBase {
public:
    engine::Ref<engine::SceneObject> tweenRoot;
    std::vector<engine::Ref<engine::Tween>> tweens;
    std::function<void()> onDeepDark = [] {};

    void Init(PopupType type) override;
    void Set(std::function<void()> deepDark) { onDeepDark = deepDark ? std::move(deepDark) : [] {}; }
    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    void Close(bool tween) override;
    // For a change with nothing on screen yet to hide (the first screen after the splash):
    // the curtain is shown down at once instead of falling over an empty screen; onDeepDark
    // and the uncovering keep their times. With a single tween that both covers and
    // uncovers, the change runs its usual course.
    void CoverAtOnce();

    // The cover and uncover tweens (null before Init or without tweens).
    engine::Tween* StartTween() const { return start_.Get(); }
    engine::Tween* EndTween() const { return end_.Get(); }

    // The transition's object under parent: a curtain of the cream waves with the logo that
    // drops over the screen and falls away below it.
    static PanelTransition& Build(engine::SceneObject& parent);

private:
    void InitTweens();
    engine::Ref<engine::Tween> start_;
    engine::Ref<engine::Tween> end_;
};
