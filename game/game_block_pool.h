// The block objects of the board, kept for the whole run and reused from puzzle to puzzle.
#pragma once

#include <functional>
#include <vector>

#include "catalogue/block_theme.h"
#include "catalogue/block_theme_infos.h"
#include "catalogue/player_infos.h"
#include "core/block.h"
#include "engine/scene_object.h"
#include "game/block_depth.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"

class BlockState;

// Pooled objects are children of the pool's object, inactive while in the pool. A block
// object is a root carrying BlockMovement and its touch area, the body sprite "_" and the
// three looks "init", "move" and "released" (BlockMovement::StateType order).
//
// Sizes are in world units: one cell is cellSize (GameControllerBase::BoxSize() / 100).
class GameBlockPool : public engine::Component {
public:
    static constexpr int DEFAULT_BLOCK_POOL_SIZE = 5;
    // Drawing depths on the board (the tray below, the curtain above).
    static constexpr int DEPTH_GHOST = 1;
    static constexpr int DEPTH_SHADOW = 2;
    static constexpr int DEPTH_BLOCK = BlockDepth::DEPTH_BLOCK;
    static constexpr int DEPTH_BLOCK_MOVING = BlockDepth::DEPTH_BLOCK_MOVING;

    const BlockThemeInfos* themeInfos = nullptr;  // set before Init; must outlive the pool
    float cellSize = 0.77f;
    // The pack table's fixed-obstacle kind of a pack (-1: none); without one no pack has any.
    std::function<int(int pack)> obstacleFixedTypeOf;
    // The character the player block is made from; UserStorage's current one without.
    std::function<int()> playerIdSource;
    // The character table whose pictures draw the player block; the art's numbering without.
    const PlayerInfos* playerInfos = nullptr;
    // Makes a new block object movable by the finger, given its three state looks (init,
    // move, released); its owner sets it before Init, and without one blocks stay put.
    std::function<void(engine::SceneObject& block, std::vector<BlockState*> states)> makeMovable;

    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> hintObj_2, hintObj_3;
    std::vector<engine::Ref<engine::SceneObject>> blockH2List, blockH3List, blockV2List, blockV3List;
    std::vector<engine::Ref<engine::SceneObject>> blockFixedList;
    BlockTheme blockTheme = BlockTheme::none;
    int obstacleFixedType = -1;

    // Once, at start-up: keeps the skin, listens to the bus, makes the player block, the
    // ghosts and the pooled blocks.
    void Init(BlockTheme theme);

    engine::SceneObject* GetPlayerBlock();
    engine::SceneObject* GetBlock(BlockOrientation::Orientation orientation, BlockType blockType, int length);
    // Every picture the obstacle blocks of that skin may show.
    std::vector<std::string> ObstaclePictures(BlockTheme theme) const;
    engine::SceneObject* GetObstacleFixedBlock(int type);
    engine::SceneObject* GetHintBlock_2() { return hintObj_2.Get(); }
    engine::SceneObject* GetHintBlock_3() { return hintObj_3.Get(); }
    // Parks the ghosts and puts every block away.
    void Clear();
    void UpdatePlayer();
    void ClearPlayerBlock();

    void OnGameEvent(GameEventType e, const Marlo::EventBusSystem::EventParam& param);

    // Where parked ghosts wait, off the board and behind it.
    static constexpr engine::Vector3 kParked{500, 500, 1};

protected:
    void OnDestroyed() override;

private:
    std::vector<engine::Ref<engine::SceneObject>>& ListFor(BlockOrientation::Orientation orientation, int length);
    engine::SceneObject* MakeBlock(const BlockPrefab& prefab, BlockType type, BlockOrientation::Orientation orientation,
                                   int length);
    engine::SceneObject* MakeGhost(int length);
    void MakeObstacles();
    void DestroyAll(std::vector<engine::Ref<engine::SceneObject>>& list);
    int CurrentPlayerId() const;

    bool subscribed_ = false;
};
