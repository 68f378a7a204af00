// Block dragging: the free range, following the finger, the slow release, the fling's spring and the exit; the stage makes the moves.
#include "game/block_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/tween.h"
#include "engine/world.h"
#include "game/block_depth.h"
#include "game/game_controller_base.h"
#include "game/touch_checker.h"
#include "kit/easing_util.h"

namespace {

using Marlo::EventBusSystem::EventBus;
using GCB = GameControllerBase;

constexpr const char* kSnapTween = "TouchUpTween";
// A finger step may end a rounding error past the free range; that still counts as inside.
constexpr float kRangeSlack = 1e-4f;

}  // namespace

void BlockMovement::Init(GameControllerBase* controller) {
    gameController = controller;
    isthiscurrHintObj = touchStartInHintMode = touchUpInHintMode = false;
    AbandonMove();
    previousBlock = thisBlock;
    if (engine::SceneObject* body = Object().FindChild("_")) bodyRenderer = body->GetComponent<engine::Widget>();
    ChangeState(init);
}

void BlockMovement::Place(int index, const Block& block, engine::Vector2 start, GameControllerBase& controller) {
    thisblockId = index;
    thisBlock = block;
    startPos = start;
    Init(&controller);
}

bool BlockMovement::IsPlayer() const {
    const Board& board = GCB::GameBoard();
    return !board.Blocks().empty() && thisblockId == 0 && thisBlock.Equals(board.Blocks()[0]);
}

engine::Vector3 BlockMovement::GetBodyCenterPos() const {
    if (const engine::Widget* body = bodyRenderer.Get()) return body->WorldBounds().center;
    return Object().Position();
}

void BlockMovement::ChangeState(int type) {
    for (BlockState* state : states)
        if (state) state->Object().SetActive(false);
    if (type < 0 || type >= static_cast<int>(states.size()) || !states[type]) return;
    states[type]->Object().SetActive(true);
    states[type]->Play();
}

void BlockMovement::OnEnabled() {
    TouchChecker& checker = TouchChecker::instance();
    engine::SceneObject& self = Object();
    checker.AddCallback_TouchStart(self, [this](engine::Vector3 p) { On_TouchStart(p); });
    checker.AddCallback_TouchDown(self, [this](engine::Vector3 p) { On_TouchDown(p); });
    checker.AddCallback_TouchUp(self, [this](engine::Vector3 p) { On_TouchUp(p); });
    checker.AddCallback_DragStart(self, [this] { On_DragStart(); });
    checker.AddCallback_DragEnd(self, [this](engine::Vector2 f) { On_DragEnd(f); });
}

void BlockMovement::OnDisabled() {
    AbandonMove();
    if (!TouchChecker::IsExistInstance()) return;
    TouchChecker::instance().RemoveCallbacks(Object());
}

void BlockMovement::SetAxis(float value) {
    engine::Vector3 p = Object().Position();
    (thisBlock.IsHorizontal() ? p.x : p.y) = value;
    Object().SetPosition(p);
}

// The free range of the anchor, from the board's free cells. The forms for a count of 0
// keep a block caught between cells (its fling interrupted) from jumping past its own cell.
void BlockMovement::SetRange() {
    const Board::Movement m = GCB::GameBoard().CalculateMovement(thisblockId);
    const engine::Vector3 p = Object().Position();
    const float c = GCB::BoxSize() / 100.0f;
    const engine::Vector2 origin = GCB::LeftTopPositon();
    const int col = thisBlock.Column(), row = thisBlock.Row(), len = thisBlock.Length();
    if (thisBlock.IsHorizontal()) {
        Up = Down = p.y;
        Left = m.Left > 0 ? p.x - c * m.Left : origin.x + c * col;
        Right = m.Right > 0 ? p.x + c * m.Right : p.x + std::max(origin.x + c * (col + len) - (p.x + c * len), 0.0f);
    } else {
        Left = Right = p.x;
        Up = m.Up > 0 ? p.y + c * m.Up : origin.y - c * row;
        Down = m.Down > 0 ? p.y - c * m.Down : p.y - std::max(p.y - c * len - (origin.y - c * (row + len)), 0.0f);
    }
}

