// The quit confirmation: stay, or leave the application.
#pragma once

#include "engine/application.h"
#include "engine/widgets/button.h"
#include "kit/popup_base.h"

class PanelExitGame : public PopupBase {
public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnYes;
    // The program the game runs in, set with the scene; without one btnYes does nothing.
    engine::Application* application = nullptr;

    // The base Init, then the buttons: btnClose closes this popup at once, btnYes asks the
    // application to quit.
    void Init(PopupType type) override;

    static PanelExitGame& Build(engine::SceneObject& parent);
};
