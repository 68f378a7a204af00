// The prize wheel: a disc of pieces turning under a fixed needle, drawn by weight and brought to rest inside the drawn piece.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/puzzle_records.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/vector.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// One sector of the disc. Its edges are the "up" directions of two markers: going
// clockwise from the left edge reaches the right edge.
class SpinWheelPiece : public engine::Component {
public:
    int itemCount = 0;
    float pickUpRate = 0;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Label> lblCount;
    engine::Ref<engine::SceneObject> leftRange, rightRange;
    float AngleRange = 0;  // degrees between the edges, at most 180
    int ID = -1;
    int ItemID = 0;

    virtual void Init(int id);
};

// A piece of the star reward wheel: its prize is a PuzzleRewardType.
class StarRewardWheelPiece : public SpinWheelPiece {
public:
    PuzzleRewardType itemType = PuzzleRewardType::Coin;

    void Init(int id) override;
    // "UI_Spin_Hint" or "UI_Spin_Coin".
    static std::string IconName(PuzzleRewardType type);
};

// A spin: a 70° wind-up backwards, then a free spin at ROTATION_ANGLE_PER_SEC until a piece
// is selected; the stop then turns the disc so that the needle comes to rest a random 8° to
// AngleRange inside the piece's left edge, two full turns later, slowing linearly from the
// free-spin speed to STOP_FINAL_SPEED. A click plays each time the needle enters another
// piece; the needle wiggles on a damped spring of its own when the pegs knock it.
class SpinWheel : public engine::Component {
public:
    static inline const std::string HIT_SOUND = "SFX_SpinClick";
    static constexpr float ROTATION_ANGLE_PER_SEC = 1000;
    static constexpr float STOP_FINAL_SPEED = 2;
    static constexpr float WIND_UP_ANGLE = -70;
    static constexpr float WIND_UP_SPEED_FROM = 100, WIND_UP_SPEED_TO = 300;
    static constexpr float FREE_SPIN_DELAY = 0.2f;  // after the wind-up
    static constexpr float MIN_STOP_OFFSET = 8;     // degrees inside the left edge

    using OnSelect = std::function<void(int itemID, int itemCount)>;

    engine::Ref<engine::SceneObject> needle, spinBody;
    std::vector<engine::Ref<SpinWheelPiece>> pieces;
    engine::Vector2 needleDir{0, 1};
    std::vector<engine::Ref<engine::Tween>> animList;

    // Reads the needle and collects and numbers the pieces under the disc, in child order.
    void Init();
    void Play();
    // Draws a piece by weight and stops on it; onSelect runs when the wheel is at rest.
    void SelectRandomly(OnSelect onSelect);
    void Select(int pieceID, OnSelect onSelect);

    // The weighted draw of a piece's ID over the pieces' pickUpRate.
    int Draw() const;
    bool IsNeedleInPiece(const SpinWheelPiece& piece) const;
    // The ID of the first piece holding the needle, or -1.
    int GetPieceIdCoveredNeedle() const;
    bool IsTurning() const { return turning_ || freeSpin_; }
    float DiscAngle() const;
    float NeedleWiggle() const { return needleAngle_; }

    // The "up" direction of an object in the world, and the signed angle in degrees from one
    // direction to another (counter-clockwise positive, in (-180, 180]; 0 for a zero vector).
    static engine::Vector2 Up(const engine::SceneObject& object);
    static float SignedAngle(engine::Vector2 from, engine::Vector2 to);

protected:
    void OnEnabled() override;
    void OnUpdate() override;

private:
    // Turns the disc by angle, the speed going linearly from speedFrom to speedTo over it.
    void RotateAdd(float speedFrom, float speedTo, float angle, std::function<void()> onEnd);
    void TurnBy(float degrees);
    void SetDiscAngle(float degrees);
    void WatchClick();
    void WatchWiggle();
    void KnockNeedle(float strength);
    void MoveNeedle(float dt);

    bool turning_ = false, freeSpin_ = false, clickWatch_ = false, wiggleWatch_ = false;
    bool needlePhysics_ = false;
    float turnFrom_ = 0, turnTo_ = 0, turnAngle_ = 0, turned_ = 0, turnTarget_ = 0;
    std::function<void()> onTurnEnd_;
    int lastClicked_ = -1, wigglePiece_ = -1;
    float needleAngle_ = 0, needleSpeed_ = 0, needleRest_ = 0;
    std::uint64_t spin_ = 0;  // a new spin drops the previous one's pending steps
};
