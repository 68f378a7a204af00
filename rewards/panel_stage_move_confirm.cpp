// The stage-change confirmation.
#include "rewards/panel_stage_move_confirm.h"

#include "engine/widgets/button.h"
#include "kit/button_binding.h"
#include "kit/popup_control.h"
#include "kit/style.h"

void PanelStageMoveConfirm::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelStageMoveConfirm> self(this);
    BindClick(btnOK, self, &PanelStageMoveConfirm::OnClick_OK);
    BindClick(btnCancel, self, &PanelStageMoveConfirm::OnClick_Cancel);
}

void PanelStageMoveConfirm::Set(std::function<void()> ok) { onClickOk = ok ? std::move(ok) : [] {}; }

void PanelStageMoveConfirm::CloseNow() {
    if (popupControl && popupControl->IsOpen(popupType))
        popupControl->Close(popupType, true);
    else
        Close(true);
}

void PanelStageMoveConfirm::OnClick_OK() {
    const std::function<void()> ok = onClickOk;
    onClickOk = [] {};
    CloseNow();
    ok();
}

void PanelStageMoveConfirm::OnClick_Cancel() {
    onClickOk = [] {};
    CloseNow();
}

PanelStageMoveConfirm& PanelStageMoveConfirm::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("PanelStageMoveConfirm");
    const UiStyle::Card made = UiStyle::MakeCard(object, {.titleKey = "MJ_STAGEMOVE_TITLE",
                                                         .bodyKey = "MJ_STAGEMOVE_DESC",
                                                         .bodyHeight = 140,
                                                         .buttons = {{"btnCancel", "MJ_BTN_CANCEL", true}, {"btnOK", "MJ_BTN_OK"}}});
    PanelStageMoveConfirm& panel = object.AddComponent<PanelStageMoveConfirm>();
    panel.btnCancel = made.buttons[0];
    panel.btnOK = made.buttons[1];
    return panel;
}