int BlockMovement::TargetValue(float coordinate) const {
    const float c = GCB::BoxSize() / 100.0f;
    if (thisBlock.IsHorizontal()) {
        const float x = std::clamp(coordinate, std::min(Left, Right), std::max(Left, Right));
        return std::min(5, static_cast<int>(std::lround(std::abs(startPos.x - x) / c)));
    }
    const float y = std::clamp(coordinate, std::min(Down, Up), std::max(Down, Up));
    return std::min(5, static_cast<int>(std::lround(std::abs(startPos.y - y) / c)));
}

void BlockMovement::On_TouchStart(engine::Vector3 touchPos) {
    if (!gameController || thisBlock.BlockType() == obstacleFixed || !gameController->CanTouchBlocks()) return;
    if (GCB::HintMode() && (!isthiscurrHintObj || touchStartInHintMode)) return;

    StageInProgress& stage = GCB::Stage();
    bool fresh = true;
    if (snapping_) {
        // The release before this touch already wrote its cell and counted its move: the
        // snap ends here as if it had arrived, and this touch starts a motion of its own.
        StopSnap();
        touchTarget.Reset();
        EventBus::Dispatch(GameEventType::BlockMoveEnd);
    } else if (flinging_) {
        // A throw caught in flight: its end never runs, so the throw and the motion that
        // follows are one move, compared with the block as the earlier touch found it.
        StopFling();
        touchTarget.Reset();
        dragTarget.Reset();
        SetRange();
        thisBlock = stage.Catch(thisblockId, TargetValue(Axis(Object().Position())));
        fresh = false;
    }
    if (fresh) {
        previousBlock = thisBlock;
        touchOrder = stage.Grab(thisblockId);
    }
    SetRange();
    ChangeState(move);
    if (engine::Widget* body = bodyRenderer.Get()) body->depth = BlockDepth::DEPTH_BLOCK_MOVING;
    touchTarget = &Object();
    touchPosOld = touchPos;
    if (GCB::HintMode()) touchStartInHintMode = true;
    EventBus::Dispatch(GameEventType::BlockMoveStart);
    gameController->PlayHaptic(GCB::Haptic::Selection);
}

void BlockMovement::On_TouchDown(engine::Vector3 touchPos) {
    if (touchTarget.Get() != &Object() || snapping_ || flinging_) return;
    if (GCB::HintMode() && !isthiscurrHintObj) return;
    const engine::Vector3 p = Object().Position();
    if (thisBlock.IsHorizontal()) {
        const float x = p.x + (touchPos.x - touchPosOld.x);
        if (x >= Left - kRangeSlack && x <= Right + kRangeSlack) SetAxis(std::clamp(x, std::min(Left, Right), std::max(Left, Right)));
    } else {
        const float y = p.y + (touchPos.y - touchPosOld.y);
        if (y >= Down - kRangeSlack && y <= Up + kRangeSlack) SetAxis(std::clamp(y, std::min(Down, Up), std::max(Down, Up)));
    }
    touchPosOld = touchPos;
}

void BlockMovement::On_TouchUp(engine::Vector3) {
    if (touchTarget.Get() != &Object() || dragTarget || snapping_ || flinging_ || !gameController) return;
    const bool hint = GCB::HintMode();
    if (hint) {
        if (!isthiscurrHintObj || !touchStartInHintMode || touchUpInHintMode) return;
        touchUpInHintMode = true;
    }
    float seconds = SNAP_TIME;
    float at = Axis(Object().Position());
    if (hint) {
        // A touch on the hinted block performs the hinted move: to the ghost's cell.
        engine::SceneObject* ghost =
            thisBlock.Length() == 2 ? GCB::hintBlock().hintObj_2.Get() : GCB::hintBlock().hintObj_3.Get();
        if (ghost) at = Axis(ghost->Position());
        seconds = SNAP_TIME_HINT;
    }
    // The hinted move of the player with its path clear slides on out through the exit.
    // Outside hint mode a release past the edge settles on the cell beyond it, which clears.
    StageInProgress& stage = GCB::Stage();
    const StageInProgress::Placement placed = stage.Aim(thisblockId, TargetValue(at), hint);
    thisBlock = placed.block;
    engine::Vector3 target = GCB::GetBlockPosition(thisBlock);
    if (placed.exits) {
        target.x = GCB::GetExitPosition().x;
        seconds = EXIT_TIME;
        PlayClearEffect();
    }
    if (stage.Finish(thisblockId).counted) gameController->SetCurrMove();
    StartSnap(target, seconds);
}

void BlockMovement::StartSnap(engine::Vector3 target, float seconds) {
    snapping_ = true;
    engine::MoveTo(Object(), target, seconds,
                   {.name = kSnapTween,
                    .easing = EasingUtil::Linear,
                    .onComplete = [this] { OnEndTouchUpTween(); },
                    .worldSpace = true});
}

