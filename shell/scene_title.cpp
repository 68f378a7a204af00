// The title's widgets, the reward ad it offers, and what entering and leaving it start and stop.
#include "shell/scene_title.h"

#include <fmt/format.h>

#include "catalogue/table_stage.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "game/daily_puzzle_button.h"
#include "kit/easing_util.h"
#include "kit/event_bus.h"
#include "kit/mode_type.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "platform/heyzap_control.h"
#include "rewards/cur_player.h"
#include "rewards/panel_hint_stage_reward.h"
#include "rewards/reward_ad_button.h"
#include "shell/game_manager.h"
#include "shell/menu_parts.h"
#include "shell/scene_changer.h"
#include "storage/date_formats.h"
#include "storage/user_storage.h"
#include "time/time_util.h"

using Marlo::EventBusSystem::EventBus;

namespace {

// The slot is found by the enum's number, so popups must keep PopupType's order; at() throws for a
// number beyond the table. A missing popupControl and an empty slot both give false, which callers
// treat as "this popup cannot be opened".
bool HasPopup(const GameManager& m, PopupType type) {
    return m.popupControl && m.popupControl->popups.at(static_cast<std::size_t>(type)).Get() != nullptr;
}

// The text size is set after the button is built, by finding its label child under "lbl" plus the
// button's name: "btnRecord" is looked up as "lblbtnRecord". If that child or its Label is not
// found, the button is still returned, with the text size AddButton gave it.
engine::Button& SmallButton(engine::SceneObject& root, const char* name, const char* key, float x, float y, float width,
                            float textSize = UiStyle::kButtonTextSize) {
    engine::Button& button = UiStyle::AddButton(root, name, key, width, true);
    button.Object().SetLocalPosition({x, y, 0});
    if (engine::SceneObject* text = button.Object().FindChild(std::string("lbl") + name))
        if (auto* label = text->GetComponent<engine::Label>()) label->fontSize = textSize;
    return button;
}

}  // namespace

// Hint has its own amount; every other reward type is paid the coin amount.
int SceneTitle::GetRewardNum(PuzzleRewardType rewardType) {
    return rewardType == PuzzleRewardType::Hint ? AD_REWARD_HINTS : AD_REWARD_COINS;
}

// Read from the stage table on each call, so Enter sees a clear made since the title was last
// shown.
bool SceneTitle::IsDailyPuzzleOpen() { return TableStage::instance().IsCleared(beginner, 4); }

// Hides the button when its popup is not there to open, and also when there is no game manager. An
// empty button reference is skipped.
void SceneTitle::ShowWithPopup(const engine::Ref<engine::Button>& button, PopupType type) {
    GameManager* m = GameManager::instance();
    if (engine::Button* b = button.Get()) b->Object().SetActive(m && HasPopup(*m, type));
}

// Wires the handlers to the widgets Build stored. Each widget is checked first, so a title with
// some of them absent still initialises.
void SceneTitle::Init() {
    SceneBase::Init();
    if (TitlePlayButton* p = playButton.Get()) p->Init();
    // The returned handler keeps its own copy of the type, since this call is over by the time of
    // a tap. The manager is looked up at the tap and not stored, so the handler never holds an
    // outdated pointer.
    auto open = [](PopupType type) {
        return [type] {
            if (GameManager* m = GameManager::instance()) m->OpenPopup(type);
        };
    };
    if (engine::Button* b = btnRecord.Get()) b->onClick = open(PopupType::selectRankAchieve);
    if (engine::Button* b = btnShop.Get()) b->onClick = open(PopupType::shop);
    if (engine::Button* b = btnPlayerSelect.Get()) b->onClick = open(PopupType::playerSelect);
    if (engine::Button* b = btnAttendance.Get()) b->onClick = open(PopupType::attendance);
    if (CurPlayer* c = curPlayer.Get()) {
        if (GameManager* m = GameManager::instance()) c->playerInfos = &m->playerInfos;
        c->Init();
    }
    if (engine::Button* b = btnOption.Get())
        b->onClick = [] {
            if (GameManager* m = GameManager::instance()) m->ChangeTo(SceneType::Option);
        };
    if (engine::Button* b = btnStartPlay.Get())
        b->onClick = [] {
            if (GameManager* m = GameManager::instance()) m->ChangeTo(SceneType::SelectLevel);
        };
    if (RewardAdButton* ad = btnRewardAD.Get()) {
        // The handler holds a Ref and not a bare this, and tests it before use, so a call that
        // comes after the screen is gone does nothing.
        ad->Init([self = engine::Ref<SceneTitle>(this)](PuzzleRewardType type) {
            if (self) self->OnClick_AD(type);
        });
        ad->SetRemainTime(AD_REWARD_MINUTE);
    }
    if (DailyPuzzleButton* daily = btnDailyPuzzle.Get()) {
        if (GameManager* m = GameManager::instance()) daily->popupControl = m->popupControl;
        daily->Init();
    }
}

