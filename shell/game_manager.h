// The root of the game's lobby: the start-up order, the screens and popups it holds, the chains of popups after a clear, and the operations every screen reaches through GameManager::instance().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/block_theme_infos.h"
#include "catalogue/game_clear_result.h"
#include "catalogue/player_infos.h"
#include "catalogue/table_puzzle.h"
#include "core/block.h"
#include "core/puzzle_records.h"
#include "engine/scene_object.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"
#include "kit/mode_type.h"
#include "kit/popup_control.h"
#include "kit/popup_type.h"
#include "kit/scene_type.h"
#include "storage/build_settings.h"

namespace engine {
class Application;
class Audio;
class KeyValueStore;
class Label;
class Localization;
class World;
}  // namespace engine
class AdsPlayControl;
class BackButtonControl;
class BankOpener;
class BannerCheck;
class CloudKeyValueStore;
class DailyPuzzleChecker;
class DailyPuzzleController;
class GameBlockPool;
class GameController;
class GameModeControl;
class GameServiceKit;
class GameServiceMgr;
class GameStorage;
class IngameCoinControl;
class PlayerGetChecker;
class PopupBase;
class PopupControl;
class ReviewControl;
class SceneChanger;
class SceneGame;

// Build makes the lobby in one world: the managers, every screen and every popup, each
// hidden; Start runs Init, the start-up steps in their fixed order, and changes to the
// title. A component that this build does not have yet keeps its field empty and its
// start-up step runs nothing; the chains then go on at once where it would have shown
// something.
class GameManager : public engine::Component {
public:
    struct Services {
        engine::KeyValueStore* store = nullptr;      // required: progress lives there
        engine::Audio* audio = nullptr;              // silent without
        const engine::Localization* texts = nullptr; // keys show as themselves without
        engine::Application* application = nullptr;  // the quit popup quits nothing without; the network counts as reachable
        GameServiceKit* gameService = nullptr;       // the game service counts as not part of this build without
        CloudKeyValueStore* cloud = nullptr;         // the cloud snapshot's store, outliving the world; saves and loads fail without
    };

    // The game manager of the current world, or null before Build.
    static GameManager* instance();
    // Throws std::invalid_argument without a store. Nothing runs until Init. It lives with
    // the screens it builds (lobby.cpp), so this class needs none of their headers.
    static GameManager& Build(engine::World& world, Services services);

    // ---- the fields, in their order; an empty one is a component this build lacks ----
    // The version of this build's puzzle data (MAKIJAM_BUNDLE_VERSION); a stored version
    // that differs makes the catalogue start afresh and the pack check run.
    int bundleVersion = MAKIJAM_BUNDLE_VERSION;
    SceneChanger* sceneChanger = nullptr;
    PopupControl* popupControl = nullptr;
    PlayerInfos playerInfos;
    BlockThemeInfos blockThemeInfos;
    PlayerGetChecker* playerGetChecker = nullptr;
    GameBlockPool* gameBlockPool = nullptr;
    AdsPlayControl* adsPlayControl = nullptr;
    GameController* gameController = nullptr;
    DailyPuzzleController* dailyPuzzleController = nullptr;
    ReviewControl* reviewControl = nullptr;
    std::vector<int> starCountForLevelup;  // element i: the total stars that open level i + 1
    GameStorage* gameStorage = nullptr;
    DailyPuzzleChecker* dailyPuzzleChecker = nullptr;
    BannerCheck* bannerCheck = nullptr;
    IngameCoinControl* coinControl = nullptr;
    GameModeControl* gameModeControl = nullptr;
    BankOpener* bankOpener = nullptr;
    BackButtonControl* backButtonControl = nullptr;
    GameServiceMgr* gameServiceMgr = nullptr;

    TablePuzzle catalogue;
    SceneGame* sceneGame = nullptr;

    // The start-up sequence. Throws std::runtime_error naming the problem when the puzzle
    // catalogue cannot be loaded (the game cannot be played without it).
    void Init();
    // Init, then the title behind the transition.
    void Start();
    // Init, then straight into stage number stageNumber (from 1) of pack behind the
    // transition (see PlayStage). Throws std::out_of_range for a stage the pack lacks.
    void StartAtStage(int pack, int stageNumber);
    // Enters the stage of that id, opened first if it was locked, as if the stage list had
    // offered it: behind the transition, or at once for a run that starts there.
    void PlayStage(int pack, int stageID, bool atOnce = false);
    // The catalogue's stage id of a pack's stage number; throws std::out_of_range.
    int StageId(int pack, int stageNumber) const;

