// The lobby's start-up in its fixed order, the chains of popups after a clear, and the operations the screens forward through the game manager.
#include "shell/game_manager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "catalogue/game_mode_control.h"
#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "engine/application.h"
#include "engine/audio.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/world.h"
#include "engine/widgets/widget.h"
#include "game/daily_puzzle_controller.h"
#include "game/game_block_pool.h"
#include "game/game_controller.h"
#include "game/ingame_coin_control.h"
#include "game/scene_game.h"
#include "game/touch_checker.h"
#include "kit/enum_util.h"
#include "kit/panel_notice.h"
#include "kit/popup_control.h"
#include "kit/style.h"
#include "platform/ads_play_control.h"
#include "platform/banner_check.h"
#include "platform/flurry_control.h"
#include "platform/log_wrapper.h"
#include "rewards/panel_bank.h"
#include "rewards/panel_levelup.h"
#include "rewards/panel_lock_player_info.h"
#include "rewards/player_get_checker.h"
#include "rewards/reward_amount.h"
#include "shell/back_button_control.h"
#include "shell/catalogue_ahead.h"
#include "shell/game_storage.h"
#include "shell/scene_changer.h"
#include "social/achievement_control.h"
#include "social/social_control.h"
#include "storage/build_settings.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"
#include "time/daily_puzzle_checker.h"
#include "time/notification_control.h"
#include "time/review_control.h"
#include "time/next_day_checker.h"
#include "time/ntp_date_time.h"
#include "time/time_util.h"

using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

namespace {

// One cell of the board is this many logical pixels, as the tray's art is drawn.
constexpr float kCellPixels = 150.0f;

// Holds the manager per world through a reference that is tested before use, so a new world starts
// without one.
struct InstanceSlot {
    engine::Ref<GameManager> manager;
};

}  // namespace

// Null when there is no current world or no manager was set in it, so callers that may run late,
// such as the sign-in callback, test the result.
GameManager* GameManager::instance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Slot<InstanceSlot>().manager.Get() : nullptr;
}

void GameManager::SetInstance(engine::World& world, GameManager& manager) { world.Slot<InstanceSlot>().manager = &manager; }

// The order of the steps matters. Later ones read what earlier ones set up: the stage table needs
// the catalogue, the store's totals need the stage table, and the version checks need the stored
// version before it is overwritten. Start and StartAtStage both run this before they enter a
// screen.
void GameManager::Init() {
    // 1. The bus: its first use creates it.
    EventBus::Subscribe(this, &GameManager::OnGameEvent_NoParam);
    EventBus::Subscribe(this, &GameManager::OnGameEvent);
    // 2-5. The date runs alongside the rest.
    CheckDateSynchronized();
    // Does nothing while the date is unknown; CheckDateSynchronized calls it again once the date
    // arrives. If the date was known already, the call above has cleared the first-attendance flag
    // and this one changes nothing.
    InitAttendance();
    InitLanguage();
    GlobalData::BlockTheme(BlockTheme::theme_001);
    // 6-8. The catalogue, the stage table over it, then the stored values.
    InitPuzzleTable();
    TableStage::instance().Set(catalogue);
    UserStorage::SetStageTotals(&TableStage::instance());
    UserStorage::Init();
    // 9-10.
    popupControl->Init();
    // Comes after the popup control's Init because a reported failure opens a notice through it.
    WatchStoreFailures();
    playerInfos.SetLocalization(services_.texts);
    playerInfos.SetModeControl(gameModeControl);
    playerInfos.Init();
    blockThemeInfos.Init();

    // 11. The board is seen so that one cell covers the tray art's cell, centred on the grid.
    GameController defaults;
    // c is the size of a cell in world units. Half the logical height divided by kCellPixels is
    // the number of cells in half the screen, and times c that is the camera's half height. A
    // logical height of 1500, for example, would give 750 / 150 = 5 cells, so 5 * c.
    const float c = defaults.boxSize / 100.0f;
    engine::World& world = *GetWorld();
    world.MainCamera().halfHeight = engine::Screen::kLogicalHeight / 2 * c / kCellPixels;
    world.MainCamera().position = {defaults.LeftTopPos.x + 3 * c, 0, 0};
    gameBlockPool->cellSize = c;
    gameBlockPool->Init(GlobalData::BlockTheme());
    TouchChecker::instance();

    // 12.
    sceneChanger->Init();
    // 13. Achievements, then analytics, which learns from here what stage is being laid out.
    AchievementControl::instance().Init();
    FlurryControl& analytics = FlurryControl::instance();
    // Captures nothing and reads the current values at each call, so analytics sees the stage of
    // that moment and not the one at start-up. It is put in place before Init.
    analytics.currentStage = [] {
        const ModeType pack = GlobalData::CurStageType();
        return FlurryControl::StageInfo{pack, std::string(GameModeControl::ModeTypeName(pack)), GlobalData::CurStageID(),
                                        UserStorage::CurDailyIndex(), UserStorage::CurDailyDay()};
    };
    analytics.Init();
    // 14.
    dailyPuzzleChecker->Init();
    bannerCheck->Init();
    if (coinControl) coinControl->Init();  // reads the board geometry the controllers set
    gameModeControl->Init();
    // 15-18.
    InitSound();
    InitBackButtonControl();
    // Must stay ahead of InitBundleVersion: it compares the stored version with this build's, and
    // after the overwrite the two would be equal and an update would go unnoticed.
    CheckNewModes();
    InitBundleVersion();
    PrefetchArt();
}

