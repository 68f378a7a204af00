// The offer button's type, looks, availability checks and cool-down.
#include "rewards/reward_ad_button.h"

#include <chrono>
#include <cmath>

#include "engine/random.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"
#include "kit/event_bus.h"
#include "kit/style.h"
#include "platform/heyzap_control.h"
#include "storage/date_formats.h"
#include "storage/user_storage.h"

using Marlo::EventBusSystem::EventBus;

namespace {

void Show(const engine::Ref<engine::Button>& b, bool shown) {
    if (engine::Button* button = b.Get()) button->Object().SetActive(shown);
}

}  // namespace

PuzzleRewardType RewardAdButton::DrawRandomType() {
    const int r = engine::GameRandom().Range(0, 100);
    return r >= HINT_RATE ? PuzzleRewardType::Coin : PuzzleRewardType::Hint;
}

void RewardAdButton::Init(std::function<void(PuzzleRewardType)> onClick) { Init(PuzzleRewardType::Random, std::move(onClick)); }

void RewardAdButton::Init(PuzzleRewardType setType, std::function<void(PuzzleRewardType)> onClick) {
    onClick_ = std::move(onClick);
    engine::Ref<RewardAdButton> self(this);
    for (const auto* b : {&onButtonHint, &onButtonCoin})
        if (engine::Button* button = b->Get())
            button->onClick = [self] {
                if (self) self->Clicked();
            };
    for (const auto* b : {&offButtonHint, &offButtonCoin})
        if (engine::Button* button = b->Get()) button->SetEnabled(false);
    if (!subscribed_) {
        EventBus::Subscribe(this, &RewardAdButton::OnGameEvent_NoParam);
        subscribed_ = true;
    }
    initialised_ = true;
    SetRewardType(setType);
}

void RewardAdButton::SetRewardType(PuzzleRewardType setType) {
    rewardSetType = setType;
    held_ = false;
    DrawType();
    CheckState();
    StartChecks();
}

void RewardAdButton::DrawType() {
    rewardType = rewardSetType == PuzzleRewardType::Random ? DrawRandomType() : rewardSetType;
}

void RewardAdButton::Clicked() {
    if (!IsActiveShown()) return;
    const PuzzleRewardType offered = rewardType;
    // Copied: the handler may set the offer up again.
    const std::function<void(PuzzleRewardType)> click = onClick_;
    if (click) click(offered);
    DrawType();
    if (!held_) CheckState();
}

void RewardAdButton::SetRemainTime(int minutes) {
    maxRemainSec = 60 * minutes;
    held_ = false;
    ComputeTarget();
    showRemain = true;
    if (engine::Label* label = lblRemainTime.Get()) {
        label->text.clear();
        label->Object().SetActive(true);
    }
    CheckState();
    StartChecks();
}

void RewardAdButton::ComputeTarget() {
    using namespace std::chrono;
    const std::optional<DateFormats::WallTime> stored =
        DateFormats::ParseInvariant(UserStorage::RewardedTimeFromTitle(), UserStorage::TIME_FORMAT);
    targetTimeForReward = stored ? TimeUtil::ToLocal(floor<milliseconds>(*stored)) + seconds(maxRemainSec)
                                 : TimeUtil::Now() - seconds(maxRemainSec);
}

void RewardAdButton::HideAllButtons() {
    held_ = true;
    ApplyLook(false, false);
    for (const auto* b : {&onButtonHint, &onButtonCoin, &offButtonHint, &offButtonCoin}) Show(*b, false);
}

bool RewardAdButton::IsAvailable() const { return HeyzapControl::instance().IsRewardVideoAvailable(); }

bool RewardAdButton::IsActiveShown() const {
    const engine::Button* active = (rewardType == PuzzleRewardType::Hint ? onButtonHint : onButtonCoin).Get();
    return active && active->Object().ActiveInHierarchy() && active->IsEnabled();
}

void RewardAdButton::ApplyLook(bool active, bool inactive) {
    const bool hint = rewardType == PuzzleRewardType::Hint;
    Show(onButtonHint, hint && active);
    Show(offButtonHint, hint && inactive);
    Show(onButtonCoin, !hint && active);
    Show(offButtonCoin, !hint && inactive);
}

void RewardAdButton::CheckState() {
    if (!initialised_ || held_) return;
    const bool available = IsAvailable();
    if (!showRemain) return ApplyLook(available, !available);

    engine::Label* label = lblRemainTime.Get();
    if (!available) {
        if (label) label->text.clear();
        return ApplyLook(false, false);
    }
    const float left = TimeUtil::Diff(targetTimeForReward, TimeUtil::Now());
    const int remaining = static_cast<int>(std::floor(left));
    if (remaining < 0) {
        showRemain = false;
        if (label) label->Object().SetActive(false);
        return ApplyLook(true, false);
    }
    ApplyLook(false, true);
    if (label) label->text = TimeUtil::ConvertTime(static_cast<float>(remaining));
}

