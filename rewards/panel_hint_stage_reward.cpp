// The reward popup's filling, crediting, box opening and flying icons.
#include "rewards/panel_hint_stage_reward.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/world.h"
#include "kit/easing_util.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "rewards/number_plus_actor.h"
#include "rewards/reward_rays.h"
#include "rewards/reward_sound.h"
#include "storage/user_storage.h"
#include "storage/wallet.h"

namespace {

constexpr float kCardWidth = 820;
constexpr float kCardHeight = 1000;
constexpr float kBoxSize = 330;
constexpr engine::Vector3 kBoxAt{0, -10, 0};
constexpr engine::Vector3 kCounterAt{0, 282, 0};
constexpr engine::Vector3 kCounterIconAt{-120, 282, 0};
constexpr float kIconSize = 112;
constexpr float kStartMove = 0.45f;
constexpr float kEndMove = 0.5f;
// Where the icons pause in a fan above the box before they fly to the counter.
constexpr std::array<engine::Vector3, 5> kIconPlaces{{{-250, 110, 0}, {-130, 200, 0}, {0, 236, 0}, {130, 200, 0}, {250, 110, 0}}};
constexpr std::array<const char*, 5> kBoxNames{"normal", "bronze", "silver", "gold", "star"};

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// ---- one flying icon ----

PanelHintStageReward::Reward::Reward(engine::SceneObject& object, engine::Vector3 origin, engine::Vector3 target,
                                     float startDuration, float endDuration, std::function<void()> onLanded)
    : root(&object), hint(object.FindChild("Hint")), coin(object.FindChild("Coin")) {
    const engine::Vector3 placed = object.LocalPosition();
    auto& start = object.AddComponent<engine::PositionTween>();
    start.from = origin;
    start.to = placed;
    start.duration = startDuration;
    start.easing = EasingUtil::BackOut;
    auto& startScale = object.AddComponent<engine::ScaleTween>();
    startScale.from = {0, 0, 1};
    startScale.to = {1, 1, 1};
    startScale.duration = start.duration;
    startScale.delay = start.delay;
    startScale.easing = EasingUtil::BackOut;
    auto& end = object.AddComponent<engine::PositionTween>();
    end.from = placed;
    end.to = target;
    end.delay = start.delay + start.duration;
    end.duration = endDuration;
    end.easing = EasingUtil::QuadIn;
    auto& endScale = object.AddComponent<engine::ScaleTween>();
    // Shrinking only over the last part of the flight keeps the icon readable on its way.
    endScale.from = {1, 1, 1};
    endScale.to = {0, 0, 1};
    endScale.delay = end.delay;
    endScale.duration = end.duration;
    endScale.easing = EasingUtil::QuadIn;
    endScale.onFinished = std::move(onLanded);
    tweenStart = &start;
    tweenStartScale = &startScale;
    tweenEnd = &end;
    tweenEndScale = &endScale;
}

float PanelHintStageReward::Reward::GetTweenEndingTime() const {
    const engine::PositionTween* end = tweenEnd.Get();
    return end ? end->delay + end->duration : 0;
}

void PanelHintStageReward::Reward::Play(PuzzleRewardType type) {
    engine::SceneObject* object = root.Get();
    if (!object) return;
    object->SetActive(true);
    SetActive(hint, type == PuzzleRewardType::Hint);
    SetActive(coin, type != PuzzleRewardType::Hint);
    // The end tweens first, so that the start tweens' beginning is what shows.
    for (engine::Tween* t : {static_cast<engine::Tween*>(tweenEnd.Get()), static_cast<engine::Tween*>(tweenEndScale.Get()),
                             static_cast<engine::Tween*>(tweenStart.Get()), static_cast<engine::Tween*>(tweenStartScale.Get())})
        if (t) t->ResetToBeginning();
    for (engine::Tween* t : {static_cast<engine::Tween*>(tweenStart.Get()), static_cast<engine::Tween*>(tweenStartScale.Get()),
                             static_cast<engine::Tween*>(tweenEnd.Get()), static_cast<engine::Tween*>(tweenEndScale.Get())})
        if (t) t->PlayForward();
}

// ---- the popup ----

void PanelHintStageReward::Init(PopupType type) {
    PopupBase::Init(type);
    for (const auto& icon : rewardList) SetActive(icon, false);
}

int PanelHintStageReward::IconCount() const {
    return std::max(0, std::min(rewardNum, static_cast<int>(rewards.size())));
}

void PanelHintStageReward::Set(PuzzleRewardType type, int num, Mode mode) { Set(type, num, mode, GiftBoxType::Normal); }

void PanelHintStageReward::SetDailyReward(PuzzleRewardType type, int num, DailyClearType clearType) {
    Set(type, num, Mode::Bonus, static_cast<GiftBoxType>(static_cast<int>(clearType)));
}

void PanelHintStageReward::Set(PuzzleRewardType type, int num, Mode mode, GiftBoxType boxType) {
    Set(type, num, mode, boxType, Wallet::Reason::rewardPopup, {});
}

void PanelHintStageReward::Set(PuzzleRewardType type, int num, Mode mode, GiftBoxType boxType, Wallet::Reason reason,
                               const std::function<void()>& with) {
    rewardNum = num;
    rewardType = type;
    if (engine::Label* label = lblRewardCount.Get()) label->text = fmt::format("+{0}", num);
    for (std::size_t i = 0; i < closedBoxes.size(); ++i) SetActive(closedBoxes[i], static_cast<int>(i) == static_cast<int>(boxType));
    for (std::size_t i = 0; i < openedBoxes.size(); ++i) SetActive(openedBoxes[i], static_cast<int>(i) == static_cast<int>(boxType));
    SetMode(mode, reason, with);
}

void PanelHintStageReward::SetMode(Mode mode, Wallet::Reason reason, const std::function<void()>& with) {
    const bool coin = rewardType == PuzzleRewardType::Coin;
    const bool hint = rewardType == PuzzleRewardType::Hint;
    if (NumberPlusActor* counter = hintNumActor.Get())
        counter->SetNumberDirectly(static_cast<float>(coin ? UserStorage::Coin() : hint ? UserStorage::Hint() : 0));
    SetActive(rewardCoin, !hint);
    SetActive(receiveBtnMarkCoin, !hint);
    SetActive(rewardHint, hint);
    SetActive(receiveBtnMarkHint, hint);
    // Credited now, before any animation: whatever happens to the popup, the reward is kept.
    if (coin || hint) Wallet::Credit(coin ? Wallet::Kind::coin : Wallet::Kind::hint, rewardNum, reason, with);
    for (std::size_t i = 0; i < modes.size(); ++i) SetActive(modes[i], static_cast<int>(i) == static_cast<int>(mode));
}

void PanelHintStageReward::Open(std::function<void()> finishOpening, std::function<void()> closed) {
    StopAct();
    for (const auto& icon : rewardList) SetActive(icon, false);
    if (actSteps.size() > 1) {
        if (engine::SceneObject* closedStep = actSteps[0].Get()) {
            closedStep->SetActive(true);
            engine::StopTween(*closedStep, "shake");
            closedStep->SetLocalScale({1, 1, 1});
            closedStep->SetLocalEulerAngles({0, 0, 0});
        }
        SetActive(actSteps[1], false);
    }
    PopupBase::Open(std::move(finishOpening), std::move(closed));
}

void PanelHintStageReward::OnFinishOpening() {
    PopupBase::OnFinishOpening();
    // The closed box gives a short shake, then the opened one pops up with its glow.
    if (actSteps.size() > 1)
        if (engine::SceneObject* closedStep = actSteps[0].Get()) {
            engine::Ref<PanelHintStageReward> self(this);
            engine::RotateTo(*closedStep, {0, 0, 8}, 0.06f,
                             {.name = "shake", .easing = EasingUtil::QuadOut, .onComplete = [self] {
                                  if (!self || self->actSteps.size() < 2) return;
                                  SetActive(self->actSteps[0], false);
                                  if (engine::SceneObject* opened = self->actSteps[1].Get()) {
                                      opened->SetActive(true);
                                      opened->SetLocalScale({0.6f, 0.6f, 1});
                                      engine::ScaleTo(*opened, {1, 1, 1}, 0.25f, {.name = "pop", .easing = EasingUtil::BackOut});
                                  }
                              }});
        }
    StartAct();
}

void PanelHintStageReward::StartAct() {
    const int n = IconCount();
    remainHintNumForAct = rewardNum;
    hintNumPerReward = n > 0 ? rewardNum / n + (rewardNum % n != 0) : 0;  // rounded up, with no overflow
    engine::World* world = GetWorld();
    if (!world) return;
    const float ending = rewards.empty() ? 0 : rewards.front().GetTweenEndingTime();
    engine::Ref<PanelHintStageReward> self(this);
    closeStep_ = world->Steps().After(
        ending + static_cast<float>(n) * TWEEN_DELAY + CLOSE_WAIT,
        [self] {
            if (self) self->CloseSelf();
        },
        &Object(), engine::StepLife::UntilDisabled);
    for (const auto& icon : rewardList) SetActive(icon, false);
    actStep_ = world->Steps().Start(
        [](PanelHintStageReward* panel, int count) -> engine::Routine {
            for (int i = 0; i < count; ++i) {
                co_await engine::WaitForSeconds{TWEEN_DELAY};
                Reward& reward = panel->rewards[static_cast<std::size_t>(i)];
                reward.Play(panel->rewardType);
                RewardSound::Play(panel->GetWorld(), "SFX_UI_HintAppear");
                panel->soundSteps_.push_back(panel->GetWorld()->Steps().After(
                    std::max(0.0f, reward.GetTweenEndingTime() - COLLECT_LEAD),
                    [world = panel->GetWorld()] { RewardSound::Play(world, "SFX_UI_HintCollect"); }, &panel->Object(),
                    engine::StepLife::UntilDisabled));
            }
        }(this, n),
        &Object(), engine::StepLife::UntilDisabled);
}

void PanelHintStageReward::OnRewardActEnd() {
    const int share = std::min(remainHintNumForAct, hintNumPerReward);
    remainHintNumForAct -= share;
    if (NumberPlusActor* counter = hintNumActor.Get()) counter->Plus(static_cast<float>(share), COUNT_DURATION, {});
    if (engine::SceneObject* target = rewardEndTarget.Get()) {
        engine::StopTween(*target, "bump");
        target->SetLocalScale({1.25f, 1.25f, 1});
        engine::ScaleTo(*target, {1, 1, 1}, 0.15f, {.name = "bump", .easing = EasingUtil::QuadOut});
    }
}

void PanelHintStageReward::StopAct() {
    actStep_.Stop();
    closeStep_.Stop();
    for (engine::StepHandle& s : soundSteps_) s.Stop();
    soundSteps_.clear();
}

void PanelHintStageReward::Close(bool tween) {
    StopAct();
    PopupBase::Close(tween);
}

void PanelHintStageReward::CloseSelf() {
    if (popupControl && popupControl->IsOpen(popupType))
        popupControl->Close(popupType, false);
    else
        Close(false);
}

PanelHintStageReward& PanelHintStageReward::Build(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = *parent.CreateChild(name);
    const UiStyle::Card made = UiStyle::MakeCard(object, {.width = kCardWidth});
    engine::SceneObject& card = *made.card;
    if (auto* face = card.GetComponent<engine::Sprite>()) face->height = kCardHeight;
    PanelHintStageReward& panel = object.AddComponent<PanelHintStageReward>();

    // The look of the bonus mode: its title.
    engine::SceneObject& bonus = *card.CreateChild("modeBonus");
    engine::SceneObject& title = *bonus.CreateChild("lblTitle");
    title.SetLocalPosition({0, kCardHeight / 2 - UiStyle::kCardPadding - UiStyle::kTitleHeight / 2, 0});
    UiStyle::AddText(title, "MJ_REWARD_TITLE", UiStyle::kFontHeader, UiStyle::kTitleSize, kCardWidth - 2 * UiStyle::kCardPadding,
                     UiStyle::kTitleHeight)
        .depth = 2;
    panel.modes.emplace_back(&bonus);

    // The counter the icons fly to: the user's count of the item, counting up as they land.
    engine::SceneObject& counter = *card.CreateChild("Counter");
    counter.SetLocalPosition(kCounterAt);
    auto& pill = counter.AddComponent<FilledRect>();
    pill.width = 340;
    pill.height = 104;
    pill.radius = 52;
    pill.depth = 1;
    pill.SetColor(UiStyle::kRiceShade);
    engine::SceneObject& number = *counter.CreateChild("lblCount");
    number.SetLocalPosition({50, 2, 0});
    engine::Label& count = UiStyle::AddLabel(number, "0", UiStyle::kFontHeader, 56, 220, 90);
    count.depth = 3;
    NumberPlusActor& actor = number.AddComponent<NumberPlusActor>();
    actor.lblNumber = &count;
    panel.hintNumActor = &actor;
    engine::SceneObject& target = *card.CreateChild("RewardEndTarget");
    target.SetLocalPosition(kCounterIconAt);
    panel.rewardEndTarget = &target;
    panel.receiveBtnMarkCoin = &UiStyle::AddPicture(target, "imgCoin", {}, "art/game/icons/coin.svg", 96, 96, 4).Object();
    panel.receiveBtnMarkHint = &UiStyle::AddPicture(target, "imgHint", {}, "art/game/icons/hint.svg", 96, 96, 4).Object();

    // Step 0: the closed box; step 1: the opened one in its glow, with the amount.
    engine::SceneObject& closedStep = *card.CreateChild("Step_0");
    closedStep.SetLocalPosition(kBoxAt);
    engine::SceneObject& openedStep = *card.CreateChild("Step_1");
    openedStep.SetLocalPosition(kBoxAt);
    AddRays(openedStep, "imgRays", {0, 20, 0}, 620, 360, 12);
    for (std::size_t i = 0; i < kBoxNames.size(); ++i) {
        const std::string box = kBoxNames[i];
        panel.closedBoxes.emplace_back(
            &UiStyle::AddPicture(closedStep, "imgBoxClosed_" + box, {}, "art/rewards/box_" + box + "_closed.svg", kBoxSize, kBoxSize, 3)
                 .Object());
        panel.openedBoxes.emplace_back(
            &UiStyle::AddPicture(openedStep, "imgBoxOpened_" + box, {}, "art/rewards/box_" + box + "_opened.svg", kBoxSize, kBoxSize, 3)
                 .Object());
    }
    panel.actSteps = {&closedStep, &openedStep};
    openedStep.SetActive(false);

    engine::SceneObject& amount = *card.CreateChild("Amount");
    amount.SetLocalPosition({0, -300, 0});
    panel.rewardCoin = &UiStyle::AddPicture(amount, "imgCoin", {-110, 0, 0}, "art/game/icons/coin.svg", 110, 110, 3).Object();
    panel.rewardHint = &UiStyle::AddPicture(amount, "imgHint", {-110, 0, 0}, "art/game/icons/hint.svg", 110, 110, 3).Object();
    engine::SceneObject& amountText = *amount.CreateChild("lblRewardCount");
    amountText.SetLocalPosition({40, 0, 0});
    engine::Label& amountLabel = UiStyle::AddLabel(amountText, "+0", UiStyle::kFontHeader, 96, 240, 120);
    amountLabel.depth = 3;
    amountLabel.alignment = engine::TextAlign::Left;
    amountLabel.SetColor(UiStyle::kAccentPressed);
    panel.lblRewardCount = &amountLabel;

    // The flying icons, above everything on the card.
    engine::SceneObject& flying = *card.CreateChild("Rewards");
    engine::Ref<PanelHintStageReward> self(&panel);
    for (std::size_t i = 0; i < kIconPlaces.size(); ++i) {
        engine::SceneObject& icon = *flying.CreateChild(fmt::format("Reward{}", i));
        icon.SetLocalPosition(kIconPlaces[i]);
        UiStyle::AddPicture(icon, "Hint", {}, "art/game/icons/hint.svg", kIconSize, kIconSize, 6);
        UiStyle::AddPicture(icon, "Coin", {}, "art/game/icons/coin.svg", kIconSize, kIconSize, 6);
        panel.rewardList.emplace_back(&icon);
        panel.rewards.emplace_back(icon, kBoxAt + engine::Vector3{0, 30, 0}, kCounterIconAt, kStartMove, kEndMove, [self] {
            if (self) self->OnRewardActEnd();
        });
        icon.SetActive(false);
    }
    return panel;
}
