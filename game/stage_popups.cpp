// Building stage play's own popups into a popup control.
#include "game/stage_popups.h"

#include "game/panel_hint.h"
#include "game/panel_pause.h"
#include "shell/base/plain_popup.h"
#include "shell/base/popup_control.h"

void AddStagePlayPopups(engine::SceneObject& root, PopupControl& popups) {
    popups.popups[static_cast<int>(PopupType::pause)] = &PanelPause::Build(root);
    popups.popups[static_cast<int>(PopupType::hint)] = &PanelHint::Build(root);
    popups.popups[static_cast<int>(PopupType::solve)] = &BuildPlainPopup(root, "PanelSolve", "MJ_GAME_SOLVING");
}