void GameManager::Start() {
    Init();
    sceneChanger->ChangeTo(SceneType::title);
}

// stageNumber counts from 1 within the pack. StageId needs the catalogue that Init loads, and
// throws if the pack has no such stage.
void GameManager::StartAtStage(int pack, int stageNumber) {
    Init();
    PrefetchLaterArt();  // the board is the first screen
    PlayStage(pack, StageId(pack, stageNumber));
}

// Unlocks a locked stage before entering it, so any stage can be started this way. The pack is
// stored before the screen changes, because code that runs for the stage, such as the analytics
// callback and GetLevelString, reads it from GlobalData.
void GameManager::PlayStage(int pack, int stageID, bool atOnce) {
    if (TableStage::instance().IsLocked(pack, stageID)) TableStage::instance().Unlock(pack, stageID);
    GlobalData::CurStageType(static_cast<ModeType>(pack));
    sceneChanger->ChangeToGame(stageID, atOnce);
}

// Turns a 1-based number within a pack into the stage's id. In a pack that starts at id 101,
// number 1 gives 101 and number 3 gives 103. Zero, negative numbers and numbers above the pack's
// count throw.
int GameManager::StageId(int pack, int stageNumber) const {
    const int count = catalogue.GetPuzzelCount(pack);
    if (stageNumber < 1 || stageNumber > count)
        throw std::out_of_range("stage " + std::to_string(stageNumber) + " is not in the pack (it has " +
                                std::to_string(count) + " stages)");
    return catalogue.GetStartStageId(pack) + stageNumber - 1;
}

// ---- start-up steps ----

void GameManager::CheckDateSynchronized() {
    // Polls without blocking start-up: while the date is unknown it schedules itself again in 0.1
    // seconds and returns. The steps below run once, on the first pass that finds the date.
    if (!NtpDateTime::instance().DateSynchronized) {
        engine::Ref<GameManager> self(this);
        GetWorld()->Steps().After(
            0.1f,
            [self] {
                // The manager may be gone when the delayed step runs, so the reference is tested
                // first.
                if (self) self->CheckDateSynchronized();
            },
            &Object());
        return;
    }
    // A date that was not known at start-up arms the first attendance as soon as it is, so
    // a first run on a slow network still begins the cycle on its first day.
    InitAttendance();
    StoreRunDate();
    NextDayChecker::instance().Init();
}

// The day is counted within the year, so the year has to be stored with it: day 40 alone would
// match a date in any year.
void GameManager::StoreRunDate() {
    const DateTime now = TimeUtil::Now();
    UserStorage::RunTimeYear(TimeUtil::Year(now));
    UserStorage::RunTimeDay(TimeUtil::DayOfYear(now));
}

