// Stage play in one world: the catalogue, the stage table, the skins, the block pool and the game screen, made in start-up order.
#pragma once

#include <string>

#include "catalogue/table_puzzle.h"
#include "game/block_theme_infos.h"

namespace engine {
class Audio;
class KeyValueStore;
class Localization;
class World;
}  // namespace engine
class GameBlockPool;
class GameController;
class GameModeControl;
class PopupControl;
class SceneGame;

// Until the game manager takes this over, the front end, the end-to-end tests and the
// benchmark build play with this. The store, audio and texts are the caller's and must
// outlive it; the objects it makes belong to the world.
class StagePlay {
public:
    struct Services {
        engine::KeyValueStore* store = nullptr;          // required: progress lives there
        engine::Audio* audio = nullptr;                   // silent without
        const engine::Localization* texts = nullptr;      // keys show as themselves without
    };

    // Throws std::runtime_error naming the problem when the catalogue cannot be loaded.
    StagePlay(engine::World& world, Services services);
    StagePlay(const StagePlay&) = delete;
    StagePlay& operator=(const StagePlay&) = delete;

    // Enters the game screen at that stage (a pack's ModeType value and a stage number,
    // 1 for the pack's first). Throws std::out_of_range for a pack or number the catalogue
    // lacks.
    void Play(int pack, int stageNumber);

    // The catalogue's stage id of a pack's stage number.
    int StageId(int pack, int stageNumber) const;

    TablePuzzle catalogue;
    BlockThemeInfos themes;
    GameBlockPool* pool = nullptr;
    GameModeControl* modeControl = nullptr;
    SceneGame* scene = nullptr;
    GameController* controller = nullptr;
    PopupControl* popups = nullptr;  // stage play's popups, the clear panels and the reward popup

private:
    engine::World& world_;
};
