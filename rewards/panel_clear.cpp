// The stage-clear panel's act, gauge, buttons and its look.
#include "rewards/panel_clear.h"

#include <cmath>

#include <fmt/format.h>

#include "catalogue/global_data.h"
#include "catalogue/table_puzzle.h"
#include "catalogue/table_stage.h"
#include "engine/collider.h"
#include "engine/world.h"
#include "kit/easing_util.h"
#include "kit/enum_util.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "rewards/cur_player.h"
#include "rewards/panel_bank.h"
#include "rewards/reward_ad_button.h"
#include "storage/constants.h"
#include "storage/user_storage.h"

namespace {

using Marlo::EventBusSystem::EventParam;

struct DailyCounts {
    int openCountForDaily = PanelClear::OPEN_COUNT_DAILY_BASE;
};

// ---- the act's timings, in seconds from Set ----
constexpr float kFirstStar = 0.35f;     // the first star starts to land
constexpr float kStarStep = 0.32f;      // each further star after the one before
constexpr float kStarLand = 0.4f;       // a star's bounce
constexpr float kSparkleAfter = 0.12f;  // its sparkles burst once it is nearly down
constexpr float kSparkleFly = 0.55f;
constexpr float kStampAfter = 0.2f;     // the stamp comes down after the last star has landed
constexpr float kStampFall = 0.3f;
constexpr float kDailyHop = 0.9f;       // the daily button's attention move

constexpr float kCardWidth = 900;
constexpr float kCardHeight = 1400;
constexpr int kSparkles = 8;

constexpr engine::Color kResultColors[] = {
    {252, 90, 40, 255},  // good
    {214, 132, 0, 255},  // great
    {78, 143, 16, 255},  // wonderful
    {78, 143, 16, 255},  // perfect
};

float StarDelay(int i) { return kFirstStar + kStarStep * static_cast<float>(i); }

void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void Show(const engine::Ref<T>& part, bool shown) {
    if (T* p = part.Get()) p->Object().SetActive(shown);
}

template <class T>
T& AddTween(engine::SceneObject& object, float delay, float duration, engine::Easing easing) {
    T& tween = object.AddComponent<T>();
    tween.delay = delay;
    tween.duration = duration;
    tween.easing = easing;
    return tween;
}

engine::ColorHolder& HolderOf(engine::SceneObject& object) {
    if (auto* holder = object.GetComponent<engine::ColorHolder>()) return *holder;
    return object.AddComponent<engine::ColorHolder>();
}

void Restart(const std::vector<engine::Ref<engine::Tween>>& tweens) {
    for (const auto& ref : tweens)
        if (engine::Tween* t = ref.Get()) {
            t->ResetToBeginning();
            t->PlayForward();
        }
}

void PutAtEnd(const std::vector<engine::Ref<engine::Tween>>& tweens) {
    for (const auto& ref : tweens)
        if (engine::Tween* t = ref.Get()) {
            t->Stop();
            t->ResetToEnd();
        }
}

std::vector<engine::Ref<engine::Tween>> TweensUnder(engine::SceneObject* object) {
    std::vector<engine::Ref<engine::Tween>> out;
    if (!object) return out;
    // The object's own tweens come first, in the order they were added.
    for (engine::Tween* t : object->GetComponentsInChildren<engine::Tween>(true)) out.emplace_back(t);
    return out;
}

BankButton* BankButtonOf(const engine::Ref<engine::Button>& button) {
    return button ? button->Object().GetComponent<BankButton>() : nullptr;
}

}  // namespace

int& PanelClear::openCountForDaily() { return engine::World::Current().Slot<DailyCounts>().openCountForDaily; }

float PanelClear::GaugeValue(int starCount) {
    return static_cast<float>(starCount) / static_cast<float>(Marlo::Constants::STAR_FOR_COIN_REWARD);
}

void PanelClear::Init(PopupType type) {
    PanelClearBase::Init(type);
    tweensForStar.clear();
    tweensForParticles_.clear();
    for (const auto& star : stars) tweensForStar.push_back(TweensUnder(star.Get()));
    for (const auto& fx : starParticles) tweensForParticles_.push_back(TweensUnder(fx.Get()));
    tweensForPerfect = TweensUnder(perfectMark.Get());
    engine::Ref<PanelClear> self(this);
    auto hook = [self](const engine::Ref<engine::Button>& b, void (PanelClear::*click)()) {
        if (engine::Button* button = b.Get())
            button->onClick = [self, click] {
                if (self) ((*self).*click)();
            };
    };
    hook(btnStages, &PanelClear::OnClick_Stages);
    hook(btnReplay, &PanelClear::OnClick_Replay);
    hook(btnDailyPuzzle, &PanelClear::OnClick_DailyPuzzle);
    hook(btnBank, &PanelClear::OnClick_Bank);
    if (BankButton* bank = BankButtonOf(btnBank)) bank->Init();
}