// Arms attendance once. The first-attendance flag is cleared only when the date is known; until
// then it stays set, so a later call can still do the work.
void GameManager::InitAttendance() {
    if (NtpDateTime::instance().DateSynchronized && UserStorage::FirstAttendance()) {
        UserStorage::FirstAttendance(false);
        UserStorage::Attendance(true);
    }
}

// The setter applies the language it stores (the device's on a first run).
void GameManager::InitLanguage() { UserStorage::Language(UserStorage::Language()); }

void GameManager::InitPuzzleTable() {
    // True when the stored version is not this build's. This is read before InitBundleVersion
    // stores the new one, so it holds for the first start after a version change and not for the
    // next.
    const bool deleteOld = bundleVersion != UserStorage::BundleVersion();
    // The splash may have had it read already, with the same arguments.
    const int playDays = UserStorage::PlayDays();
    // Takes over a table that was read ahead, if there is one for these arguments; otherwise the
    // file is read here and start-up waits for it.
    if (std::optional<TablePuzzle> ahead = CatalogueAhead::Take(*GetWorld(), CatalogueAhead::kFile, deleteOld, playDays))
        catalogue = std::move(*ahead);
    else
        catalogue.Init(CatalogueAhead::kFile, deleteOld, playDays);
    // Start-up cannot go on without stages: the exception leaves Init before the stage table and
    // the store are set up.
    if (!catalogue.init) throw std::runtime_error(catalogue.Error());
}

// Storing the volumes back applies them.
void GameManager::InitSound() {
    UserStorage::Bgm(UserStorage::Bgm());
    UserStorage::SFX(UserStorage::SFX());
}

void GameManager::InitBackButtonControl() {
    // Until this runs backButtonControl is null, which is why OnGameEvent tests it: the
    // subscriptions are made at the very start of Init.
    backButtonControl = &Object().AddComponent<BackButtonControl>(*sceneChanger, *popupControl);
    backButtonControl->openPausePanel = [this] { OpenPausePanel(); };
}

// Fills the stored list of packs that count as old, in three cases: no stored version, same
// version or a list already present, and an update from a build that stored no list.
void GameManager::CheckNewModes() {
    using Marlo::EnumUtil;
    const int stored = UserStorage::BundleVersion();
    // No version stored yet: all level, theme and hard packs go into the list, so none of them
    // counts as new.
    if (stored == 0) {
        std::vector<ModeType> every = EnumUtil::GetAllLevelType();
        for (const auto& more : {EnumUtil::GetAllThemeType(), EnumUtil::GetAllHardType()})
            every.insert(every.end(), more.begin(), more.end());
        UserStorage::OldModes(EnumUtil::ConvertToNumberArray(every));
        return;
    }
    // A list that exists is left alone, even after an update, so packs added since are still
    // missing from it.
    if (stored == bundleVersion || !UserStorage::OldModes().empty()) return;
    // The packs an earlier build without a stored list already offered.
    std::vector<ModeType> seen = EnumUtil::GetAllLevelType();
    for (ModeType pack : {paris, seoul, newYork, beijing, munich, halloween, bangkok, christmas, rio}) seen.push_back(pack);
    // Adds the nine packs hard_001 to hard_001 + 8. This relies on their enum values being
    // consecutive.
    for (int i = 0; i < 9; ++i) seen.push_back(static_cast<ModeType>(hard_001 + i));
    UserStorage::OldModes(EnumUtil::ConvertToNumberArray(seen));
}

// The type is used directly as an index into the scenes, so it must be a real screen's value. A
// screen that was not built gives null.
engine::SceneObject* GameManager::ScreenObject(SceneType type) const {
    SceneBase* scene = sceneChanger->scenes[static_cast<int>(type)].Get();
    return scene ? &scene->Object() : nullptr;
}