// Announces the click, then starts the video; the rest happens in the callback. That callback
// captures just the reward type and uses the static GetRewardNum, so it does not need this screen
// to exist when the video finishes.
void SceneTitle::OnClick_AD(PuzzleRewardType rewardType) {
    engine::Log(fmt::format("OnClick_AD: {}", static_cast<int>(rewardType)));
    EventBus::Dispatch(GameEventType::CLICK_AD, std::string("title"));
    HeyzapControl::instance().ShowRewardVideo([rewardType] {
        EventBus::Dispatch(GameEventType::AD_END, std::string("title"));
        // Stored as UTC, so a later change of the device's time zone does not shift the recorded
        // moment. This comes before the manager check, so it is written even when no popup can
        // follow.
        UserStorage::RewardedTimeFromTitle(
            DateFormats::FormatInvariant(TimeUtil::ToUtc(TimeUtil::Now()), UserStorage::TIME_FORMAT));
        GameManager* m = GameManager::instance();
        if (!m) return;
        // The reward popup credits the amount as soon as it is handed over.
        if (auto* reward = m->OpenPopup<PanelHintStageReward>(PopupType::hintStageReward))
            reward->Set(rewardType, GetRewardNum(rewardType), PanelHintStageReward::Mode::Bonus,
                        PanelHintStageReward::GiftBoxType::Normal, Wallet::Reason::titleAd, {});
    });
}

// Refreshes whatever may have changed while another screen was open: the pack plate, the character
// and which buttons are on show.
void SceneTitle::Enter() {
    SceneBase::Enter();
    if (TitlePlayButton* p = playButton.Get()) p->Set();
    if (CurPlayer* c = curPlayer.Get()) {
        // The character table is the game manager's; its rows are loaded by now.
        if (const GameManager* m = GameManager::instance()) c->playerInfos = &m->playerInfos;
        c->Set();
    }

    if (RewardAdButton* ad = btnRewardAD.Get()) ad->Object().SetActive(true);
    ShowWithPopup(btnAttendance, PopupType::attendance);
    ShowWithPopup(btnRecord, PopupType::selectRankAchieve);
    ShowWithPopup(btnShop, PopupType::shop);
    ShowWithPopup(btnPlayerSelect, PopupType::playerSelect);
    GameManager* m = GameManager::instance();
    // The daily button needs both a screen registered in the DailyPuzzle slot and the required
    // stage cleared. A missing manager or scene changer counts as no screen.
    const bool dailyScreen = m && m->sceneChanger && m->sceneChanger->scenes[static_cast<int>(SceneType::DailyPuzzle)];
    if (DailyPuzzleButton* b = btnDailyPuzzle.Get()) b->Object().SetActive(dailyScreen && IsDailyPuzzleOpen());

    // With no attendance due, this calls HandleLevelOpen at once, before the daily puzzle is
    // turned on and ChangeScene is dispatched. With attendance due, it only opens the block and
    // schedules the popup.
    StartEntryChain();
    if (m) m->TurnDailyPuzzle(true);
    EventBus::Dispatch(GameEventType::ChangeScene, SceneType::title);
}

// Starts the popups that may greet the user, one after another: attendance, level opening, new
// player, bank reward, review. Each step is handed the next as its callback, so a step that drops
// its callback ends the chain there.
void SceneTitle::StartEntryChain() {
    GameManager* m = GameManager::instance();
    if (!m) return;
    if (!UserStorage::Attendance()) return HandleLevelOpenStep();
    // The block covers the wait and is closed when the delay ends, before the attendance popup
    // opens.
    m->OpenBlock();
    engine::Ref<SceneTitle> self(this);
    GetWorld()->Steps().After(
        ATTENDANCE_DELAY,
        [self] {
            GameManager* manager = GameManager::instance();
            if (!self || !manager) return;
            manager->CloseBlock();
            // The popup may call this much later, so the screen is tested again. It is also called
            // directly when the slot is empty or OpenPopup returns nothing, so the later steps
            // still run.
            auto next = [self] {
                if (self) self->HandleLevelOpenStep();
            };
            // Without an attendance popup the chain goes on as if it had been closed.
            if (!HasPopup(*manager, PopupType::attendance) || !manager->OpenPopup(PopupType::attendance, next)) next();
        },
        &Object());
}

// The part of the chain after attendance. The callbacks capture no screen and fetch the manager
// afresh at each step, stopping quietly if it is gone.
void SceneTitle::HandleLevelOpenStep() {
    GameManager* m = GameManager::instance();
    if (!m) return;
    m->HandleLevelOpen([] {
        GameManager* manager = GameManager::instance();
        if (!manager) return;
        // The reward count reported here is not used by the bank step; it is carried through to
        // HandleReview.
        manager->OpenPanel_NewPlayer([](int rewardCount) {
            GameManager* again = GameManager::instance();
            if (!again) return;
            again->HandleBankRewardToReceive([rewardCount] {
                if (GameManager* last = GameManager::instance()) last->HandleReview(rewardCount, [] {});
            });
        });
    });
}

void SceneTitle::Exit() {
    SceneBase::Exit();
    // Pairs with the TurnDailyPuzzle(true) in Enter.
    if (GameManager* m = GameManager::instance()) m->TurnDailyPuzzle(false);
}

