// The root of the game's lobby: the start-up order, the screens and popups it holds, and the scene and popup operations every screen reaches through GameManager::instance().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/mode_type.h"
#include "catalogue/table_puzzle.h"
#include "engine/scene_object.h"
#include "game/block_theme_infos.h"
#include "shell/base/event_bus.h"
#include "shell/base/game_event_type.h"
#include "shell/base/popup_type.h"
#include "shell/base/scene_type.h"

namespace engine {
class Application;
class Audio;
class KeyValueStore;
class Localization;
class World;
}  // namespace engine
class BackButtonControl;
class DailyPuzzleChecker;
class GameBlockPool;
class GameController;
class GameModeControl;
class PopupBase;
class PopupControl;
class SceneChanger;
class SceneGame;

// Build makes the lobby in one world: the managers, every screen and every popup, each
// hidden; Init then runs the start-up steps that exist in their fixed order and Start
// changes to the title. Steps of the full start-up whose components do not exist yet
// (the character table, achievements, analytics, the banner, the coin control) are
// listed where they would run in Init.
class GameManager : public engine::Component {
public:
    struct Services {
        engine::KeyValueStore* store = nullptr;      // required: progress lives there
        engine::Audio* audio = nullptr;              // silent without
        const engine::Localization* texts = nullptr; // keys show as themselves without
        engine::Application* application = nullptr;  // the quit popup quits nothing without
    };

    // The game manager of the current world, or null before Build.
    static GameManager* instance();
    // Throws std::invalid_argument without a store. Nothing runs until Init.
    static GameManager& Build(engine::World& world, Services services);

    // The version of this build's puzzle data; a stored version that differs makes the
    // catalogue start afresh.
    int bundleVersion = 1;
    std::vector<int> starCountForLevelup;

    TablePuzzle catalogue;
    BlockThemeInfos blockThemeInfos;
    SceneChanger* sceneChanger = nullptr;
    PopupControl* popupControl = nullptr;
    GameBlockPool* gameBlockPool = nullptr;
    GameController* gameController = nullptr;
    SceneGame* sceneGame = nullptr;
    DailyPuzzleChecker* dailyPuzzleChecker = nullptr;
    GameModeControl* gameModeControl = nullptr;
    BackButtonControl* backButtonControl = nullptr;

    // The start-up sequence. Throws std::runtime_error naming the problem when the puzzle
    // catalogue cannot be loaded (the game cannot be played without it).
    void Init();
    // Init, then the title behind the transition.
    void Start();

    // ---- scenes ----
    void ChangeTo(SceneType type);
    void ChangeToPrev();
    void ChangeToSelectStage(ModeType stageType);
    void ChangeToGame(int stageID);
    SceneType GetCurSceneType() const;

    // ---- popups ----
    PopupBase* OpenPopup(PopupType type, std::function<void()> onClose = {});
    void ClosePopup(PopupType type);
    PopupType GetTopPopupType() const;
    void OpenNotice(const std::string& msg);
    // The stage controller's pause popup (the daily puzzle has no screen yet).
    void OpenPausePanel();

    // ---- lookups ----
    std::string GetModeName(int modeType) const;
    // The plate picture of a pack under assets/ ("art/game/plates/paris.svg").
    std::string GetPlatePicture(int modeType) const;
    static bool IsLevelMode(int modeType);
    // Element level - 1 of starCountForLevelup; 0 for the first level.
    int GetNeededStarCountForLevelOpen(int level) const;
    std::string Text(const std::string& key) const;

private:
    // Until the clear popups exist, the cleared card leads back to the stage list too.
    void AddStageListButtons();
    // Every tenth of a second until the trusted date is known; then the run date is
    // stored and the day-rollover check starts.
    void CheckDateSynchronized();
    void StoreRunDate();
    void InitAttendance();
    // Which packs count as already seen: every pack on a first run; after an update from a
    // build that stored no list, the packs that build offered.
    void CheckNewModes();
    void OnGameEvent_NoParam(GameEventType e);
    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param);
    Services services_;
};
