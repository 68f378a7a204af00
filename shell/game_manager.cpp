// The lobby's start-up in its fixed order and the operations the screens forward through the game manager.
#include "shell/game_manager.h"

#include <stdexcept>

#include "catalogue/enum_util.h"
#include "catalogue/game_mode_control.h"
#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "engine/application.h"
#include "engine/localization.h"
#include "engine/world.h"
#include "game/game_block_pool.h"
#include "game/game_controller.h"
#include "game/scene_game.h"
#include "game/stage_popups.h"
#include "game/touch_checker.h"
#include "shell/base/back_button_control.h"
#include "shell/base/panel_exit_game.h"
#include "shell/base/panel_notice.h"
#include "shell/base/panel_transition.h"
#include "shell/base/plain_popup.h"
#include "shell/base/popup_control.h"
#include "shell/base/scene_changer.h"
#include "shell/base/style.h"
#include "shell/scene_select_level.h"
#include "shell/scene_select_stage.h"
#include "shell/scene_title.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"
#include "time/daily_puzzle_checker.h"
#include "time/next_day_checker.h"
#include "time/ntp_date_time.h"
#include "time/time_util.h"

using Marlo::EventBusSystem::EventBus;
using Marlo::EventBusSystem::EventParam;

namespace {

// One cell of the board is this many logical pixels, as the tray's art is drawn.
constexpr float kCellPixels = 150.0f;

struct InstanceSlot {
    engine::Ref<GameManager> manager;
};

}  // namespace

GameManager* GameManager::instance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Slot<InstanceSlot>().manager.Get() : nullptr;
}

GameManager& GameManager::Build(engine::World& world, Services services) {
    if (!services.store) throw std::invalid_argument("the game manager needs a preference store");
    engine::SceneObject& lobby = *world.CreateObject("Lobby");
    engine::SceneObject& managerObject = *lobby.CreateChild("GameManager");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    world.Slot<InstanceSlot>().manager = &manager;
    manager.services_ = services;
    EncryptedPrefs::SetStore(services.store);
    if (services.audio) UserStorage::SetAudio(services.audio);
    UiStyle::SetTexts(services.texts);
    manager.starCountForLevelup = GameModeControl::LoadStarCountForLevelup();

    manager.popupControl = &managerObject.AddComponent<PopupControl>();
    manager.sceneChanger = &managerObject.AddComponent<SceneChanger>();
    manager.sceneChanger->popupControl = manager.popupControl;
    manager.gameModeControl = &managerObject.AddComponent<GameModeControl>();
    manager.gameModeControl->SetAudio(services.audio);
    manager.gameModeControl->SetLocalization(services.texts);
    manager.gameModeControl->SetCatalogue(&manager.catalogue);
    manager.dailyPuzzleChecker = &DailyPuzzleChecker::instance();

    engine::SceneObject& poolObject = *managerObject.CreateChild("GameBlockPool");
    manager.gameBlockPool = &poolObject.AddComponent<GameBlockPool>();
    manager.gameBlockPool->themeInfos = &manager.blockThemeInfos;
    GameModeControl* packs = manager.gameModeControl;
    manager.gameBlockPool->obstacleFixedTypeOf = [packs](int pack) { return packs->GetObstacleFixedType(pack); };

    // The screens, each hidden until the changer enters it.
    engine::SceneObject& screens = *lobby.CreateChild("Screens");
    SceneChanger& changer = *manager.sceneChanger;
    changer.scenes[static_cast<int>(SceneType::title)] = &SceneTitle::Build(screens);
    changer.scenes[static_cast<int>(SceneType::SelectLevel)] = &SceneSelectLevel::Build(screens);
    changer.scenes[static_cast<int>(SceneType::SelectStage)] = &SceneSelectStage::Build(screens);

    engine::SceneObject& gameObject = *screens.CreateChild("SceneGame");
    manager.sceneGame = &gameObject.AddComponent<SceneGame>();
    engine::SceneObject& controllerObject = *gameObject.CreateChild("GameController");
    GameController& controller = controllerObject.AddComponent<GameController>();
    manager.gameController = &controller;
    controller.catalogue = &manager.catalogue;
    controller.modeControl = manager.gameModeControl;
    controller.boardArt = &manager.blockThemeInfos.board;
    controller.blockPool = manager.gameBlockPool;
    controller.audio = services.audio;
    controller.localization = services.texts;
    controller.onGotoStageList = [] {
        if (GameManager* m = instance()) m->ChangeTo(SceneType::SelectStage);
    };
    controller.popupControl = manager.popupControl;
    manager.sceneGame->popupControl = manager.popupControl;
    changer.scenes[static_cast<int>(SceneType::Game)] = manager.sceneGame;

    engine::SceneObject& popupRoot = *lobby.CreateChild("Popups");
    PopupControl& popups = *manager.popupControl;
    PanelExitGame& exit = PanelExitGame::Build(popupRoot);
    exit.application = services.application;
    popups.popups[static_cast<int>(PopupType::exitGame)] = &exit;
    popups.popups[static_cast<int>(PopupType::notice)] = &PanelNotice::Build(popupRoot);
    popups.popups[static_cast<int>(PopupType::loading)] = &BuildPlainPopup(popupRoot, "PanelLoading", "MJ_LOADING_WAIT");
    AddStagePlayPopups(popupRoot, popups);
    popups.popups[static_cast<int>(PopupType::transition)] = &PanelTransition::Build(popupRoot);
    popups.block = &UiStyle::MakeBlocker(lobby);
    return manager;
}

