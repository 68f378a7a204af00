// The prize wheel's spin, its weighted stop, its clicks and its needle.
#include "rewards/spin_wheel.h"

#include <cmath>
#include <numbers>

#include "engine/random.h"
#include "engine/world.h"
#include "kit/random_util.h"
#include "rewards/reward_sound.h"

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The needle's spring: stiff enough to swing back within a few tenths of a second, damped
// so that a single knock dies out in under a second.
constexpr float kNeedleStiffness = 900;
constexpr float kNeedleDamping = 14;
constexpr float kNeedleKnock = 260;  // degrees per second given by a peg at full speed
constexpr float kNeedleMaxSwing = 35;

float UnsignedAngle(engine::Vector2 a, engine::Vector2 b) {
    if (a.Length() == 0 || b.Length() == 0) return 0;
    return std::fabs(SpinWheel::SignedAngle(a, b));
}

}  // namespace

void SpinWheelPiece::Init(int id) {
    ID = id;
    const engine::SceneObject* left = leftRange.Get();
    const engine::SceneObject* right = rightRange.Get();
    AngleRange = left && right ? UnsignedAngle(SpinWheel::Up(*left), SpinWheel::Up(*right)) : 0;
}

void StarRewardWheelPiece::Init(int id) {
    SpinWheelPiece::Init(id);
    ItemID = static_cast<int>(itemType);
}

std::string StarRewardWheelPiece::IconName(PuzzleRewardType type) {
    return type == PuzzleRewardType::Hint ? "UI_Spin_Hint" : "UI_Spin_Coin";
}

engine::Vector2 SpinWheel::Up(const engine::SceneObject& object) {
    const float z = object.EulerAngles().z / kDegrees;
    return {-std::sin(z), std::cos(z)};
}

float SpinWheel::SignedAngle(engine::Vector2 from, engine::Vector2 to) {
    if (from.Length() == 0 || to.Length() == 0) return 0;
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = from.x * to.x + from.y * to.y;
    return std::atan2(cross, dot) * kDegrees;
}

void SpinWheel::Init() {
    if (engine::SceneObject* n = needle.Get()) {
        needleDir = Up(*n);
        needleRest_ = n->LocalEulerAngles().z;
    }
    needleAngle_ = needleSpeed_ = 0;
    needlePhysics_ = false;
    pieces.clear();
    animList.clear();
    engine::SceneObject* body = spinBody.Get();
    if (!body) return;
    for (std::size_t i = 0; i < body->ChildCount(); ++i)
        if (auto* piece = body->Child(i)->GetComponent<SpinWheelPiece>()) {
            piece->Init(static_cast<int>(pieces.size()));
            pieces.emplace_back(piece);
        }
    for (engine::Tween* anim : body->GetComponentsInChildren<engine::Tween>(true)) animList.emplace_back(anim);
}

void SpinWheel::OnEnabled() { SetDiscAngle(0); }

float SpinWheel::DiscAngle() const {
    const engine::SceneObject* body = spinBody.Get();
    return body ? body->LocalEulerAngles().z : 0;
}

void SpinWheel::SetDiscAngle(float degrees) {
    engine::SceneObject* body = spinBody.Get();
    if (!body) return;
    // Kept within one turn so that many spins lose no precision.
    float z = std::fmod(degrees, 360.0f);
    if (z < 0) z += 360;
    body->SetLocalEulerAngles({0, 0, z});
}

void SpinWheel::TurnBy(float degrees) { SetDiscAngle(DiscAngle() + degrees); }

void SpinWheel::Play() {
    for (auto& anim : animList)
        if (engine::Tween* t = anim.Get()) t->Stop();
    needlePhysics_ = false;
    freeSpin_ = clickWatch_ = wiggleWatch_ = false;
    const std::uint64_t spin = ++spin_;
    engine::Ref<SpinWheel> self(this);
    RotateAdd(WIND_UP_SPEED_FROM, WIND_UP_SPEED_TO, WIND_UP_ANGLE, [self, spin] {
        engine::World* world = self ? self->GetWorld() : nullptr;
        if (!world) return;
        world->Steps().After(
            FREE_SPIN_DELAY,
            [self, spin] {
                SpinWheel* wheel = self.Get();
                if (!wheel || wheel->spin_ != spin || wheel->turning_) return;
                wheel->freeSpin_ = true;
                wheel->wigglePiece_ = wheel->GetPieceIdCoveredNeedle();
                wheel->wiggleWatch_ = true;
                wheel->lastClicked_ = -1;
                wheel->clickWatch_ = true;
            },
            &self->Object(), engine::StepLife::UntilDisabled);
    });
}

int SpinWheel::Draw() const {
    std::vector<float> rates;
    rates.reserve(pieces.size());
    for (const auto& piece : pieces) rates.push_back(piece ? piece->pickUpRate : 0);
    const int chosen = RandomUtil::Choose(rates);
    return chosen < 0 ? -1 : pieces[static_cast<std::size_t>(chosen)]->ID;
}

