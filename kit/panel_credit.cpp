// The credits popup's card.
#include "kit/panel_credit.h"

#include "kit/popup_control.h"
#include "kit/style.h"

void PanelCredit::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelCredit> self(this);
    if (engine::Button* close = btnClose.Get())
        close->onClick = [self] {
            if (self && self->popupControl) self->popupControl->Close(PopupType::credit, false);
        };
}

PanelCredit& PanelCredit::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelCredit");
    const UiStyle::Card card = UiStyle::MakeCard(object, {.titleKey = "MJ_SETTINGS_CREDITS",
                                                          .bodyKey = "MJ_CREDITS_BODY",
                                                          .bodyHeight = 150,
                                                          .buttons = {{.name = "btnClose", .key = "MJ_BTN_CLOSE"}}});
    PanelCredit& panel = object.AddComponent<PanelCredit>();
    panel.btnClose = card.buttons[0];
    return panel;
}
