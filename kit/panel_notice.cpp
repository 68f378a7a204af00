// The notice popup's card.
#include "kit/panel_notice.h"

#include "kit/popup_control.h"
#include "kit/style.h"

void PanelNotice::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelNotice> self(this);
    if (engine::Button* close = btnClose.Get())
        close->onClick = [self] {
            if (self && self->popupControl) self->popupControl->Close(PopupType::notice, false);
        };
}

void PanelNotice::Set(const std::string& msg) {
    if (engine::Label* label = lblMessage.Get()) label->text = msg;
}

PanelNotice& PanelNotice::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelNotice");
    const UiStyle::Card card = UiStyle::MakeCard(
        object, {.titleKey = "MJ_NOTICE_TITLE", .plainBody = true, .buttons = {{.name = "btnClose", .key = "MJ_BTN_CLOSE"}}});
    PanelNotice& panel = object.AddComponent<PanelNotice>();
    panel.lblMessage = card.body;
    panel.btnClose = card.buttons[0];
    return panel;
}