void GameManager::Init() {
    EventBus::Subscribe(this, &GameManager::OnGameEvent_NoParam);
    EventBus::Subscribe(this, &GameManager::OnGameEvent);
    CheckDateSynchronized();
    InitAttendance();
    // Not built yet, in their places of the order below: the stored language (the front end
    // applies the language it is given), new-character rewards and the character table,
    // achievements and analytics, the banner and the coin control.
    GlobalData::BlockTheme(BlockTheme::theme_001);
    const bool deleteOld = bundleVersion != UserStorage::BundleVersion();
    if (!catalogue.Init("puzzles.db", deleteOld, UserStorage::PlayDays())) throw std::runtime_error(catalogue.Error());
    TableStage::instance().Set(catalogue);
    UserStorage::SetStageTotals(&TableStage::instance());
    UserStorage::Init();
    popupControl->Init();
    blockThemeInfos.Init();

    // The board is seen so that one cell covers the tray art's cell, centred on the grid.
    GameController defaults;
    const float c = defaults.boxSize / 100.0f;
    engine::World& world = *GetWorld();
    world.MainCamera().halfHeight = engine::Screen::kLogicalHeight / 2 * c / kCellPixels;
    world.MainCamera().position = {defaults.LeftTopPos.x + 3 * c, 0, 0};
    gameBlockPool->cellSize = c;
    gameBlockPool->Init(GlobalData::BlockTheme());
    TouchChecker::instance();

    sceneChanger->Init();
    AddStageListButtons();
    dailyPuzzleChecker->Init();
    gameModeControl->Init();

    // The stored volumes, applied by storing them back.
    UserStorage::Bgm(UserStorage::Bgm());
    UserStorage::SFX(UserStorage::SFX());
    backButtonControl = &Object().AddComponent<BackButtonControl>(*sceneChanger, *popupControl);
    backButtonControl->openPausePanel = [this] { OpenPausePanel(); };
    CheckNewModes();
    UserStorage::BundleVersion(bundleVersion);
}

void GameManager::CheckDateSynchronized() {
    if (!NtpDateTime::instance().DateSynchronized) {
        engine::Ref<GameManager> self(this);
        GetWorld()->Steps().After(
            0.1f,
            [self] {
                if (self) self->CheckDateSynchronized();
            },
            &Object());
        return;
    }
    StoreRunDate();
    NextDayChecker::instance().Init();
}

void GameManager::StoreRunDate() {
    const DateTime now = TimeUtil::Now();
    UserStorage::RunTimeYear(TimeUtil::Year(now));
    UserStorage::RunTimeDay(TimeUtil::DayOfYear(now));
}

void GameManager::InitAttendance() {
    if (NtpDateTime::instance().DateSynchronized && UserStorage::FirstAttendance()) {
        UserStorage::FirstAttendance(false);
        UserStorage::Attendance(true);
    }
}

