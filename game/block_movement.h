// One block on the board: follows the finger inside its free range, snaps or flings to a cell the stage gives it.
#pragma once

#include <vector>

#include "core/block.h"
#include "engine/scene_object.h"
#include "engine/vector.h"
#include "engine/widgets/widget.h"
#include "game/block_state.h"
#include "game/game_controller_base.h"


// Lives on the root object of a block; its anchor (the object's position) is the top-left
// corner of the block's top-left cell, GameControllerBase::GetBlockPosition(thisBlock) at
// rest. Coordinates along the block's axis: x for a horizontal block, y for a vertical one.
class BlockMovement : public BlockMover {
public:
    enum StateType { init = 0, move = 1, released = 2 };

    static constexpr float DRAG_STRENGTH = 20.0f;        // spring of a flung block
    static constexpr float DRAG_STRENGTH_CLEAR = 17.0f;  // spring of the player block going out
    // A drag lifted with the finger slower than this (world units per second along the
    // block's axis) is a release, not a throw: the block snaps to the nearest cell. When a
    // touch becomes a throw is the gesture kit's to say; without this a finger that came to
    // rest past the exit would still throw the player out, and an empty velocity queue
    // counts as a finger at rest.
    static constexpr float FLING_MIN_SPEED = 0.5f;
    // Seconds of the linear snap after a slow release, of the hinted move in hint mode, and
    // of the player block's slide to the exit that ends a hinted move.
    static constexpr float SNAP_TIME = 0.01f;
    static constexpr float SNAP_TIME_HINT = 0.05f;
    static constexpr float EXIT_TIME = 0.1f;

    std::vector<BlockState*> states;  // by StateType
    Block thisBlock{BlockOrientation::Horizontal, obstacle, 0, 0, 2};
    Block previousBlock{BlockOrientation::Horizontal, obstacle, 0, 0, 2};
    int thisblockId = 0;
    bool isthiscurrHintObj = false;
    float Left = 0, Right = 0, Up = 0, Down = 0;
    engine::Vector2 startPos;
    GameControllerBase* gameController = nullptr;
    engine::Ref<engine::Widget> bodyRenderer;
    engine::Ref<engine::SceneObject> touchTarget;
    engine::Ref<engine::SceneObject> dragTarget;
    engine::Vector3 touchPosOld;
    bool touchStartInHintMode = false;
    bool touchUpInHintMode = false;
    int touchOrder = 0;

    // Called by the controller as it lays the block out, after it has set thisblockId,
    // thisBlock and startPos.
    void Init(GameControllerBase* controller);

    // The controller's calls: sets thisblockId, thisBlock and startPos, then Init; an undo
    // sets thisBlock and previousBlock; the hint marks the block to move.
    void Place(int index, const Block& block, engine::Vector2 startPos, GameControllerBase& controller) override;
    void Restore(const Block& block) override { thisBlock = previousBlock = block; }
    void SetHinted(bool hinted) override { isthiscurrHintObj = hinted; }

    bool IsPlayer() const;
    bool IsPositionChanged() const { return !thisBlock.Equals(previousBlock); }
    bool IsMoving() const { return touchTarget || dragTarget; }
    bool IsDragging() const { return bool(dragTarget); }
    bool CheckNoTouchStart() const { return !touchTarget; }
    bool IsFlinging() const { return flinging_; }
    bool IsSnapping() const { return snapping_; }
    engine::Vector3 GetBodyCenterPos() const override;
    void ChangeState(int type);

    // The gesture callbacks (public so that the touch checker and tests can reach them).
    void On_TouchStart(engine::Vector3 touchPos);
    void On_TouchDown(engine::Vector3 touchPos);
    void On_TouchUp(engine::Vector3 touchPos);
    void On_DragStart();
    void On_DragEnd(engine::Vector2 dragForce);

    // The cell (column or row) a block anchored at coordinate would settle in.
    int TargetValue(float coordinate) const;
    void SetRange();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    float Axis(engine::Vector3 p) const { return thisBlock.IsHorizontal() ? p.x : p.y; }
    void SetAxis(float value);
    void StopSnap();
    void StopFling();
    void OnEndTouchUpTween();
    void OnEndFling();
    void PlayClearEffect();
    void StartSnap(engine::Vector3 target, float seconds);
    // The move under way ends without its end step (the object is put away): the blocker
    // that its start raised comes down.
    void AbandonMove();

    bool flinging_ = false;
    bool snapping_ = false;
    float flingTarget_ = 0;
    float flingStrength_ = DRAG_STRENGTH;
};