// Every screen and popup is built hidden by now. The art of the screens a player meets
// first is made in the background in the order they come: the title's with the player's
// look now (the splash has had most of it made), the pack list's, the stage list's and the
// board's with its blocks once the title is up (PrefetchLaterArt), so that none of their
// first frames waits for it. Popups and the other screens make theirs when they first
// open, which keeps only what these show in memory.
void GameManager::PrefetchArt() {
    const int player = UserStorage::CurPlayer();
    // The current player need not be in the table: -1, for instance, stands for the random
    // character. Such an id gets its look from BlockThemeInfos instead.
    const BlockPrefab look =
        playerInfos.IsInTable(player) ? playerInfos.GetPlayerLook(player) : BlockThemeInfos::GetPlayerPrefab(player);
    std::vector<std::string> playerArt = look.pictures;
    playerArt.insert(playerArt.end(), {look.openEyes, look.closedEyes});
    engine::WidgetLayer::For(*GetWorld()).PrefetchPicturesUnder({ScreenObject(SceneType::title)}, playerArt);
}

void GameManager::PrefetchLaterArt() {
    // Reads the flag and sets it in one step, so only the first call does the work. StartAtStage
    // calls this early, and the later call, when the transition popup closes, then returns here.
    if (std::exchange(laterArtPrefetched_, true)) return;
    std::vector<engine::SceneObject*> roots;
    for (SceneType screen : {SceneType::SelectLevel, SceneType::SelectStage, SceneType::Game})
        roots.push_back(ScreenObject(screen));
    roots.push_back(&gameBlockPool->Object());
    const BoardArt& board = blockThemeInfos.board;
    engine::WidgetLayer::For(*GetWorld()).PrefetchPicturesUnder(roots, {board.tray, board.curtain});
}

// Overwrites the version that InitPuzzleTable and CheckNewModes compare against, so it has to run
// after both.
void GameManager::InitBundleVersion() { UserStorage::BundleVersion(bundleVersion); }

// ---- events ----

void GameManager::OnGameEvent_NoParam(GameEventType e) {
    switch (e) {
        case GameEventType::BannerLoaded:
            LogWrapper::Log(fmt::format("[GameManager] {}", EnumName(e)));
            if (bannerCheck) bannerCheck->UpdateBannerPosition();
            break;
        // A new day arms attendance, adds one to the play days and moves the stored run date on.
        // The new count reaches the catalogue when InitPuzzleTable next reads it.
        case GameEventType::NextDay:
            UserStorage::Attendance(true);
            UserStorage::PlayDays(UserStorage::PlayDays() + 1);
            StoreRunDate();
            break;
        default:
            break;
    }
}

void GameManager::OnGameEvent(GameEventType e, const EventParam& param) {
    // TryGet gives null when the event carries another type, so the pointer is tested before it is
    // read. The closing of the transition popup is the signal to make the art of the later
    // screens.
    if (const PopupType* popup = param.TryGet<PopupType>();
        e == GameEventType::CloseEndPanel && popup && *popup == PopupType::transition)
        PrefetchLaterArt();
    if (e != GameEventType::ChangeScene) return;
    // Entering a screen is when a store that was failing before the listener was set gets
    // reported.
    TellIfProgressIsNotSaved();
    // Coins stay on the board only while a puzzle is being played.
    if (const SceneType* scene = param.TryGet<SceneType>();
        coinControl && scene && *scene != SceneType::Game && *scene != SceneType::DailyPuzzle)
        coinControl->Clear();
    if (!backButtonControl) return;
    if (const SceneType* scene = param.TryGet<SceneType>()) backButtonControl->Init(*scene);
}

// ---- the chains after a clear ----

void GameManager::HandleClearStage(GameClearResult gameResult) {
    // Each step receives the rest of the chain as its callback: level opening, new player, reward,
    // review, notification, clear popup, results, bank. A step that has nothing to show must still
    // run its callback, or the clear popup never appears. rewardCount is handed from the
    // new-player step on to the review.
    HandleLevelOpen([this, gameResult] {
        OpenPanel_NewPlayer([this, gameResult](int rewardCount) {
            gameController->HandleRewardStageClearAct([this, gameResult, rewardCount] {
                HandleReview(rewardCount, [this, gameResult] {
                    NotificationControl::instance().HandleNotification([this, gameResult] {
                        gameController->OpenClearPopup([this, gameResult] {
                            gameController->SetResultUI();
                            if (bankOpener) bankOpener->Open(gameResult, [] {});
                        });
                    });
                });
            });
        });
    });
}