void PanelClear::Open(std::function<void()> finishOpening, std::function<void()> closed) {
    PanelClearBase::Open(std::move(finishOpening), std::move(closed));
    ++openCountForDaily();
    RefreshBankButton();
}

void PanelClear::Set(int totalMove, int stars_, int added, GameClearResult clearResult, bool hideBtnDaily,
                     std::function<void()> actEnd, std::function<void()> stages, std::function<void()> next,
                     std::function<void()> replay) {
    onClickStages = stages ? std::move(stages) : [] {};
    onClickReplay = replay ? std::move(replay) : [] {};
    PanelClearBase::Set(totalMove, clearResult, std::move(actEnd), std::move(next));

    starNum = std::clamp(stars_, 0, static_cast<int>(stars.size()));
    addedStarNum = added;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        Show(stars[i].Get(), false);
        if (i < starParticles.size()) Show(starParticles[i].Get(), false);
    }
    for (int i = 0; i < starNum; ++i) {
        const auto k = static_cast<std::size_t>(i);
        Show(stars[k].Get(), true);
        if (k < starParticles.size()) Show(starParticles[k].Get(), true);
        Restart(tweensForStar[k]);
        if (k < tweensForParticles_.size()) Restart(tweensForParticles_[k]);
        if (k < soundsForStar.size()) PlaySoundAfter(soundsForStar[k], k < soundDelaysForStar.size() ? soundDelaysForStar[k] : 0);
    }
    const bool perfect = clearResult == GameClearResult::perfect;
    Show(perfectMark.Get(), perfect);
    if (perfect) {
        Restart(tweensForPerfect);
        PlaySoundAfter(soundForPerfect, soundDelayForPerfect);
    }

    float act = 0;
    const auto firstEnd = [](const std::vector<engine::Ref<engine::Tween>>& tweens) {
        engine::Tween* first = tweens.empty() ? nullptr : tweens.front().Get();
        return first ? first->TotalTime() : 0.0f;
    };
    if (perfect && !tweensForPerfect.empty())
        act = firstEnd(tweensForPerfect);
    else if (starNum > 0)
        act = firstEnd(tweensForStar[static_cast<std::size_t>(starNum - 1)]);
    actTime_ = act;

    SetStarGauge();
    SetDailyPuzzle(hideBtnDaily);
    StartActTimer(act);
}

void PanelClear::SetTexts(int totalMove, GameClearResult clearResult) {
    PanelClearBase::SetTexts(totalMove, clearResult);
    if (engine::Label* l = lblResult.Get()) {
        const int r = static_cast<int>(clearResult) - 1;
        if (r >= 0 && r < 4) l->SetColor(kResultColors[r]);
    }
    SetStarGaugeText(UserStorage::StarForReward());
}

void PanelClear::SetStarGaugeText(int stars) {
    if (engine::Label* l = lblStarGauge.Get()) l->text = fmt::format("{0} / {1}", stars, Marlo::Constants::STAR_FOR_COIN_REWARD);
}

void PanelClear::SetStarGauge() {
    const int now = UserStorage::StarForReward();
    const float before = GaugeValue(now - addedStarNum);
    SetStarGaugeText(now);
    if (engine::ProgressBar* bar = starGaugeBefore.Get()) bar->SetValue(before);
    if (engine::ProgressBar* bar = starGaugeAfter.Get()) bar->SetValue(before);
    if (engine::ValueTween* fill = gaugeTween_.Get()) {
        fill->Stop();
        fill->from = before;
        fill->to = GaugeValue(now);
        fill->duration = actTime_;
        fill->ResetToBeginning();
        fill->PlayForward();
    }
}

void PanelClear::RefreshStarGauge() {
    if (engine::ValueTween* fill = gaugeTween_.Get()) fill->Stop();
    const int now = UserStorage::StarForReward();
    SetStarGaugeText(now);
    if (engine::ProgressBar* bar = starGaugeBefore.Get()) bar->SetValue(GaugeValue(now));
    if (engine::ProgressBar* bar = starGaugeAfter.Get()) bar->SetValue(GaugeValue(now));
}

