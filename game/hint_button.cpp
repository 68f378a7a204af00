// The hint button's states, its presses and its attention animation.
#include "game/hint_button.h"

#include "engine/tween.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"
#include "game/game_ui.h"
#include "game/panel_hint.h"
#include "kit/easing_util.h"
#include "kit/event_bus.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "storage/user_storage.h"
#include "storage/wallet.h"

namespace {

using Marlo::EventBusSystem::EventBus;

constexpr const char* kAttention = "attention";
// The left end of the pill that the bulb badge covers.
constexpr float kBadgeRoom = 104;

}  // namespace

void HintButton::Init(std::function<void()> use, std::function<void()> pause) {
    onUse = use ? std::move(use) : [] {};
    onPause = pause ? std::move(pause) : [] {};
    if (engine::Button* b = states[0].Get()) b->onClick = [this] { OnClick_Normal(); };
    if (engine::Button* b = states[1].Get()) b->onClick = [this] { OnClick_Using(); };
    if (engine::Button* b = states[2].Get()) b->onClick = [this] { OnClick_Pause(); };
    if (!subscribed_) {
        EventBus::Subscribe(this, &HintButton::OnGameEvent_NoParam);
        subscribed_ = true;
    }
    Set();
}

void HintButton::OnDestroyed() {
    if (subscribed_ && Marlo::EventBusSystem::EventBusInternal::IsExistInstance())
        EventBus::Unsubscribe(this, &HintButton::OnGameEvent_NoParam);
    subscribed_ = false;
}

void HintButton::Show(State state) {
    state_ = state;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (engine::Button* b = states[i].Get()) b->Object().SetActive(static_cast<int>(i) == static_cast<int>(state));
    const bool canOffer = popupControl && popupControl->popups[static_cast<int>(PopupType::hint)];
    if (engine::Button* b = states[0].Get()) b->SetEnabled(canOffer);
}

void HintButton::Set() {
    Show(State::Normal);
    UpdateHintCount();
    StopAni();
}

void HintButton::UseHint() {
    Show(State::Using);
    onUse();
}

void HintButton::SetPause() {
    Show(State::Pause);
    onPause();
}

void HintButton::UpdateHintCount() {
    if (engine::Label* l = lblHintNum.Get()) l->text = std::to_string(UserStorage::Hint());
}

void HintButton::PlayAni() {
    engine::SceneObject* target = tweener.Get();
    if (!target || animating_) return;
    animating_ = true;
    target->SetLocalScale({1, 1, 1});
    engine::ScaleTo(*target, {1.12f, 1.12f, 1}, 0.35f,
                    {.name = kAttention, .easing = EasingUtil::SineInOut, .loop = engine::TweenLoop::PingPong});
}

void HintButton::StopAni() {
    engine::SceneObject* target = tweener.Get();
    animating_ = false;
    if (!target) return;
    engine::StopTween(*target, kAttention);
    target->SetLocalScale({1, 1, 1});
}

void HintButton::OnClick_Normal() {
    if (popupControl && popupControl->popups[static_cast<int>(PopupType::hint)]) {
        if (auto* panel = popupControl->Open<PanelHint>(PopupType::hint))
            panel->Set(
                [this] {
                    const auto counted = [] { UserStorage::HintUseTimes(UserStorage::HintUseTimes() + 1); };
                    if (Wallet::Spend(Wallet::Kind::hint, 1, Wallet::Reason::useHint, counted)) UseHint();
                },
                [this] { UseHint(); });
    }
    EventBus::Dispatch(GameEventType::ClickIngameButton, std::string("Hint"));
}

void HintButton::OnClick_Using() {
    SetPause();
    EventBus::Dispatch(GameEventType::ClickIngameButton, std::string("PauseHint"));
}

void HintButton::OnClick_Pause() {
    EventBus::Dispatch(GameEventType::ClickIngameButton, std::string("ResumeHint"));
    UseHint();
}

void HintButton::OnGameEvent_NoParam(GameEventType e) {
    switch (e) {
        case GameEventType::OverBestMoves: PlayAni(); break;
        // The clear ends the attempt and its hint mode: the button behind the clear panel
        // offers a hint again rather than still reading as a running hint.
        case GameEventType::ClearLevel:
            StopAni();
            Show(State::Normal);
            break;
        case GameEventType::ChangeHintCount: UpdateHintCount(); break;
        default: break;
    }
}

HintButton& HintButton::Build(engine::SceneObject& parent, engine::Vector3 at, float width, float height) {
    engine::SceneObject& root = *parent.CreateChild("HintButton");
    root.SetLocalPosition(at);
    HintButton& button = root.AddComponent<HintButton>();
    const char* names[] = {"btnHint", "btnHintPause", "btnHintResume"};
    const char* keys[] = {"MJ_GAME_HINT", "MJ_GAME_HINT_PAUSE", "MJ_GAME_HINT_RESUME"};
    for (int i = 0; i < 3; ++i) {
        engine::Button& b = game_ui::AddButton(root, names[i], {0, 0, 0}, width, height, "");
        engine::Label& caption = game_ui::Caption(b);
        UiStyle::Localize(caption, keys[i]);
        // The caption takes the pill right of the bulb badge.
        caption.Object().SetLocalPosition({kBadgeRoom / 2, 4, 0});
        caption.width = width - kBadgeRoom - 36;
        button.states[static_cast<std::size_t>(i)] = &b;
    }
    // The bulb badge with the count, over the buttons' left end.
    engine::SceneObject& badge = *root.CreateChild("imgHint");
    badge.SetLocalPosition({-width / 2 + 58, 6, 0});
    auto& bulb = badge.AddComponent<engine::Sprite>();
    bulb.picture = "art/game/icons/hint.svg";
    bulb.width = bulb.height = 84;
    bulb.depth = 3;
    // The count on a small dark disc at the bulb's foot, readable over the red pill.
    engine::SceneObject& disc = *badge.CreateChild("imgCount");
    disc.SetLocalPosition({30, -28, 0});
    auto& dot = disc.AddComponent<FilledRect>();
    dot.width = dot.height = 46;
    dot.radius = 23;
    dot.SetColor(UiStyle::kNori);
    dot.depth = 4;
    // A sibling, not a child: the disc's colour would tint it.
    engine::Label& count = game_ui::AddLabel(badge, "lblHintNum", {30, -27, 0}, "0", 30, true, game_ui::kRice, 5);
    button.lblHintNum = &count;
    button.tweener = &root;
    return button;
}