void GameManager::HandleClearDailyPuzzle() {
    if (!dailyPuzzleController) return;
    // A shorter chain than for a normal stage: no level opening, review, notification or bank.
    // With no review to feed, the reward count is ignored.
    OpenPanel_NewPlayer([this](int) {
        dailyPuzzleController->HandleRewardStageClearAct([this] {
            dailyPuzzleController->OpenClearPopup([this] { dailyPuzzleController->SetResultUI(); });
        });
    });
}

// Unlocks the levels the star total has reached, shows one popup for the highest of them and then
// runs onEnd, either when the popup closes or at once if none was opened.
void GameManager::HandleLevelOpen(std::function<void()> onEnd) {
    const int openLevel = UserStorage::OpenLevel();
    // Levels count from 0, so with five levels an open level of 4 is the last and nothing is left
    // to unlock.
    if (openLevel >= Marlo::EnumUtil::GetLevelCount() - 1) return onEnd();
    const int total = UserStorage::TotalStar();
    int highest = -1;
    // Entry i holds the stars needed for level i + 1. With thresholds of 10 and 30, level 0 open
    // and 35 stars, both levels 1 and 2 are unlocked and highest ends at 2, so a big gain does not
    // skip a level.
    for (std::size_t i = 0; i < starCountForLevelup.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        if (total >= starCountForLevelup[i] && openLevel < level) {
            TableStage::instance().UnlockLevel(level);
            highest = level;
        }
    }
    // highest is still -1 when no level was unlocked.
    if (highest < 0 || !HasPopup(PopupType::levelUp)) return onEnd();
    // An open popup answers null and keeps its own close action: go on rather than wait.
    PanelLevelup* levelUp = OpenPopup<PanelLevelup>(PopupType::levelUp, onEnd);
    if (!levelUp) return onEnd();
    levelUp->Set(highest);
}

// Without a checker the chain goes on with a reward count of 0. Otherwise the checker takes over
// onEnd.
void GameManager::OpenPanel_NewPlayer(std::function<void(int rewardCount)> onEnd) {
    if (!playerGetChecker) return onEnd(0);
    playerGetChecker->OpenPanel_NewPlayer(std::move(onEnd));
}

void GameManager::OpenPanel_LockPlayerInfo(int playerID) {
    if (!HasPopup(PopupType::lockPlayerInfo)) return;
    if (auto* lock = OpenPopup<PanelLockPlayerInfo>(PopupType::lockPlayerInfo)) lock->Set(playerID);
}

// onEnd is passed to the popup as its close action, or run directly when there is no reward
// waiting, no bank popup, or the popup did not open. Whoever waits on it is not left hanging.
void GameManager::HandleBankRewardToReceive(std::function<void()> onEnd) {
    if (!UserStorage::BankRewardToReceive() || !HasPopup(PopupType::bank)) return onEnd();
    // Shown where it stands: on the title there is no bank button to fly to.
    if (PanelBank* bank = OpenPopup<PanelBank>(PopupType::bank, onEnd))
        bank->closeMode = PanelBank::CloseMode::noAct;
    else
        onEnd();
}

// The control is optional: without it the callback runs at once, so the chain after a clear
// continues. HandleInterstitial follows the same rule.
void GameManager::HandleReview(int rewardCount, std::function<void()> onEnd) {
    if (!reviewControl) return onEnd();
    reviewControl->HandleReview(rewardCount, std::move(onEnd));
}

void GameManager::HandleInterstitial(std::function<void()> onEnd) {
    if (!adsPlayControl) return onEnd();
    adsPlayControl->HandleInterstitial(onEnd);
}

// ---- scenes ----

