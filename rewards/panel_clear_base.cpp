// The clear panels' shared opening, filling, act timer, skip, next, offer and sounds.
#include "rewards/panel_clear_base.h"

#include <fmt/format.h>

#include "catalogue/block_theme_infos.h"
#include "catalogue/game_mode_control.h"
#include "catalogue/global_data.h"
#include "catalogue/player_infos.h"
#include "engine/audio.h"
#include "engine/world.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "platform/heyzap_control.h"
#include "rewards/cur_player.h"
#include "rewards/panel_hint_stage_reward.h"
#include "rewards/panel_lock_player_info.h"
#include "rewards/reward_ad_button.h"
#include "rewards/reward_amount.h"
#include "storage/user_storage.h"

namespace {

using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

// One instance sits in the current world's slot. The number is not a running total: it goes back
// to 0 when the character offer comes due.
struct ClearCounts {
    int openCount = 0;
};

// Replaces the button's click handler. An empty reference is skipped, so a panel built without one
// of its buttons still initialises.
void Hook(const engine::Ref<engine::Button>& button, std::function<void()> click) {
    if (engine::Button* b = button.Get()) b->onClick = std::move(click);
}

void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// For references to components: it switches the whole object that carries the component. Null is
// ignored here and in the overload above, so optional parts need no test at the call.
template <class T>
void Show(const engine::Ref<T>& part, bool shown) {
    if (T* p = part.Get()) p->Object().SetActive(shown);
}

}  // namespace

int& PanelClearBase::openCount() { return engine::World::Current().Slot<ClearCounts>().openCount; }

void PanelClearBase::Init(PopupType type) {
    PopupBase::Init(type);
    engine::Ref<PanelClearBase> self(this);
    // Turns a member function into a click handler that holds a reference to the panel instead of
    // a bare this, and tests it on each click, so a click that arrives once the reference is empty
    // does nothing.
    auto call = [self](void (PanelClearBase::*click)()) {
        return [self, click] {
            if (self) ((*self).*click)();
        };
    };
    Hook(btnActSkip, call(&PanelClearBase::OnClick_ActSkip));
    Hook(btnNext, call(&PanelClearBase::OnClick_Next));
    Hook(btnPlayerSelect, call(&PanelClearBase::OnClick_PlayerSelect));
    Hook(btnBuyPlayer, call(&PanelClearBase::OnClick_BuyPlayer));
    if (CurPlayer* face = curPlayer.Get()) face->Init();
    if (RewardAdButton* bonus = btnReward.Get())
        bonus->Init([self](PuzzleRewardType t) {
            if (self) self->OnClick_Reward(t);
        });
}

void PanelClearBase::Open(std::function<void()> finishOpening, std::function<void()> closed) {
    PopupBase::Open(std::move(finishOpening), std::move(closed));
    if (RewardAdButton* bonus = btnReward.Get()) bonus->SetRewardType(PuzzleRewardType::Random);
    PlaySound(soundClear);
    // Set reads this count when choosing the offer, so Open has to come first for the current
    // opening to be included.
    ++openCount();
    if (services.audio) services.audio->Pause(engine::SoundCategory::BGM, BGM_PAUSE_FADE);
    // The flag keeps a second Open without a Close in between from registering the same handlers
    // twice.
    if (!subscribed_) {
        EventBus::Subscribe(this, &PanelClearBase::OnGameEvent_NoParam);
        EventBus::Subscribe(this, &PanelClearBase::OnGameEvent);
        subscribed_ = true;
    }
}

// The timer and the delayed sounds are stopped before the base closes, so neither can act on a
// closed panel. The bus is touched only while its instance exists, but the flag is cleared either
// way, so the next Open subscribes again.
void PanelClearBase::Close(bool tween) {
    actTimer_.Stop();
    CancelPendingSounds();
    if (subscribed_ && Marlo::EventBusSystem::EventBusInternal::IsExistInstance()) {
        EventBus::Unsubscribe(this, &PanelClearBase::OnGameEvent_NoParam);
        EventBus::Unsubscribe(this, &PanelClearBase::OnGameEvent);
    }
    subscribed_ = false;
    PopupBase::Close(tween);
}

