// Making stage play's parts in the order the game's start-up makes them, and entering a stage.
#include "game/stage_play.h"

#include <stdexcept>

#include "catalogue/game_mode_control.h"
#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "engine/world.h"
#include "game/game_block_pool.h"
#include "game/game_controller.h"
#include "game/scene_game.h"
#include "game/stage_popups.h"
#include "shell/base/popup_control.h"
#include "shell/base/style.h"
#include "game/touch_checker.h"
#include "rewards/clear_popups.h"
#include "rewards/reward_popups.h"
#include "storage/encrypted_prefs.h"
#include "storage/user_storage.h"

namespace {

// One cell of the board is this many logical pixels, as the tray's art is drawn.
constexpr float kCellPixels = 150.0f;

}  // namespace

StagePlay::StagePlay(engine::World& world, Services services) : world_(world) {
    if (!services.store) throw std::invalid_argument("stage play needs a preference store");
    EncryptedPrefs::SetStore(services.store);
    if (services.audio) UserStorage::SetAudio(services.audio);
    GlobalData::BlockTheme(BlockTheme::theme_001);
    if (!catalogue.Init("puzzles.db", false, UserStorage::PlayDays()))
        throw std::runtime_error(catalogue.Error());
    TableStage::instance().Set(catalogue);
    UserStorage::SetStageTotals(&TableStage::instance());
    UserStorage::Init();
    themes.Init();

    engine::SceneObject& manager = *world.CreateObject("GameManager");
    modeControl = &manager.AddComponent<GameModeControl>();
    modeControl->SetAudio(services.audio);
    modeControl->SetLocalization(services.texts);
    modeControl->SetCatalogue(&catalogue);

    engine::SceneObject& poolObject = *manager.CreateChild("GameBlockPool");
    pool = &poolObject.AddComponent<GameBlockPool>();
    pool->themeInfos = &themes;
    GameModeControl* packs = modeControl;
    pool->obstacleFixedTypeOf = [packs](int pack) { return packs->GetObstacleFixedType(pack); };

    // The board is seen so that one cell covers the tray art's cell, centred on the grid.
    GameController defaults;
    const float c = defaults.boxSize / 100.0f;
    world.MainCamera().halfHeight = engine::Screen::kLogicalHeight / 2 * c / kCellPixels;
    world.MainCamera().position = {defaults.LeftTopPos.x + 3 * c, 0, 0};

    pool->cellSize = c;
    pool->Init(GlobalData::BlockTheme());
    modeControl->Init();

    if (services.texts) UiStyle::SetTexts(services.texts);
    popups = &manager.AddComponent<PopupControl>();

    engine::SceneObject& sceneObject = *world.CreateObject("SceneGame");
    scene = &sceneObject.AddComponent<SceneGame>();
    engine::SceneObject& controllerObject = *sceneObject.CreateChild("GameController");
    controller = &controllerObject.AddComponent<GameController>();
    controller->catalogue = &catalogue;
    controller->modeControl = modeControl;
    controller->boardArt = &themes.board;
    controller->blockPool = pool;
    controller->audio = services.audio;
    controller->localization = services.texts;
    controller->popupControl = popups;
    scene->popupControl = popups;
    // Popups after the screen, so they draw over it, and ready before the controller asks.
    engine::SceneObject& popupRoot = *world.CreateObject("Popups");
    AddStagePlayPopups(popupRoot, *popups);
    AddClearPopups(popupRoot, *popups, {services.audio, modeControl, &catalogue});
    AddRewardPopups(popupRoot, *popups, services.audio);
    popups->block = &UiStyle::MakeBlocker(popupRoot);
    popups->Init();
    TouchChecker::instance();
    scene->Init();
    scene->Hide();
}

int StagePlay::StageId(int pack, int stageNumber) const {
    const int count = catalogue.GetPuzzelCount(pack);
    if (stageNumber < 1 || stageNumber > count)
        throw std::out_of_range("stage " + std::to_string(stageNumber) + " is not in the pack (it has " +
                                std::to_string(count) + " stages)");
    return catalogue.GetStartStageId(pack) + stageNumber - 1;
}

void StagePlay::Play(int pack, int stageNumber) {
    const int id = StageId(pack, stageNumber);
    // Asked for by name, the stage is open, as if the stage list had offered it.
    if (TableStage::instance().IsLocked(pack, id)) TableStage::instance().Unlock(pack, id);
    if (scene->IsEntered()) scene->Exit();
    GlobalData::CurStageType(static_cast<ModeType>(pack));
    GlobalData::CurStageID(id);
    UserStorage::CurStageType(pack);
    scene->Show();
    scene->Enter();
}