void GameManager::ChangeTo(SceneType type) { sceneChanger->ChangeTo(type); }
void GameManager::ChangeToPrev() { sceneChanger->ChangeToPrev(); }
void GameManager::ChangeToSelectStage(ModeType stageType) { sceneChanger->ChangeToSelectStage(stageType); }
void GameManager::ChangeToGame(int stageID) { sceneChanger->ChangeToGame(stageID); }

void GameManager::ChangeToDailyPuzzle() {
    // The daily puzzle screen is optional; without it the player stays on the current screen and
    // only a warning is logged.
    if (!sceneChanger->scenes[static_cast<int>(SceneType::DailyPuzzle)]) {
        engine::LogWarning("GameManager: there is no daily puzzle screen; the screen stays");
        return;
    }
    sceneChanger->ChangeToDailyPuzzle();
}

SceneType GameManager::GetCurSceneType() const { return sceneChanger->GetCurSceneType(); }

// ---- popups ----

PopupBase* GameManager::OpenPopup(PopupType type, std::function<void()> onClose) {
    return popupControl->Open(type, std::move(onClose));
}

void GameManager::ClosePopup(PopupType type) { popupControl->Close(type, true); }
void GameManager::ClosePopupWithoutTween(PopupType type) { popupControl->Close(type, false); }
PopupType GameManager::GetTopPopupType() const { return popupControl->GetTopPopupType(); }
PopupBase* GameManager::GetOpeningPopup(PopupType type) const { return popupControl->GetOpeningPopup(type); }
bool GameManager::IsScreenBlocked() const { return popupControl->IsBlocked(); }
bool GameManager::IsPopupOpening() const { return popupControl->IsPopupOpening(); }
void GameManager::OpenBlock() { popupControl->OpenBlock(); }
void GameManager::CloseBlock() { popupControl->CloseBlock(); }
void GameManager::OpenLoading() { popupControl->OpenLoading(); }
void GameManager::CloseLoading() { popupControl->CloseLoading(); }
void GameManager::OpenLoading_DataSave() { popupControl->OpenLoading_Save(); }
void GameManager::CloseLoading_DataSave() { popupControl->CloseLoading_Save(); }
void GameManager::OpenLoading_DataLoad() { popupControl->OpenLoading_Load(); }
void GameManager::CloseLoading_DataLoad() { popupControl->CloseLoading_Load(); }

// The text is set after the popup opens. If OpenPopup gives null, as it does when that popup is
// already open, the message is dropped.
void GameManager::OpenNotice(const std::string& msg) {
    if (auto* notice = OpenPopup<PanelNotice>(PopupType::notice)) notice->Set(msg);
}

void GameManager::TellIfProgressIsNotSaved() {
    // Called both on screen changes and by the store's listener; the flag keeps the notice to one
    // for this manager, however often the store fails after that.
    if (toldProgressNotSaved_ || !services_.store || !services_.store->Failing()) return;
    toldProgressNotSaved_ = true;
    OpenNotice(Text("MJ_NOTICE_NOT_SAVED"));
}

// The store tells its owner when it first fails; a store failing from the start (a stand-in
// for a file that could not be opened) is told of when the first screen is entered.
void GameManager::WatchStoreFailures() {
    if (!services_.store) return;
    engine::Ref<GameManager> self(this);
    // The store keeps this listener and may call it later, so it holds a tested reference and not
    // a bare this.
    services_.store->SetFailureListener([self] {
        if (self) self->TellIfProgressIsNotSaved();
    });
}

void GameManager::OpenPausePanel() {
    // Having a daily controller is not enough, since it can exist while a normal stage is played;
    // the current screen decides which of the two controllers pauses.
    if (dailyPuzzleController && GetCurSceneType() == SceneType::DailyPuzzle)
        dailyPuzzleController->OpenPausePanel();
    else
        gameController->OpenPausePanel();
}

// The range is checked before the list is indexed, so a type with no slot answers false, just as
// an empty slot does. Callers use this to go on without a popup instead of waiting for one to
// close.
bool GameManager::HasPopup(PopupType type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(popupControl->popups.size()) && popupControl->popups[static_cast<std::size_t>(i)];
}