// Puts the panel into its act but does not start the timer; that takes a separate StartActTimer
// call. Empty callbacks become functions that do nothing, so the later calls need no test.
void PanelClearBase::Set(int totalMove, GameClearResult clearResult, std::function<void()> actEnd,
                         std::function<void()> next) {
    result = clearResult;
    onOpeningActEnd = actEnd ? std::move(actEnd) : [] {};
    onClickNext = next ? std::move(next) : [] {};
    // The lock is asked for once per filling and kept; SetButtonsActive and OnClick_Next both use
    // the stored answer.
    lockNextButton = IsNextLocked();
    // A timer left from an earlier filling would otherwise end the new act too soon.
    actTimer_.Stop();
    Show(btnActSkip, true);
    SetButtonsActive(false);

    SetTexts(totalMove, clearResult);

    SetRewardAndBuyablePlayerButton();

    if (CurPlayer* face = curPlayer.Get()) face->Set();
    if (const GameModeControl* packs = services.modeControl)
        if (engine::Sprite* plate = levelMark.Get()) plate->picture = packs->GetPlatePicture(GlobalData::CurStageType());
    Show(levelMark, services.modeControl != nullptr);
}

// Works from its arguments and not from the stored result, so it can run before Set. The strings
// are fetched first because ResultString reads them.
void PanelClearBase::SetTexts(int totalMove, GameClearResult clearResult) {
    moveString = UiStyle::Text("QB_UI_0017");
    resultString_1 = UiStyle::Text("QB_UI_0041");
    resultString_2 = UiStyle::Text("QB_UI_0020");
    resultString_3 = UiStyle::Text("QB_UI_0067");
    resultString_4 = UiStyle::Text("QB_UI_0042");
    if (engine::Label* l = lblResult.Get()) l->text = ResultString(clearResult);
    if (engine::Label* l = lblMove.Get()) l->text = fmt::format("{0}: {1}", moveString, totalMove);
    if (const GameModeControl* packs = services.modeControl)
        if (engine::Label* l = levelMarkName.Get()) l->text = packs->GetModeName(GlobalData::CurStageType());
}

std::string PanelClearBase::ResultString(GameClearResult r) const {
    switch (r) {
        case GameClearResult::good: return resultString_1;
        case GameClearResult::great: return resultString_2;
        case GameClearResult::wonderful: return resultString_3;
        case GameClearResult::perfect: return resultString_4;
    }
    // Reached only by a value outside the four ratings, which gives an empty label.
    return std::string();
}

// Shows either the character offer or the bonus video, never both. With the limit at 5, openings
// one to four show the bonus; the fifth tries a character and falls back to the bonus if there is
// no candidate or no popup for it.
void PanelClearBase::SetRewardAndBuyablePlayerButton() {
    Show(btnBuyPlayer, false);
    offeredPlayer = -1;
    bool offered = false;
    if (openCount() >= OPEN_COUNT_BUYABLE_PLAYER) {
        // Reset before the candidates are known, so a fifth opening with nothing to offer also
        // starts a new round of five.
        openCount() = 0;
        const std::vector<int> candidates = buyablePlayers ? buyablePlayers() : std::vector<int>{};
        // The offer opens the locked-character popup; without it there is nothing to offer.
        if (!candidates.empty() && HasPopup(PopupType::lockPlayerInfo)) {
            // The result is used directly as an index, so Range must exclude its upper bound:
            // three candidates may give 0, 1 or 2.
            const int pick = GetWorld()->Random().Range(0, static_cast<int>(candidates.size()));
            offeredPlayer = candidates[static_cast<std::size_t>(pick)];
            if (engine::Sprite* picture = textureBuyablePlayer.Get())
                ShowPlayerLook(*picture, services.players, offeredPlayer);
            Show(btnBuyPlayer, true);
            offered = true;
        }
    }
    ShowBonusOffer(!offered);
}