    // ---- scenes ----
    void ChangeTo(SceneType type);
    void ChangeToPrev();
    void ChangeToSelectStage(ModeType stageType);
    void ChangeToGame(int stageID);
    // Logs and stays while there is no daily puzzle screen.
    void ChangeToDailyPuzzle();
    SceneType GetCurSceneType() const;

    // ---- popups ----
    PopupBase* OpenPopup(PopupType type, std::function<void()> onClose = {});
    // The popup control's typed look-ups: the popup as its own class T.
    template <class T>
    T* OpenPopup(PopupType type, std::function<void()> onClose = {}) {
        return popupControl->Open<T>(type, std::move(onClose));
    }
    void ClosePopup(PopupType type);
    void ClosePopupWithoutTween(PopupType type);
    PopupType GetTopPopupType() const;
    PopupBase* GetOpeningPopup(PopupType type) const;
    template <class T>
    T* GetOpeningPopup(PopupType type) const {
        return popupControl->GetOpeningPopup<T>(type);
    }
    // Whether this build has a popup of type.
    bool HasPopup(PopupType type) const;
    bool IsScreenBlocked() const;
    bool IsPopupOpening() const;
    void OpenBlock();
    void CloseBlock();
    void OpenLoading();
    void CloseLoading();
    void OpenLoading_DataSave();
    void CloseLoading_DataSave();
    void OpenLoading_DataLoad();
    void CloseLoading_DataLoad();
    void OpenNotice(const std::string& msg);
    // Once per run, when the store has stopped keeping what the player does (a full disk, a
    // data folder gone or read-only): a notice saying so, and play goes on with what the
    // store still holds.
    void TellIfProgressIsNotSaved();
    // The active controller's pause popup: the daily puzzle controller's on the daily
    // screen, else the stage controller's.
    void OpenPausePanel();

    // ---- the chains after a clear; each step starts when the one before calls back ----
    // Level opening, new characters, the reward stage's reward, the rating prompt, the
    // reminder, the clear popup, then the result on the board and the bank.
    void HandleClearStage(GameClearResult gameResult);
    // New characters, then the daily controller's reward, clear popup and result.
    void HandleClearDailyPuzzle();
    // Opens every level whose star threshold the total has reached and shows one level-up
    // popup naming the highest; onEnd runs when it closes, or at once when none opened.
    void HandleLevelOpen(std::function<void()> onEnd);
    // One popup per newly earned character, then onEnd with their number.
    void OpenPanel_NewPlayer(std::function<void(int rewardCount)> onEnd);
    // The locked-character popup for playerID of the table: its condition and progress, and
    // for a coin character the purchase. Nothing when it is open already.
    void OpenPanel_LockPlayerInfo(int playerID);
    // The bank popup when a bank reward waits, onEnd when it closes; at once otherwise.
    void HandleBankRewardToReceive(std::function<void()> onEnd);
    // The rating prompt's step, with a callback that does nothing.
    void HandleReview(int rewardCount, std::function<void()> onEnd);
    void HandleInterstitial(std::function<void()> onEnd);

    // ---- lookups ----
    std::string GetModeName(int modeType) const;
    std::string GetSpriteName_Plate(int modeType) const;
    // The plate picture of a pack under assets/ ("art/game/plates/paris.svg").
    std::string GetPlatePicture(int modeType) const;
    int GetThemePrice(int stageType) const;
    int GetObstacleFixedType(int modeType) const;
    BlockTheme GetBlockTheme(int modeType, int stageID);
    BlockTheme GetBlockTheme_DailyPuzzle() const;
    engine::Label* GetLabel_CurMove() const;
    engine::Label* GetLabel_BestMove() const;
    static bool IsLevelMode(int modeType);
    engine::SceneObject* GetBlock(int modeType, BlockOrientation::Orientation orientation, BlockType blockType, int length);
    engine::SceneObject* GetPlayerBlock();