// ---- lookups ----

std::string GameManager::GetModeName(int modeType) const { return gameModeControl->GetModeName(modeType); }
std::string GameManager::GetSpriteName_Plate(int modeType) const { return gameModeControl->GetSpriteName_Plate(modeType); }

std::string GameManager::GetPlatePicture(int modeType) const { return gameModeControl->GetPlatePicture(modeType); }

int GameManager::GetThemePrice(int stageType) const { return gameModeControl->GetModePrice(stageType); }
int GameManager::GetObstacleFixedType(int modeType) const { return gameModeControl->GetObstacleFixedType(modeType); }
BlockTheme GameManager::GetBlockTheme(int modeType, int stageID) { return gameModeControl->GetBlockTheme(modeType, stageID); }
BlockTheme GameManager::GetBlockTheme_DailyPuzzle() const { return gameModeControl->GetBlockTheme_DailyPuzzle(); }
engine::Label* GameManager::GetLabel_CurMove() const { return gameModeControl->GetLabel_CurMove(); }
engine::Label* GameManager::GetLabel_BestMove() const { return gameModeControl->GetLabel_BestMove(); }

bool GameManager::IsLevelMode(int modeType) { return GameModeControl::IsLevelMode(modeType); }

engine::SceneObject* GameManager::GetBlock(int modeType, BlockOrientation::Orientation orientation, BlockType blockType,
                                           int length) {
    // A fixed obstacle's look depends on the mode alone; orientation and length play no part in
    // the choice.
    if (blockType == obstacleFixed) return gameBlockPool->GetObstacleFixedBlock(GetObstacleFixedType(modeType));
    return gameBlockPool->GetBlock(orientation, blockType, length);
}

// A player id of -1 means a random character. It is redrawn only when more than one is owned, and
// before the block is fetched, so the block returned is the new one.
engine::SceneObject* GameManager::GetPlayerBlock() {
    // The random character is drawn again for every stage.
    if (UserStorage::CurPlayer() == -1 && UserStorage::GetMyPlayerCount() > 1) gameBlockPool->UpdatePlayer();
    return gameBlockPool->GetPlayerBlock();
}

engine::SceneObject* GameManager::GetHintBlock_2() { return gameBlockPool->GetHintBlock_2(); }
engine::SceneObject* GameManager::GetHintBlock_3() { return gameBlockPool->GetHintBlock_3(); }
void GameManager::ClearBlocks() { gameBlockPool->Clear(); }

// The leading :: picks the free function of the same name; without it this method would call
// itself.
int GameManager::GetRewardNumRandomly(PuzzleRewardType rewardType) { return ::GetRewardNumRandomly(rewardType); }

// Level 1 is entry 0, the same offset as in HandleLevelOpen. Level 0 and levels past the list give
// 0.
int GameManager::GetNeededStarCountForLevelOpen(int level) const {
    const int i = level - 1;
    return i >= 0 && i < static_cast<int>(starCountForLevelup.size()) ? starCountForLevelup[static_cast<std::size_t>(i)] : 0;
}

std::string GameManager::GetLevelString(int) const {
    static constexpr const char* kLevelKeys[] = {"QB_UI_0011", "QB_UI_0012", "QB_UI_0013", "QB_UI_0014", "QB_UI_0015"};
    const int pack = GlobalData::CurStageType();
    // The pack's value is itself the index, so the IsLevel test must come first: theme and hard
    // packs have no entry in the five keys.
    return Text(Marlo::EnumUtil::IsLevel(pack) ? kLevelKeys[pack] : "");
}

std::string GameManager::Text(const std::string& key) const { return UiStyle::Text(key); }

// ---- other operations ----

void GameManager::OnChangePlayer() {
    // The hint arrow is detached before the pool changes the player, and the event goes out last,
    // so its listeners find the new player in place.
    if (gameController) gameController->DetachHintArrow();
    if (gameBlockPool) gameBlockPool->UpdatePlayer();
    EventBus::Dispatch(GameEventType::ChangePlayer);
}