void PanelClear::SetDailyPuzzle(bool hide) {
    const TablePuzzle* catalogue = services.catalogue;
    bool opened = false;
    if (catalogue && catalogue->GetPuzzelCount(beginner) >= 4)
        opened = TableStage::instance().IsCleared(beginner, catalogue->GetStartStageId(beginner) + 3);
    // The daily puzzles open once the fourth beginner stage is cleared; the button also needs
    // the screen it leads to, and a set with puzzles left to play.
    Show(btnDailyPuzzle, opened && onEnterDailyPuzzle != nullptr && UserStorage::DailyPuzzleOpen());
    engine::Tween* move = tweenDailyPuzzle.Get();
    if (move) {
        move->Stop();
        move->ResetToBeginning();
    }
    if (!hide && openCountForDaily() >= OPEN_COUNT_DAILY_BASE) {
        openCountForDaily() = 0;
        if (move) move->PlayForward();
    }
}

void PanelClear::RefreshBankButton() {
    // The bank entry stands where the bank's popup flies to; without the bank there is none.
    BankButton* bank = BankButtonOf(btnBank);
    if (bank && HasPopup(PopupType::bank))
        bank->Set();
    else
        Show(btnBank, false);
}

bool PanelClear::IsNextLocked() {
    const TablePuzzle* catalogue = services.catalogue;
    if (!catalogue) return true;
    const int pack = GlobalData::CurStageType();
    if (GlobalData::CurStageID() != catalogue->GetEndStageID(pack)) return false;
    return !Marlo::EnumUtil::IsLevel(pack) || pack == ultimate;
}

bool PanelClear::IsButtonsDisabled() {
    const engine::Button* stages_ = btnStages.Get();
    return !stages_ || !stages_->Object().ActiveSelf();
}

void PanelClear::SetButtonsActive(bool enabled) {
    PanelClearBase::SetButtonsActive(enabled);
    Show(btnStages, enabled);
    Show(stageButtonDesc, enabled);
    Show(btnReplay, enabled);
    Show(replaytButtonDesc, enabled);
}

void PanelClear::SkipAct() {
    for (const auto& fx : starParticles) Show(fx.Get(), false);
    for (const auto& tweens : tweensForStar) PutAtEnd(tweens);
    if (engine::ValueTween* fill = gaugeTween_.Get()) fill->Stop();
    if (engine::ProgressBar* bar = starGaugeAfter.Get()) bar->SetValue(GaugeValue(UserStorage::StarForReward()));
    PutAtEnd(tweensForPerfect);
    CancelPendingSounds();
    StopSound(soundForPerfect);
    if (result == GameClearResult::perfect) PlaySound(soundForPerfect);
    if (engine::Tween* move = tweenDailyPuzzle.Get(); move && move->IsPlaying()) {
        move->Stop();
        move->ResetToEnd();
    }
}

void PanelClear::StopAllSound() {
    PanelClearBase::StopAllSound();
    for (const std::string& s : soundsForStar) StopSound(s);
    StopSound(soundForPerfect);
}

void PanelClear::OnGameEvent_NoParam(GameEventType e) {
    PanelClearBase::OnGameEvent_NoParam(e);
    if (e == GameEventType::ChangePerfectNumInTime || e == GameEventType::ChangeBankCloseDate) RefreshBankButton();
}

void PanelClear::OnGameEvent(GameEventType e, const EventParam& param) {
    PanelClearBase::OnGameEvent(e, param);
    if (e == GameEventType::ClosePanel && param.Is<PopupType>() && param.Get<PopupType>() == PopupType::starReward)
        RefreshStarGauge();
}

void PanelClear::OnClick_Stages() {
    if (IsButtonsDisabled()) return;
    const std::function<void()> then = onClickStages;
    CloseWithoutTween();
    then();
}

void PanelClear::OnClick_Replay() {
    if (IsButtonsDisabled()) return;
    const std::function<void()> then = onClickReplay;
    CloseWithoutTween();
    then();
}

void PanelClear::OnClick_DailyPuzzle() {
    if (IsButtonsDisabled() || !onEnterDailyPuzzle) return;
    const std::function<void()> enter = onEnterDailyPuzzle;
    CloseWithoutTween();
    enter();
}

