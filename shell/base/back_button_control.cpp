// The back key's handler per screen.
#include "shell/base/back_button_control.h"

#include "engine/world.h"

BackButtonControl::BackButtonControl(SceneChanger& sceneChanger, PopupControl& popupControl)
    : sceneChanger_(&sceneChanger), popupControl_(&popupControl) {
    auto changeTo = [this](SceneType type) {
        return [this, type] {
            if (SceneChanger* changer = sceneChanger_.Get()) changer->ChangeTo(type);
        };
    };
    backBtnHandlers[SceneType::title] = Handler([this] {
        if (PopupControl* control = popupControl_.Get()) control->Open(PopupType::exitGame);
    });
    backBtnHandlers[SceneType::SelectLevel] = Handler(changeTo(SceneType::title));
    backBtnHandlers[SceneType::SelectStage] = Handler(changeTo(SceneType::SelectLevel));
    backBtnHandlers[SceneType::Game] = Handler([this] { openPausePanel(); });
    backBtnHandlers[SceneType::Option] = Handler(changeTo(SceneType::title));
    backBtnHandlers[SceneType::DailyPuzzle] = backBtnHandlers[SceneType::Game];
}

std::function<void()> BackButtonControl::Handler(std::function<void()> leave) {
    return [this, leave] {
        if (CanLeaveScreen())
            leave();
        else
            CloseTopPopup();
    };
}

void BackButtonControl::Init(SceneType sceneType) {
    const auto it = backBtnHandlers.find(sceneType);
    backBtnHandler = it != backBtnHandlers.end() ? it->second : std::function<void()>([] {});
}

void BackButtonControl::OnUpdate() {
    engine::World* world = GetWorld();
    if (world && world->GetGestures().BackKeyDown() && backBtnHandler) backBtnHandler();
}

bool BackButtonControl::CanLeaveScreen() const {
    const PopupControl* control = popupControl_.Get();
    return control && !control->IsBlocked() && !control->IsPopupOpening();
}

void BackButtonControl::CloseTopPopup() {
    PopupControl* control = popupControl_.Get();
    if (!control || control->IsBlocked() || !control->IsPopupOpening()) return;
    const PopupType top = control->GetTopPopupType();
    PopupBase& popup = control->PopupAt(top);
    if (top == PopupType::clear || top == PopupType::clearDailyPuzzle) {
        if (auto* receiver = dynamic_cast<BackKeyReceiver*>(&popup)) receiver->OnClickByAndroidBackButton();
        return;
    }
    if (popup.CanClose()) control->Close(top, false);
}
