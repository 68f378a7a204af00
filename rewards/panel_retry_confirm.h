// The retry confirmation: start the stage over, or watch a video to lower the move count instead.
#pragma once

#include <functional>

#include "engine/scene_object.h"
#include "kit/popup_base.h"

namespace engine {
class Button;
}
class RewardAdButton;

// OK dispatches ClickIngameButton "Retry" and TryRetry (the stage controller restarts the
// stage), calls onRetry and closes. The offer (placement "MoveReward") grants only in the
// ad service's completion callback: onRetry, close, then TryMoveReward (the controller opens
// the fewer-moves popup). Close only closes. Every closing resets onRetry.
class PanelRetryConfirm : public PopupBase {
public:
    static constexpr const char* PLACEMENT = "MoveReward";

    engine::Ref<engine::Button> btnClose, btnOK;
    engine::Ref<RewardAdButton> btnMoveMinus;
    std::function<void()> onRetry = [] {};

    void Init(PopupType type) override;
    void Close(bool tween) override;

    void OnClick_OK();
    void OnClick_AD();
    void OnClick_Close();

    static PanelRetryConfirm& Build(engine::SceneObject& parent);

private:
    void CloseNow();
};
