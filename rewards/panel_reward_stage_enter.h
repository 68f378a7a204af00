// The banner that announces a reward stage as it starts, then closes itself.
#pragma once

#include "engine/scene_object.h"
#include "kit/popup_base.h"

class TweenAct;

// On opening the entry act plays (the banner slides in, holds, slides out); when it ends the
// popup closes without a tween.
class PanelRewardStageEnter : public PopupBase {
public:
    engine::Ref<TweenAct> hintStageEnterAct;

    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    // The act's length in seconds.
    float ActDuration() const;

    static PanelRewardStageEnter& Build(engine::SceneObject& parent);
};