void PanelClear::OnClick_Bank() {
    if (IsButtonsDisabled() || !HasPopup(PopupType::bank)) return;
    popupControl->Open(PopupType::bank);
}

// ---- the look ----

PanelClear& PanelClear::Build(engine::SceneObject& parent, const ClearPanelServices& services) {
    engine::SceneObject& object = *parent.CreateChild("PanelClear");
    const UiStyle::Card made = UiStyle::MakeCard(object, {.width = kCardWidth});
    engine::SceneObject& card = *made.card;
    card.SetLocalPosition({0, -10, 0});
    if (auto* face = card.GetComponent<engine::Sprite>()) face->height = kCardHeight;
    const float top = kCardHeight / 2;

    PanelClear& panel = object.AddComponent<PanelClear>();
    panel.services = services;

    // The pack's plate over the card's top edge, the player's sushi peeking over its corner.
    engine::Sprite& plate = UiStyle::AddPicture(card, "imgLevelMark", {0, top, 0}, "art/game/plates/level.svg", 440, 110, 3);
    panel.levelMark = &plate;
    panel.levelMarkName = &AddCaption(plate.Object(), "lblLevelMark", {0, 4, 0}, "", 44, true, 360, 4);
    engine::Sprite& face = UiStyle::AddPicture(card, "imgCurPlayer", {-330, top - 40, 0}, "", 220, 110, 5);
    face.Object().SetLocalEulerAngles({0, 0, 8});
    panel.curPlayer = &CurPlayer::AddTo(face, services.players);
    engine::Button& select = engine::MakeButton(*face.Object().CreateChild("btnPlayerSelect"), "art/rewards/change_badge.svg", 70, 70);
    // On the face's upper corner, clear of the title under it and the plate beside it.
    select.Object().SetLocalPosition({70, 45, 0});
    select.Object().GetComponent<engine::Sprite>()->depth = 6;
    panel.btnPlayerSelect = &select;

    AddCaption(card, "lblTitle", {0, top - 128, 0}, "MJ_CLEAR_TITLE", 76, true, 760, 2);

    // Three star slots, the middle one raised and larger; each star lands with a bounce and
    // a burst of sparkles, one after the other.
    const engine::Vector3 at[STAR_COUNT] = {{-235, top - 340, 0}, {0, top - 300, 0}, {235, top - 340, 0}};
    const float size[STAR_COUNT] = {190, 240, 190};
    const float tilt[STAR_COUNT] = {12, 0, -12};
    for (int i = 0; i < STAR_COUNT; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::Sprite& slot = UiStyle::AddPicture(card, fmt::format("imgStarSlot{}", i), at[k], "art/game/icons/star_empty.svg",
                                          size[k] * 0.92f, size[k] * 0.92f, 2);
        slot.Object().SetLocalEulerAngles({0, 0, tilt[k]});

        engine::SceneObject& fx = *card.CreateChild(fmt::format("fxStar{}", i));
        fx.SetLocalPosition(at[k]);
        for (int s = 0; s < kSparkles; ++s) {
            const float angle = 2 * 3.14159265f * (static_cast<float>(s) + 0.5f * static_cast<float>(i % 2)) / kSparkles;
            const float reach = size[k] * (s % 2 ? 0.72f : 0.95f);
            engine::Sprite& spark = UiStyle::AddPicture(fx, fmt::format("imgSparkle{}", s), {}, "art/game/icons/sparkle.svg",
                                               s % 2 ? 48 : 66, s % 2 ? 48 : 66, 4);
            engine::SceneObject& so = spark.Object();
            HolderOf(so);
            const float delay = StarDelay(i) + kSparkleAfter;
            auto& fly = AddTween<engine::PositionTween>(so, delay, kSparkleFly, EasingUtil::QuadOut);
            fly.from = {};
            fly.to = {reach * std::cos(angle), reach * std::sin(angle), 0};
            auto& grow = AddTween<engine::ScaleTween>(so, delay, kSparkleFly * 0.5f, EasingUtil::BackOut);
            grow.from = {0, 0, 1};
            grow.to = {1, 1, 1};
            auto& fade = AddTween<engine::AlphaTween>(so, delay + kSparkleFly * 0.45f, kSparkleFly * 0.55f, EasingUtil::QuadIn);
            fade.from = 1;
            fade.to = 0;
        }
        panel.starParticles.emplace_back(&fx);

        engine::Sprite& star = UiStyle::AddPicture(card, fmt::format("imgStar{}", i), at[k], "art/game/icons/star.svg", size[k], size[k], 3);
        engine::SceneObject& so = star.Object();
        HolderOf(so);
        // The first tween is the landing: its end is when the star is down.
        auto& land = AddTween<engine::ScaleTween>(so, StarDelay(i), kStarLand, EasingUtil::BackOut);
        land.from = {0, 0, 1};
        land.to = {1, 1, 1};
        auto& turn = AddTween<engine::RotationTween>(so, StarDelay(i), kStarLand, EasingUtil::QuadOut);
        turn.from = {0, 0, tilt[k] - 70};
        turn.to = {0, 0, tilt[k]};
        auto& appear = AddTween<engine::AlphaTween>(so, StarDelay(i), kStarLand * 0.4f, EasingUtil::Linear);
        appear.from = 0;
        appear.to = 1;
        panel.stars.emplace_back(&so);
        panel.soundDelaysForStar.push_back(StarDelay(i) + kStarLand * 0.5f);
    }

    // Narrow enough to end before the perfect stamp at its right in every language.
    panel.lblResult = &AddCaption(card, "lblResult", {0, top - 520, 0}, "", 84, true, 390, 3);
    panel.lblResult->effect = engine::TextEffect::Shadow;
    panel.lblResult->effectColor = {0x3B, 0x2A, 0x1A, 60};
    panel.lblMove = &AddCaption(card, "lblMove", {0, top - 605, 0}, "", 48, false, 700, 3);

    // The perfect stamp slams down on the stars' right once the last star is in: a seal
    // without words, since the rating beside it already says "Perfect!".
    const float stampAt = StarDelay(STAR_COUNT - 1) + kStarLand + kStampAfter - 0.2f;
    engine::SceneObject& stamp = *card.CreateChild("imgPerfect");
    stamp.SetLocalPosition({300, top - 530, 0});
    stamp.SetLocalEulerAngles({0, 0, -14});
    auto& stampPicture = stamp.AddComponent<engine::Sprite>();
    stampPicture.picture = "art/rewards/perfect_stamp.svg";
    stampPicture.width = 200;
    stampPicture.height = 200;
    stampPicture.depth = 6;
    HolderOf(stamp);
    auto& slam = AddTween<engine::ScaleTween>(stamp, stampAt, kStampFall, EasingUtil::QuadIn);
    slam.from = {2.6f, 2.6f, 1};
    slam.to = {1, 1, 1};
    auto& stampTurn = AddTween<engine::RotationTween>(stamp, stampAt, kStampFall, EasingUtil::QuadOut);
    stampTurn.from = {0, 0, -40};
    stampTurn.to = {0, 0, -14};
    auto& stampFade = AddTween<engine::AlphaTween>(stamp, stampAt, kStampFall * 0.5f, EasingUtil::Linear);
    stampFade.from = 0;
    stampFade.to = 1;
    panel.perfectMark = &stamp;
    panel.soundDelayForPerfect = stampAt + kStampFall;

    // The star gauge: the stars towards the next spin of the wheel.
    const float gaugeY = top - 760;
    AddCaption(card, "lblGaugeCaption", {40, gaugeY + 62, 0}, "MJ_CLEAR_NEXT_SPIN", 36, false, 560, 3)
        .SetColor(UiStyle::kTextDark.Faded(0.75f));
    engine::SceneObject& gauge = *card.CreateChild("StarGauge");
    gauge.SetLocalPosition({40, gaugeY, 0});
    auto& track = gauge.AddComponent<engine::Sprite>();
    track.picture = "art/progress_track.svg";
    track.border = engine::Insets{24, 24, 24, 24};
    track.width = 600;
    track.height = 58;
    track.depth = 2;
    auto bar = [&](const char* name, engine::Color tint, int depth) -> engine::ProgressBar& {
        engine::SceneObject& o = *gauge.CreateChild(name);
        o.SetLocalPosition({-290, 0, 0});
        auto& fill = o.AddComponent<engine::Sprite>();
        fill.picture = "art/progress_fill.svg";
        fill.border = engine::Insets{24, 24, 24, 24};
        fill.width = 580;
        fill.height = 44;
        fill.pivot = {0, 0.5f};
        fill.depth = depth;
        fill.SetColor(tint);
        auto& progress = o.AddComponent<engine::ProgressBar>();
        progress.foreground = &fill;
        return progress;
    };
    panel.starGaugeAfter = &bar("barAfter", {0xFF, 0x8A, 0x5C, 255}, 3);
    panel.starGaugeBefore = &bar("barBefore", engine::kWhite, 4);
    panel.gaugeTween_ = &AddTween<engine::ValueTween>(gauge, 0, 1, engine::EaseLinear);
    engine::Ref<engine::ProgressBar> after = panel.starGaugeAfter;
    panel.gaugeTween_->onValue = [after](float v) {
        if (engine::ProgressBar* b = after.Get()) b->SetValue(v);
    };
    UiStyle::AddPicture(gauge, "imgGaugeStar", {-320, 2, 0}, "art/game/icons/star.svg", 96, 96, 6);
    panel.lblStarGauge = &AddCaption(gauge, "lblStarGauge", {0, 2, 0}, "", 38, true, 300, 6);

    // The offers row: the daily puzzle, the bonus video or a character for coins, the bank.
    const float offersY = top - 925;
    RewardAdButton::Look bonusLook;
    bonusLook.width = 460;
    bonusLook.height = 130;
    bonusLook.hintKey = "MJ_OFFER_BONUS";
    bonusLook.coinKey = "MJ_OFFER_BONUS";
    RewardAdButton& bonus = RewardAdButton::Build(card, "btnReward", bonusLook);
    bonus.Object().SetLocalPosition({0, offersY, 0});
    panel.btnReward = &bonus;
    panel.BuildBuyPlayerButton(card, offersY);
    engine::Button& daily = engine::MakeButton(*card.CreateChild("btnDailyPuzzle"), "art/rewards/daily_badge.svg", 130, 130);
    daily.Object().SetLocalPosition({-345, offersY, 0});
    auto& hop = AddTween<engine::ScaleTween>(daily.Object(), 0.5f, kDailyHop, EasingUtil::ElasticOut);
    hop.from = {0.6f, 0.6f, 1};
    hop.to = {1, 1, 1};
    panel.tweenDailyPuzzle = &hop;
    daily.Object().SetActive(false);
    panel.btnDailyPuzzle = &daily;
    engine::Button& bank = engine::MakeButton(*card.CreateChild("btnBank"), "art/rewards/bank_badge.svg", 130, 130);
    bank.Object().SetLocalPosition({345, offersY, 0});
    BankButton::Attach(bank);
    bank.Object().SetActive(false);
    panel.btnBank = &bank;

    // Next, then the stage list and replay; while the stars land, the skip hint stands there.
    const float nextY = top - 1110;
    engine::Button& next = UiStyle::AddButton(card, "btnClearNext", "MJ_BTN_NEXT", 640);
    next.Object().SetLocalPosition({0, nextY, 0});
    panel.btnNext = &next;
    panel.nextButtonDesc = next.Object().GetComponentInChildren<engine::Label>();
    engine::Button& stagesButton = UiStyle::AddButton(card, "btnClearStages", "MJ_CLEAR_STAGES", 390, true);
    stagesButton.Object().SetLocalPosition({-205, nextY - 170, 0});
    panel.btnStages = &stagesButton;
    panel.stageButtonDesc = stagesButton.Object().GetComponentInChildren<engine::Label>();
    engine::Button& replayButton = UiStyle::AddButton(card, "btnClearReplay", "MJ_CLEAR_REPLAY", 390, true);
    replayButton.Object().SetLocalPosition({205, nextY - 170, 0});
    panel.btnReplay = &replayButton;
    panel.replaytButtonDesc = replayButton.Object().GetComponentInChildren<engine::Label>();

    engine::SceneObject& desc = *card.CreateChild("clearDesc");
    desc.SetLocalPosition({0, nextY - 80, 0});
    AddCaption(desc, "lblSkip", {}, "MJ_CLEAR_SKIP", 42, false, 700, 3).SetColor(UiStyle::kTextDark.Faded(0.6f));
    auto& breathe = AddTween<engine::AlphaTween>(desc, 0, 0.9f, EasingUtil::SineInOut);
    HolderOf(desc);
    breathe.from = 1;
    breathe.to = 0.45f;
    breathe.loop = engine::TweenLoop::PingPong;
    breathe.PlayForward();
    panel.clearDesc = &desc;

    panel.BuildActSkip(object);
    return panel;
}