void PanelClearBase::BuildBuyPlayerButton(engine::SceneObject& card, float y) {
    constexpr float kWidth = 460;
    engine::Button& buy = UiStyle::AddButton(card, "btnBuyPlayer", "MJ_CLEAR_NEW_FRIEND", kWidth);
    buy.Object().SetLocalPosition({0, y, 0});
    textureBuyablePlayer = &UiStyle::AddPicture(buy.Object(), "imgBuyablePlayer", {-170, 8, 0},
                                                "art/game/characters/Sushi_01.svg", 110, 55, 3);
    if (auto* caption = buy.Object().GetComponentInChildren<engine::Label>()) {
        caption->Object().SetLocalPosition({60, caption->Object().LocalPosition().y, 0});
        // 460 - 40 - 120 leaves the caption 300 wide, making room for the picture on its left.
        caption->width = kWidth - 40 - 120;
    }
    buy.Object().SetActive(false);
    btnBuyPlayer = &buy;
}

void PanelClearBase::BuildActSkip(engine::SceneObject& popup) {
    engine::SceneObject& skip = *popup.CreateChild("btnActSkip");
    skip.AddComponent<engine::Panel>().depth = 5;
    UiStyle::AddTouchShield(skip);
    engine::Button& skipButton = skip.AddComponent<engine::Button>();
    skipButton.resizeCollider = false;
    skip.SetActive(false);
    btnActSkip = &skipButton;
}

// The label's height follows from the font size: size 30 gives 48.
engine::Label& PanelClearBase::AddCaption(engine::SceneObject& parent, const std::string& name, engine::Vector3 at,
                                          const std::string& key, float size, bool header, float width, int depth) {
    engine::SceneObject& object = *parent.CreateChild(name);
    object.SetLocalPosition(at);
    const std::string_view font = header ? UiStyle::kFontHeader : UiStyle::kFontNormal;
    engine::Label& label = key.empty() ? UiStyle::AddLabel(object, "", font, size, width, size * 1.6f)
                                       : UiStyle::AddText(object, key, font, size, width, size * 1.6f);
    label.depth = depth;
    label.shrinkToFit = true;
    return label;
}

void PanelClearBase::ShowBonusOffer(bool shown) { Show(btnReward, shown); }

// Restarting replaces the pending timer, so only the latest one can end the act. The step is also
// bound to the panel's object and lasts only until that is disabled.
void PanelClearBase::StartActTimer(float seconds) {
    actTime_ = seconds;
    actTimer_.Stop();
    engine::Ref<PanelClearBase> self(this);
    actTimer_ = GetWorld()->Steps().After(
        seconds,
        [self] {
            if (self) self->OnOpeningActEnd();
        },
        &Object(), engine::StepLife::UntilDisabled);
}

// The skip button's own active flag is the record of the act; there is no separate state. Without
// a skip button the act never counts as running, and the back key goes straight to Next.
bool PanelClearBase::IsActRunning() const {
    const engine::Button* skip = btnActSkip.Get();
    return skip && skip->Object().ActiveSelf();
}

void PanelClearBase::SetButtonsActive(bool enabled) {
    Show(btnPlayerSelect, enabled && HasPopup(PopupType::playerSelect));
    Show(btnNext, enabled && !lockNextButton);
    Show(nextButtonDesc, enabled && !lockNextButton);
    // clearDesc refers to a scene object and not to a component, hence the raw pointer and the
    // other overload of Show.
    Show(clearDesc.Get(), !enabled);
}

void PanelClearBase::OnOpeningActEnd() {
    actTimer_.Stop();
    Show(btnActSkip, false);
    SetButtonsActive(true);
    if (services.audio) services.audio->Resume(engine::SoundCategory::BGM, BGM_RESUME_FADE);
    // Called through a copy, because the callback may fill the panel again and so replace the
    // member while it is running.
    const std::function<void()> then = onOpeningActEnd;
    then();
}

// The timer stops first so that the act ends once. OnOpeningActEnd then hides the skip button,
// which makes a second tap fail the test above.
void PanelClearBase::OnClick_ActSkip() {
    if (!IsActRunning()) return;
    actTimer_.Stop();
    SkipAct();
    OnOpeningActEnd();
}

void PanelClearBase::OnClickByAndroidBackButton() {
    if (IsActRunning())
        OnClick_ActSkip();
    else
        OnClick_Next();
}

void PanelClearBase::OnClick_Next() {
    if (IsButtonsDisabled() || lockNextButton) return;
    // Copied before closing, so the call after it does not depend on the panel's members. The
    // callback runs once the close has been requested.
    const std::function<void()> next = onClickNext;
    CloseWithoutTween();
    next();
}