void RewardAdButton::StartChecks() {
    if (!initialised_ || !Object().ActiveInHierarchy() || !GetWorld()) return;
    if (checks_.IsRunning()) return;
    checks_ = GetWorld()->Steps().Start(
        [](RewardAdButton* button) -> engine::Routine {
            while (true) {
                co_await engine::WaitForSeconds{CHECK_INTERVAL};
                button->CheckState();
            }
        }(this),
        &Object(), engine::StepLife::UntilDisabled);
}

void RewardAdButton::OnEnabled() {
    CheckState();
    StartChecks();
}

void RewardAdButton::OnDisabled() { checks_.Stop(); }

void RewardAdButton::OnDestroyed() {
    if (subscribed_ && Marlo::EventBusSystem::EventBusInternal::IsExistInstance())
        EventBus::Unsubscribe(this, &RewardAdButton::OnGameEvent_NoParam);
    subscribed_ = false;
}

void RewardAdButton::OnGameEvent_NoParam(GameEventType e) {
    if (e != GameEventType::ChangeRewardedTimeFromTitle || maxRemainSec <= 0) return;
    SetRemainTime(maxRemainSec / 60);
}

// ---- the standard look ----

namespace {

engine::Button& MakeLook(engine::SceneObject& parent, const std::string& name, const std::string& key, const char* icon,
                         const RewardAdButton::Look& look, bool active) {
    engine::SceneObject& object = *parent.CreateChild(name);
    engine::Button& button = engine::MakeButton(object, active ? UiStyle::kButtonPicture : UiStyle::kButtonQuietPicture,
                                                std::max(look.width, UiStyle::kMinTouch), std::max(look.height, UiStyle::kMinTouch),
                                                UiStyle::kButtonBorder);
    if (active) button.pressedPicture = UiStyle::kButtonPressedPicture;
    if (auto* sprite = object.GetComponent<engine::Sprite>()) sprite->depth = 1;

    const float iconSize = std::min(look.height - 44, 84.0f);
    const float iconX = -look.width / 2 + 28 + iconSize / 2;
    engine::SceneObject& picture = *object.CreateChild("imgIcon");
    picture.SetLocalPosition({iconX, 4, 0});
    auto& sprite = picture.AddComponent<engine::Sprite>();
    sprite.picture = icon;
    sprite.width = sprite.height = iconSize;
    sprite.depth = 3;
    if (!active) sprite.SetAlpha(0.55f);
    // The play mark says a video comes first.
    engine::SceneObject& mark = *picture.CreateChild("imgVideo");
    mark.SetLocalPosition({iconSize * 0.36f, -iconSize * 0.3f, 0});
    auto& play = mark.AddComponent<engine::Sprite>();
    play.picture = "art/icons/video.svg";
    play.width = play.height = iconSize * 0.5f;
    play.depth = 4;
    if (!active) play.SetAlpha(0.55f);

    engine::SceneObject& text = *object.CreateChild("lbl" + name);
    const float left = iconX + iconSize / 2 + 8;
    const float right = look.width / 2 - 24;
    text.SetLocalPosition({(left + right) / 2, 3, 0});
    engine::Label& label = UiStyle::AddText(text, key, UiStyle::kFontHeader, look.textSize, right - left, look.height - 20);
    label.depth = 2;
    label.shrinkToFit = true;
    label.SetColor(active ? UiStyle::kRice : UiStyle::kTextDark.Faded(0.6f));
    return button;
}

}  // namespace

RewardAdButton& RewardAdButton::Build(engine::SceneObject& parent, const std::string& name, const Look& look) {
    engine::SceneObject& object = *parent.CreateChild(name);
    RewardAdButton& offer = object.AddComponent<RewardAdButton>();
    offer.onButtonHint = &MakeLook(object, "btnHintOn", look.hintKey, "art/game/icons/hint.svg", look, true);
    offer.offButtonHint = &MakeLook(object, "btnHintOff", look.hintKey, "art/game/icons/hint.svg", look, false);
    offer.onButtonCoin = &MakeLook(object, "btnCoinOn", look.coinKey, "art/game/icons/coin.svg", look, true);
    offer.offButtonCoin = &MakeLook(object, "btnCoinOff", look.coinKey, "art/game/icons/coin.svg", look, false);
    for (const auto* b : {&offer.onButtonHint, &offer.offButtonHint, &offer.onButtonCoin, &offer.offButtonCoin})
        (*b)->Object().SetActive(false);
    if (look.remainLabel) {
        engine::SceneObject& remain = *object.CreateChild("lblRemainTime");
        remain.SetLocalPosition({0, -look.height / 2 - 34, 0});
        engine::Label& label = UiStyle::AddLabel(remain, "", UiStyle::kFontHeader, 40, look.width, 56);
        label.depth = 2;
        offer.lblRemainTime = &label;
        remain.SetActive(false);
    }
    return offer;
}