    // ---- the characters: the table's answers (playerInfos) ----
    BlockPrefab GetPlayerPrefab(int id) const { return playerInfos.GetPlayerPrefab(id); }
    std::string GetPlayerTexture(int id) const { return playerInfos.GetPlayerTexture(id); }
    const std::string& GetPlayerSprite(int id) const { return playerInfos.GetPlayerSprite(id); }
    std::string GetPlayerOpenEyeSpriteName(int id) const { return playerInfos.GetPlayerOpenEyeSpriteName(id); }
    std::string GetPlayerCloseEyeSpriteName(int id) const { return playerInfos.GetPlayerCloseEyeSpriteName(id); }
    bool HasPlayer(int id) const { return PlayerInfos::HasPlayer(id); }
    std::vector<int> GetRewardPlayerIdList() const { return playerInfos.GetRewardPlayerIdList(); }
    std::string GetPlayerRewardCondition(int playerID) const { return playerInfos.GetCondition(playerID); }
    float GetPlayerRewardProcessRate(int playerID) const { return playerInfos.GetPlayerRewardProcessRate(playerID); }
    PlayerGetType GetPlayerGetType(int playerID) const { return playerInfos.GetPlayerGetType(playerID); }
    std::vector<int> GetBuyablePlayerIdList() const { return playerInfos.GetBuyablePlayerIdList(); }
    int GetPlayerGetValue(int playerID) const { return playerInfos.GetPlayerGetValue(playerID); }
    std::vector<int> GetAllPlayerID() const { return playerInfos.GetAllPlayerID(); }
    const std::vector<int>& GetPlayerIdListForSelectOrder() const { return playerInfos.playerIdListForSelectOrder; }
    // The name plate of the pack a character is gained in; empty for other conditions.
    std::string GetPlayerGetMarkName(int playerID) const { return playerInfos.GetPlayerGetMarkName(playerID); }
    // Progress towards the condition: a pack's cleared stages, or the user's counter.
    int GetPlayerCurGetValue(int playerID) const { return playerInfos.GetPlayerCurGetValue(playerID); }
    engine::SceneObject* GetHintBlock_2();
    engine::SceneObject* GetHintBlock_3();
    void ClearBlocks();
    // A random reward amount of that kind (the first coin reward of all is 25).
    int GetRewardNumRandomly(PuzzleRewardType rewardType);
    int GetHintCountForUseInCurrentStage() const { return 1; }
    // Element level - 1 of starCountForLevelup; 0 for the first level.
    int GetNeededStarCountForLevelOpen(int level) const;
    // The name of the current level pack; "" for any other pack (level is not used).
    std::string GetLevelString(int level) const;
    std::string Text(const std::string& key) const;

    // ---- other operations ----
    // The chosen character changed: the hint arrow lets go of the player block, which is
    // made afresh, and ChangePlayer is dispatched.
    void OnChangePlayer();
    void TurnDailyPuzzle(bool on);
    void MuteAllSound();
    void ResumeSound();
    void PauseBgm(float fadeOutDuration);
    void UnpauseBgm(float fadeInDuration);
    void PlaySound(const std::string& soundID);
    void StopSound(const std::string& soundID);
    // Game-service sign-in (SocialControl::Login); a failure is told with a notice first.
    void LoginSocial(std::function<void(bool success)> onResult);
    // SocialControl::IsAuthenticated: false in this version.
    bool IsSocialLoggedIn() const;
    // SocialControl::Logout, which does nothing in this version.
    void LogoutSocial(std::function<void()> onEnd);
    // The notice for why the last sign-in failed: no game service in this build or on this
    // device, or an error of the service. A declined sign-in is the player's own answer
    // and gets none.
    void TellSignInFailure();
    // Cloud save and load: refused with a notice without a network or a signed-in user.
    void SaveData();
    void LoadData();
    bool IsSavedDataInCloud() const;
    // Without a network: the notice "QB_UI_0087", false. Not signed in: "QB_UI_0086", false.
    bool CanUseCloud();

private:
    // Makes manager the one instance() answers in world.
    static void SetInstance(engine::World& world, GameManager& manager);
    // Every tenth of a second until the trusted date is known; then the first attendance
    // is armed if it is still due, the run date is stored and the day-rollover check starts.
    void CheckDateSynchronized();
    void StoreRunDate();
    void InitAttendance();
    void InitLanguage();
    void InitPuzzleTable();
    void InitSound();
    void InitBackButtonControl();
    // Which packs count as already seen: every pack on a first run; after an update from a
    // build that stored no list, the packs that build offered.
    void CheckNewModes();
    void InitBundleVersion();
    void PrefetchArt();
    // The art of the screens after the first, once: queued when the first screen's curtain
    // has lifted, so that making it does not share the first screen's frames.
    void PrefetchLaterArt();
    engine::SceneObject* ScreenObject(SceneType type) const;  // null for a screen not built
    bool laterArtPrefetched_ = false;
    void OnGameEvent_NoParam(GameEventType e);
    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param);
    void WatchStoreFailures();
    Services services_;
    bool toldProgressNotSaved_ = false;
};