void BlockMovement::OnEndTouchUpTween() {
    snapping_ = false;
    if (!gameController) return;
    if (gameController->IsCleared()) {
        gameController->LevelClear();
    } else {
        gameController->PlaySound("SFX_Move");
        if (GCB::HintMode()) {
            isthiscurrHintObj = touchStartInHintMode = touchUpInHintMode = false;
            gameController->UpdateHintMove();
            gameController->SetHint();
        }
    }
    ChangeState(released);
    if (engine::Widget* body = bodyRenderer.Get()) body->depth = BlockDepth::DEPTH_BLOCK;
    StopSnap();
    touchTarget.Reset();
    EventBus::Dispatch(GameEventType::BlockMoveEnd);
}

void BlockMovement::On_DragStart() {
    if (GCB::HintMode() || touchTarget.Get() != &Object()) return;
    StopSnap();
    dragTarget = &Object();
}

void BlockMovement::On_DragEnd(engine::Vector2 dragForce) {
    if (GCB::HintMode() || dragTarget.Get() != &Object() || !gameController) return;
    const float speed = thisBlock.IsHorizontal() ? dragForce.x : dragForce.y;
    if (std::abs(speed) < FLING_MIN_SPEED) {
        // The finger had stopped: this is a release, and the touch-up that follows snaps it.
        dragTarget.Reset();
        return;
    }
    const float f = gameController->DragFactor();
    const engine::Vector3 p = Object().Position();
    // The board has the throw's cell at once; the move counts when the block lands.
    const StageInProgress::Placement placed = GCB::Stage().Aim(thisblockId, TargetValue(Axis(p) + speed * f), true);
    thisBlock = placed.block;
    flingTarget_ = Axis(GCB::GetBlockPosition(thisBlock));
    flingStrength_ = DRAG_STRENGTH;
    if (placed.exits) {
        flingTarget_ = GCB::GetExitPosition().x;
        flingStrength_ = DRAG_STRENGTH_CLEAR;
        PlayClearEffect();
    }
    flinging_ = true;
}

// The spring: n steps of a millisecond each, every step closing 0.001 x strength of what is
// left, for n the frame's milliseconds (at most a second's worth).
void BlockMovement::OnUpdate() {
    if (!flinging_) return;
    const float dt = GetWorld()->GetClock().DeltaTime();
    const int n = static_cast<int>(std::lround(1000.0f * std::min(dt, 1.0f)));
    const float now = Axis(Object().Position());
    float next = flingTarget_ + (now - flingTarget_) * std::pow(1.0f - 0.001f * flingStrength_, static_cast<float>(n));
    if (std::abs(next - flingTarget_) < 0.01f) next = flingTarget_;
    SetAxis(next);
    if (std::abs(Axis(Object().Position()) - flingTarget_) < 0.01f) {
        SetAxis(flingTarget_);
        OnEndFling();
    }
}

void BlockMovement::OnEndFling() {
    flinging_ = false;
    ChangeState(released);
    if (engine::Widget* body = bodyRenderer.Get()) body->depth = BlockDepth::DEPTH_BLOCK;
    if (GCB::Stage().Finish(thisblockId).counted) gameController->SetCurrMove();
    if (gameController->IsCleared())
        gameController->LevelClear();
    else
        gameController->PlaySound("SFX_Move");
    StopSnap();
    touchTarget.Reset();
    dragTarget.Reset();
    EventBus::Dispatch(GameEventType::BlockMoveEnd);
}

void BlockMovement::StopSnap() {
    if (GetWorld()) engine::StopTween(Object(), kSnapTween);
    snapping_ = false;
}

void BlockMovement::StopFling() { flinging_ = false; }

void BlockMovement::AbandonMove() {
    const bool moving = IsMoving() || snapping_ || flinging_;
    StopSnap();
    StopFling();
    touchTarget.Reset();
    dragTarget.Reset();
    if (moving && Marlo::EventBusSystem::EventBusInternal::IsExistInstance()) EventBus::Dispatch(GameEventType::BlockMoveEnd);
}

void BlockMovement::PlayClearEffect() {
    gameController->PlaySound("SFX_Exit");
    gameController->PlayHaptic(GCB::Haptic::Success);
    if (gameController->onPlayerExit) gameController->onPlayerExit();
}
