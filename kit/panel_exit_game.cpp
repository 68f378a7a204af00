// The quit confirmation's card and buttons.
#include "kit/panel_exit_game.h"

#include "kit/popup_control.h"
#include "kit/style.h"

void PanelExitGame::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelExitGame> self(this);
    if (engine::Button* close = btnClose.Get())
        close->onClick = [self] {
            if (self && self->popupControl) self->popupControl->Close(PopupType::exitGame, false);
        };
    if (engine::Button* yes = btnYes.Get())
        yes->onClick = [self] {
            if (self && self->application) self->application->RequestQuit();
        };
}

PanelExitGame& PanelExitGame::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelExitGame");
    const UiStyle::Card card = UiStyle::MakeCard(
        object, {.titleKey = "MJ_EXIT_TITLE",
                 .bodyKey = "MJ_EXIT_DESC",
                 .bodyHeight = 150,
                 .buttons = {{.name = "btnClose", .key = "MJ_BTN_CANCEL", .quiet = true}, {.name = "btnYes", .key = "MJ_EXIT_QUIT"}}});
    PanelExitGame& panel = object.AddComponent<PanelExitGame>();
    panel.btnClose = card.buttons[0];
    panel.btnYes = card.buttons[1];
    return panel;
}