void GameManager::TurnDailyPuzzle(bool on) {
    if (!dailyPuzzleChecker) return;
    if (on)
        dailyPuzzleChecker->TurnOn();
    else
        dailyPuzzleChecker->TurnOff();
}

// Changes only the audio engine's volumes and leaves the stored ones alone, which is what lets
// ResumeSound bring the player's own levels back.
void GameManager::MuteAllSound() {
    if (engine::Audio* audio = services_.audio) {
        audio->SetVolume(engine::SoundCategory::BGM, 0);
        audio->SetVolume(engine::SoundCategory::SFX, 0);
    }
}

void GameManager::ResumeSound() { InitSound(); }

// Pausing leaves the volumes as they are, unlike MuteAllSound, so UnpauseBgm is its counterpart
// and not ResumeSound.
void GameManager::PauseBgm(float fadeOutDuration) {
    if (engine::Audio* audio = services_.audio) audio->Pause(engine::SoundCategory::BGM, fadeOutDuration);
}

void GameManager::UnpauseBgm(float fadeInDuration) {
    if (engine::Audio* audio = services_.audio) audio->Resume(engine::SoundCategory::BGM, fadeInDuration);
}

void GameManager::PlaySound(const std::string& soundID) {
    if (engine::Audio* audio = services_.audio) audio->PlayEffect(soundID);
}

void GameManager::StopSound(const std::string& soundID) {
    if (engine::Audio* audio = services_.audio) audio->Stop(soundID);
}

void GameManager::LoginSocial(std::function<void(bool success)> onResult) {
    SocialControl::instance().Login([onResult](bool success) {
        // The answer may come after this manager is gone, so the current one is looked up here
        // instead of capturing this. The caller is told the result either way, after any failure
        // notice.
        if (GameManager* m = instance(); m && !success) m->TellSignInFailure();
        if (onResult) onResult(success);
    });
}

bool GameManager::IsSocialLoggedIn() const { return SocialControl::instance().IsAuthenticated(); }

void GameManager::LogoutSocial(std::function<void()> onEnd) { SocialControl::instance().Logout(std::move(onEnd)); }

void GameManager::TellSignInFailure() {
    switch (SocialControl::instance().LastSignInFailure()) {
        case SignInFailure::notInThisBuild:
            return OpenNotice(Text("MJ_NOTICE_SERVICE_NOT_IN_BUILD"));
        case SignInFailure::notOnThisDevice:
            return OpenNotice(Text("MJ_NOTICE_SERVICE_UNAVAILABLE"));
        case SignInFailure::failed:
            return OpenNotice(Text("MJ_NOTICE_SIGN_IN_FAILED"));
        // Neither of these opens a notice: there was no failure, or the sign-in was declined.
        case SignInFailure::none:
        case SignInFailure::declined:
            return;
    }
}

// Tests the network first and the sign-in second, and stops at the first that fails, so the player
// sees one notice and not two. It opens that notice itself; callers just return on false.
bool GameManager::CanUseCloud() {
    // With no application service to ask, the network counts as reachable and the sign-in test
    // decides.
    const bool reachable = !services_.application || services_.application->IsNetworkReachable();
    if (!reachable) {
        OpenNotice(Text("QB_UI_0087"));
        return false;
    }
    if (!IsSocialLoggedIn()) {
        OpenNotice(Text("QB_UI_0086"));
        return false;
    }
    return true;
}

// The desktop never gets past CanUseCloud, since no one is signed in there.
void GameManager::SaveData() {
    if (!CanUseCloud()) return;
    if (gameStorage) gameStorage->Save();
}

void GameManager::LoadData() {
    if (!CanUseCloud()) return;
    if (gameStorage) gameStorage->Load();
}

// Without a game storage the answer is false. Unlike SaveData and LoadData this does not go
// through CanUseCloud, so it opens no notice.
bool GameManager::IsSavedDataInCloud() const { return gameStorage && gameStorage->IsMyPlayersInCloud(); }