void PanelClearBase::OnClick_PlayerSelect() {
    if (IsButtonsDisabled() || !HasPopup(PopupType::playerSelect)) return;
    popupControl->Open(PopupType::playerSelect);
}

void PanelClearBase::OnClick_BuyPlayer() {
    if (offeredPlayer < 0 || !HasPopup(PopupType::lockPlayerInfo)) return;
    // The cast guards against another kind of popup being registered under this type; in that case
    // it opens without being given the character.
    if (auto* lock = dynamic_cast<PanelLockPlayerInfo*>(popupControl->Open(PopupType::lockPlayerInfo)))
        lock->Set(offeredPlayer);
}

void PanelClearBase::OnClick_Reward(PuzzleRewardType t) {
    // Hidden before the video starts, so the same offer cannot be tapped twice.
    ShowBonusOffer(false);
    // Hint gives "clear_Hint"; any other type gives "clear_Coin". Both ad events carry the same
    // string.
    const std::string placement = fmt::format("clear_{0}", t == PuzzleRewardType::Hint ? "Hint" : "Coin");
    EventBus::Dispatch(GameEventType::CLICK_AD, placement);
    // The popup control outlives the panel, which may have closed by the time the video ends.
    engine::Ref<PopupControl> control = popupControl;
    HeyzapControl::instance().ShowRewardVideo([control, t, placement] {
        EventBus::Dispatch(GameEventType::AD_END, placement);
        PopupControl* popups = control.Get();
        // Tested when the video ends and not when it starts, since the control may be gone by
        // then.
        if (!popups || !popups->popups[static_cast<int>(PopupType::hintStageReward)]) return;
        if (auto* reward = popups->Open<PanelHintStageReward>(PopupType::hintStageReward))
            reward->Set(t, GetRewardNumRandomly(t), PanelHintStageReward::Mode::Bonus, PanelHintStageReward::GiftBoxType::Normal,
                        Wallet::Reason::clearPanelAd, {});
    });
}

// Delayed sounds are cancelled as well, or they would start after the silence.
void PanelClearBase::StopAllSound() {
    CancelPendingSounds();
    StopSound(soundClear);
}

void PanelClearBase::OnGameEvent_NoParam(GameEventType e) {
    if (e == GameEventType::StartInterstitial) StopAllSound();
    // The bonus video does not take the place of the hidden offer; that choice is made again at
    // the next Set.
    if (e == GameEventType::GetPlayerByCoin) Show(btnBuyPlayer, false);
}

// Empty, but subscribed in Open, so a derived panel gets events with a parameter just by
// overriding it.
void PanelClearBase::OnGameEvent(GameEventType, const EventParam&) {}

void PanelClearBase::CloseWithoutTween() {
    if (popupControl)
        popupControl->Close(popupType, false);
    else
        Close(false);
}

// A type outside the control's list counts as absent, as does a missing control, so callers can
// ask without checking either.
bool PanelClearBase::HasPopup(PopupType type) const {
    const PopupControl* control = popupControl.Get();
    const int i = static_cast<int>(type);
    return control && i >= 0 && i < static_cast<int>(control->popups.size()) &&
           control->popups[static_cast<std::size_t>(i)];
}

void PanelClearBase::PlaySound(const std::string& name) {
    if (services.audio && !name.empty()) services.audio->PlayEffect(name);
}

void PanelClearBase::StopSound(const std::string& name) {
    if (services.audio && !name.empty()) services.audio->Stop(name);
}

// A delay of zero or less plays at once and leaves nothing to cancel. Otherwise the handle stays
// in the list, even after the sound has played, until CancelPendingSounds empties it.
void PanelClearBase::PlaySoundAfter(const std::string& name, float seconds) {
    if (seconds <= 0) return PlaySound(name);
    engine::Ref<PanelClearBase> self(this);
    pendingSounds_.push_back(GetWorld()->Steps().After(
        seconds,
        [self, name] {
            if (self) self->PlaySound(name);
        },
        &Object(), engine::StepLife::UntilDisabled));
}

void PanelClearBase::CancelPendingSounds() {
    // Each step is stopped before its handle is dropped, as nothing here could reach it
    // afterwards.
    for (engine::StepHandle& h : pendingSounds_) h.Stop();
    pendingSounds_.clear();
}
