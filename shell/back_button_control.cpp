// The back key's handler per screen.
#include "shell/back_button_control.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/gestures.h"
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
    if (!world || !world->GetGestures().BackKeyDown() || !backBtnHandler) return;
    if (CoveredFromOutside(*world)) return;
    backBtnHandler();
}

// What covers the middle of the screen answers the key: when that is not the lobby's (a
// full-screen video card of the ad service, which holds every touch beneath it), the key
// is not the screens' to use, as on a phone, where the video takes the key itself.
bool BackButtonControl::CoveredFromOutside(engine::World& world) const {
    const engine::Collider2D* top =
        world.GetGestures().Pick({engine::Screen::kLogicalWidth / 2, engine::Screen::kLogicalHeight / 2});
    if (!top) return false;
    auto rootOf = [](const engine::SceneObject& object) {
        const engine::SceneObject* root = &object;
        while (root->Parent()) root = root->Parent();
        return root;
    };
    return rootOf(top->Object()) != rootOf(Object());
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
