// Stage play for tests and benchmarks: the lobby's game manager with its whole start-up, then straight into a stage.
#pragma once

#include <stdexcept>

#include "catalogue/table_puzzle.h"
#include "engine/world.h"
#include "game/game_controller.h"
#include "game/scene_game.h"
#include "kit/popup_control.h"
#include "shell/game_manager.h"

// The same wiring the game runs (GameManager::Build and its start-up steps), so a fixture
// plays what a player plays. The store, audio and texts are the caller's and must outlive
// it; what it makes belongs to the world.
class StagePlay {
public:
    using Services = GameManager::Services;

    StagePlay(engine::World& world, Services services)
        : manager(GameManager::Build(world, services)),
          catalogue(manager.catalogue),
          pool(manager.gameBlockPool),
          modeControl(manager.gameModeControl),
          scene(manager.sceneGame),
          controller(manager.gameController),
          popups(manager.popupControl) {
        manager.Init();
    }
    StagePlay(const StagePlay&) = delete;
    StagePlay& operator=(const StagePlay&) = delete;

    // Enters that stage (a pack's ModeType value and a stage number from 1) at once, opened
    // first if it was locked, as the stage list would after its transition. Throws
    // std::out_of_range for a stage the pack lacks.
    void Play(int pack, int stageNumber) { manager.PlayStage(pack, manager.StageId(pack, stageNumber), true); }
    int StageId(int pack, int stageNumber) const { return manager.StageId(pack, stageNumber); }

    GameManager& manager;
    TablePuzzle& catalogue;
    GameBlockPool* pool;
    GameModeControl* modeControl;
    SceneGame* scene;
    GameController* controller;
    PopupControl* popups;
};