void SpinWheel::SelectRandomly(OnSelect onSelect) { Select(Draw(), std::move(onSelect)); }

void SpinWheel::Select(int pieceID, OnSelect onSelect) {
    if (pieceID < 0 || pieceID >= static_cast<int>(pieces.size()) || !pieces[static_cast<std::size_t>(pieceID)]) return;
    SpinWheelPiece& piece = *pieces[static_cast<std::size_t>(pieceID)];
    freeSpin_ = false;
    ++spin_;  // a wind-up step still pending must not start a free spin over the stop
    // Turning the disc by a (counter-clockwise) brings the piece's left edge onto the needle.
    const float s = piece.leftRange ? SignedAngle(needleDir, Up(*piece.leftRange)) : 0;
    const float a = s < 0 ? -s : 360 - s;
    const float o = engine::GameRandom().Range(MIN_STOP_OFFSET, piece.AngleRange);
    wiggleWatch_ = false;
    needlePhysics_ = true;
    engine::Ref<SpinWheel> self(this);
    engine::Ref<SpinWheelPiece> chosen(&piece);
    RotateAdd(ROTATION_ANGLE_PER_SEC, STOP_FINAL_SPEED, a + o + 720, [self, chosen, onSelect = std::move(onSelect)] {
        if (SpinWheel* wheel = self.Get()) {
            wheel->clickWatch_ = false;
            wheel->needlePhysics_ = false;
        }
        if (chosen && onSelect) onSelect(chosen->ItemID, chosen->itemCount);
    });
}

void SpinWheel::RotateAdd(float speedFrom, float speedTo, float angle, std::function<void()> onEnd) {
    turning_ = true;
    turnFrom_ = speedFrom;
    turnTo_ = speedTo;
    turnAngle_ = angle;
    turned_ = 0;
    turnTarget_ = DiscAngle() + angle;
    onTurnEnd_ = std::move(onEnd);
}

bool SpinWheel::IsNeedleInPiece(const SpinWheelPiece& piece) const {
    if (!piece.leftRange || !piece.rightRange) return false;
    return SignedAngle(needleDir, Up(*piece.leftRange)) >= 0 && SignedAngle(needleDir, Up(*piece.rightRange)) < 0;
}

int SpinWheel::GetPieceIdCoveredNeedle() const {
    for (const auto& piece : pieces)
        if (piece && IsNeedleInPiece(*piece)) return piece->ID;
    return -1;
}

void SpinWheel::OnUpdate() {
    engine::World* world = GetWorld();
    if (!world) return;
    const float dt = world->GetClock().DeltaTime();
    if (turning_) {
        const float speed = turnFrom_ + (turnTo_ - turnFrom_) * (turned_ / turnAngle_);
        const float step = speed * (turnAngle_ < 0 ? -1.0f : 1.0f) * dt;
        TurnBy(step);
        turned_ += step;
        if (std::fabs(turned_) >= std::fabs(turnAngle_)) {
            SetDiscAngle(turnTarget_);
            turning_ = false;
            if (auto end = std::move(onTurnEnd_)) end();
        }
    } else if (freeSpin_) {
        TurnBy(ROTATION_ANGLE_PER_SEC * dt);
    }
    if (wiggleWatch_) WatchWiggle();
    if (clickWatch_) WatchClick();
    MoveNeedle(dt);
}

void SpinWheel::WatchClick() {
    for (const auto& piece : pieces) {
        if (!piece || !IsNeedleInPiece(*piece) || piece->ID == lastClicked_) continue;
        lastClicked_ = piece->ID;
        RewardSound::Play(GetWorld(), HIT_SOUND);
        // While the wheel slows down the pegs knock the needle, softer as the disc slows.
        if (needlePhysics_ && turning_) {
            const float speed = turnFrom_ + (turnTo_ - turnFrom_) * (turned_ / turnAngle_);
            KnockNeedle(speed / ROTATION_ANGLE_PER_SEC);
        }
        return;
    }
}

void SpinWheel::WatchWiggle() {
    const int now = GetPieceIdCoveredNeedle();
    if (now == wigglePiece_) return;
    wiggleWatch_ = false;
    KnockNeedle(1);
}

void SpinWheel::KnockNeedle(float strength) { needleSpeed_ -= kNeedleKnock * strength; }

void SpinWheel::MoveNeedle(float dt) {
    if (needleAngle_ == 0 && needleSpeed_ == 0) return;
    // A damped spring pulling the needle back to rest, stepped semi-implicitly.
    needleSpeed_ += (-kNeedleStiffness * needleAngle_ - kNeedleDamping * needleSpeed_) * dt;
    needleAngle_ += needleSpeed_ * dt;
    needleAngle_ = std::clamp(needleAngle_, -kNeedleMaxSwing, kNeedleMaxSwing);
    if (std::fabs(needleAngle_) < 0.01f && std::fabs(needleSpeed_) < 0.1f) needleAngle_ = needleSpeed_ = 0;
    if (engine::SceneObject* n = needle.Get()) n->SetLocalEulerAngles({0, 0, needleRest_ + needleAngle_});
}