// Creates the widgets and stores references to them; the stored buttons get their click handlers
// later, in Init.
SceneTitle& SceneTitle::Build(engine::SceneObject& parent) {
    engine::SceneObject& object = *parent.CreateChild("SceneTitle");
    engine::SceneObject& root = menu::ScreenRoot(object);
    SceneTitle& screen = object.AddComponent<SceneTitle>();
    screen.uiRoot = &root;

    // Top: the settings on the left, the free gift with its count-down on the right.
    screen.btnOption = &SmallButton(root, "btnOption", "MJ_SETTINGS_TITLE", -300, 820, 400);
    RewardAdButton& ad = RewardAdButton::Build(
        root, "btnRewardAD",
        {.width = 400, .height = 140, .hintKey = "MJ_OFFER_FREE_GIFT", .coinKey = "MJ_OFFER_FREE_GIFT", .remainLabel = true, .textSize = 40});
    // Mirrors the settings button: two widths of 400 centred on -300 and 300 cover -500 to -100
    // and 100 to 500, leaving 200 free between them.
    ad.Object().SetLocalPosition({300, 820, 0});
    screen.btnRewardAD = &ad;

    // The hints and coins held under the top row (a tap opens the shop), the logo below.
    menu::WalletCounterToShop(root, {0, 690, 0});
    menu::Picture(root, "imgLogo", UiStyle::kLogoPicture, 0, 400, 720, 450);

    // The user's sushi hops in place, waiting for the next puzzle.
    engine::Sprite& hero = menu::Picture(root, "imgPlayer", "", 0, -80, 480, 240, 2);
    screen.curPlayer = &CurPlayer::AddTo(hero);
    // The target is a position, not an offset: y runs from -80 to -40 and back, 0.6 seconds each
    // way. Moving the hero means changing both numbers.
    engine::MoveTo(hero.Object(), {0, -40, 0}, 0.6f,
                   {.name = "hop", .easing = EasingUtil::QuadOut, .loop = engine::TweenLoop::PingPong});

    // The current pack's plate, itself a way to the pack list, above the big Play.
    screen.playButton = &TitlePlayButton::Build(root, "playButton", 0, -330);
    engine::Button& play = UiStyle::AddButton(root, "btnStartPlay", "MJ_TITLE_PLAY", 620);
    play.Object().SetLocalPosition({0, -520, 0});
    screen.btnStartPlay = &play;
    // At the top of the pulse the 620 wide button is 651 wide, so neighbours need that much room.
    engine::ScaleTo(play.Object(), {1.05f, 1.05f, 1}, 0.9f,
                    {.name = "breathe", .easing = EasingUtil::SineInOut, .loop = engine::TweenLoop::PingPong});

    DailyPuzzleButton& daily = DailyPuzzleButton::Build(root, "btnDailyPuzzle", 620);
    daily.Object().SetLocalPosition({0, -690, 0});
    screen.btnDailyPuzzle = &daily;

    // The bottom row: records, shop, characters and the daily gift, in a smaller text that
    // keeps the long translations of the names readable on the narrow buttons.
    const float w = 236, gap = 12, y = -840, text = 40;
    // The pitch is 236 + 12 = 248, so the four places are centred on -372, -124, 124 and 372, and
    // the row spans -490 to 490.
    screen.btnRecord = &SmallButton(root, "btnRecord", "MJ_RECORD_TITLE", -1.5f * (w + gap), y, w, text);
    screen.btnShop = &SmallButton(root, "btnShop", "MJ_SHOP_TITLE", -0.5f * (w + gap), y, w, text);
    screen.btnPlayerSelect = &SmallButton(root, "btnPlayerSelect", "MJ_CHAR_TITLE", 0.5f * (w + gap), y, w, text);
    // The daily gift: a calendar badge with its name beneath, which fits where a pill of the
    // row could not hold the longer names.
    engine::Button& gift = engine::MakeButton(*root.CreateChild("btnAttendance"), "art/rewards/attendance_badge.svg", 160, 160);
    // Raised by 30 to make room for the caption: the badge is centred on -810 and ends at -890,
    // and the 46 high caption, centred on -914, starts at -891.
    gift.Object().SetLocalPosition({1.5f * (w + gap), y + 30, 0});
    engine::SceneObject& caption = *gift.Object().CreateChild("lblbtnAttendance");
    caption.SetLocalPosition({0, -104, 0});
    UiStyle::AddText(caption, "MJ_ATTEND_TITLE", UiStyle::kFontHeader, 34, w, 46).depth = 2;
    screen.btnAttendance = &gift;
    return screen;
}

// The splash prefetches these while its logo plays. The paths must match those the widgets use, or
// the fetch is of no help to them. The title's logo is not listed; the splash already shows that
// picture itself.
std::vector<std::string> SceneTitle::StartUpPictures() {
    return {UiStyle::kButtonPicture,         UiStyle::kButtonPressedPicture, UiStyle::kButtonQuietPicture,
            "art/game/plates/level.svg",     "art/game/icons/coin.svg",      "art/game/icons/hint.svg",
            "art/icons/video.svg",           "art/rewards/attendance_badge.svg", "art/rewards/daily_badge.svg"};
}
