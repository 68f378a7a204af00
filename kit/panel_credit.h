// The credits popup: who made the game, and a close button.
#pragma once

#include "engine/widgets/button.h"
#include "kit/popup_base.h"

class PanelCredit : public PopupBase {
public:
    engine::Ref<engine::Button> btnClose;

    // The base Init, then btnClose closes this popup at once.
    void Init(PopupType type) override;

    static PanelCredit& Build(engine::SceneObject& parent);
};
