// The notice popup: one message and a close button.
#pragma once

#include <string>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "kit/popup_base.h"

class PanelNotice : public PopupBase {
public:
    engine::Ref<engine::Label> lblMessage;
    engine::Ref<engine::Button> btnClose;

    // The base Init, then btnClose closes this popup at once.
    void Init(PopupType type) override;
    // Shows msg (already localised) in the message label.
    void Set(const std::string& msg);

    static PanelNotice& Build(engine::SceneObject& parent);
};
