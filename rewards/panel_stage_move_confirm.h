// The confirmation before leaving a stage with moves made for the previous or next stage.
#pragma once

#include <functional>

#include "engine/scene_object.h"
#include "kit/popup_base.h"

namespace engine {
class Button;
}

// OK closes the popup and then calls onClickOk; Cancel only closes it.
class PanelStageMoveConfirm : public PopupBase {
public:
    engine::Ref<engine::Button> btnCancel, btnOK;
    std::function<void()> onClickOk = [] {};

    void Init(PopupType type) override;
    void Set(std::function<void()> onClickOk);
    void OnClick_OK();
    void OnClick_Cancel();

    static PanelStageMoveConfirm& Build(engine::SceneObject& parent);

private:
    void CloseNow();
};