void GameManager::CheckNewModes() {
    using Marlo::EnumUtil;
    const int stored = UserStorage::BundleVersion();
    if (stored == 0) {
        std::vector<ModeType> every = EnumUtil::GetAllLevelType();
        for (const auto& more : {EnumUtil::GetAllThemeType(), EnumUtil::GetAllHardType()})
            every.insert(every.end(), more.begin(), more.end());
        UserStorage::OldModes(EnumUtil::ConvertToNumberArray(every));
        return;
    }
    if (stored == bundleVersion || !UserStorage::OldModes().empty()) return;
    // The packs an earlier build without a stored list already offered.
    std::vector<ModeType> seen = EnumUtil::GetAllLevelType();
    for (ModeType pack : {paris, seoul, newYork, beijing, munich, halloween, bangkok, christmas, rio}) seen.push_back(pack);
    for (int i = 0; i < 9; ++i) seen.push_back(static_cast<ModeType>(hard_001 + i));
    UserStorage::OldModes(EnumUtil::ConvertToNumberArray(seen));
}

void GameManager::Start() {
    Init();
    sceneChanger->ChangeTo(SceneType::title);
}

void GameManager::OnGameEvent_NoParam(GameEventType e) {
    if (e != GameEventType::NextDay) return;
    UserStorage::Attendance(true);
    UserStorage::PlayDays(UserStorage::PlayDays() + 1);
    StoreRunDate();
}

void GameManager::OnGameEvent(GameEventType e, const EventParam& param) {
    if (e == GameEventType::ChangeScene && backButtonControl) backButtonControl->Init(param.Get<SceneType>());
}

void GameManager::AddStageListButtons() {
    // The cleared card's way to the stage list, under its replay and next buttons.
    if (engine::SceneObject* card = gameController->clearPanel.Get()) {
        engine::Button& back = UiStyle::AddButton(*card, "btnResultStages", "MJ_CLEAR_STAGES", 420, true);
        back.Object().SetLocalPosition({0, -460, 0});
        back.onClick = [this] { gameController->OnClickStagesOfPopup(); };
    }
}

// ---- scenes ----

void GameManager::ChangeTo(SceneType type) { sceneChanger->ChangeTo(type); }
void GameManager::ChangeToPrev() { sceneChanger->ChangeToPrev(); }
void GameManager::ChangeToSelectStage(ModeType stageType) { sceneChanger->ChangeToSelectStage(stageType); }
void GameManager::ChangeToGame(int stageID) { sceneChanger->ChangeToGame(stageID); }
SceneType GameManager::GetCurSceneType() const { return sceneChanger->GetCurSceneType(); }

// ---- popups ----

PopupBase* GameManager::OpenPopup(PopupType type, std::function<void()> onClose) {
    return popupControl->Open(type, std::move(onClose));
}

void GameManager::ClosePopup(PopupType type) { popupControl->Close(type, true); }

PopupType GameManager::GetTopPopupType() const { return popupControl->GetTopPopupType(); }

void GameManager::OpenNotice(const std::string& msg) {
    if (auto* notice = dynamic_cast<PanelNotice*>(OpenPopup(PopupType::notice))) notice->Set(msg);
}

void GameManager::OpenPausePanel() { gameController->OpenPausePanel(); }

// ---- lookups ----

std::string GameManager::GetModeName(int modeType) const { return gameModeControl->GetModeName(modeType); }

std::string GameManager::GetPlatePicture(int modeType) const {
    std::string name = gameModeControl->GetSpriteName_Plate(modeType);
    constexpr std::string_view prefix = "plate_";
    if (name.starts_with(prefix)) name.erase(0, prefix.size());
    return "art/game/plates/" + name + ".svg";
}

bool GameManager::IsLevelMode(int modeType) { return GameModeControl::IsLevelMode(modeType); }

int GameManager::GetNeededStarCountForLevelOpen(int level) const {
    const int i = level - 1;
    return i >= 0 && i < static_cast<int>(starCountForLevelup.size()) ? starCountForLevelup[static_cast<std::size_t>(i)] : 0;
}

std::string GameManager::Text(const std::string& key) const { return UiStyle::Text(key); }
