// Tweens: position, scale, rotation, alpha, value and path animations, pure functions of their elapsed time, advanced by the frame loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_object.h"

namespace engine {

class Clock;

// An easing function: the value at time t of a change from b by c over d seconds (b at
// t = 0, b + c at t = d). The shell's easing helpers have exactly this shape.
using Easing = float (*)(float t, float b, float c, float d);
float EaseLinear(float t, float b, float c, float d);

enum class TweenLoop {
    Once,      // stops at the end and calls onFinished
    Loop,      // starts again from the beginning, never finishes
    PingPong,  // turns round at each end, never finishes
};

// One animation on its object. Its state is one number, the elapsed time into the animation
// (0 ... duration); the value shown is a pure function of it. Playing moves the elapsed
// time forwards or backwards by the frame time, after the delay, while the object is active
// in the hierarchy. Reaching the end in the playing direction (the to-value forwards, the
// from-value backwards) stops the tween and calls onFinished, in either direction.
class Tween : public Component {
public:
    std::string name;             // for stopping by name
    float duration = 1.0f;        // seconds
    float delay = 0.0f;           // seconds before each play starts moving
    Easing easing = EaseLinear;   // never null; EaseLinear when set to null
    TweenLoop loop = TweenLoop::Once;
    bool ignoreTimeScale = false;
    std::function<void()> onFinished;
    // Tweens made by the helper functions below remove themselves when they finish or stop.
    bool removeWhenFinished = false;

    // Plays from where the tween stands; a tween already at its end in that direction
    // finishes at the next frame.
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Halts where it stands, without onFinished.
    void Stop();
    // Puts the tween at its from-value (beginning) or its to-value (end) at once, not
    // playing; the delay is armed again for the next play.
    void ResetToBeginning();
    void ResetToEnd();

    bool IsPlaying() const { return playing_; }
    bool IsForward() const { return forward_; }
    float Elapsed() const { return elapsed_; }
    float TotalTime() const { return duration + delay; }
    // Shows the value at elapsed seconds (clamped to 0 ... duration).
    void Sample(float elapsed);
    // The eased progress (0 at the beginning, 1 at the end; easings may overshoot).
    float EasedFactor(float elapsed) const;

    // One frame of dt seconds (the runner calls this).
    void Advance(float dt);

protected:
    // Shows the animation at eased progress k.
    virtual void Apply(float k) = 0;
    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class Tweens;
    void Finish();

    float elapsed_ = 0.0f;
    float delayLeft_ = 0.0f;
    std::int64_t startFrame_ = -1;  // a tween played inside a frame starts moving in the next
    bool atEnd_ = false;            // where a tween of no duration stands
    bool playing_ = false;
    bool forward_ = true;
    std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the runner's list
};

// Local position unless worldSpace.
class PositionTween : public Tween {
public:
    Vector3 from;
    Vector3 to;
    bool worldSpace = false;

protected:
    void Apply(float k) override;
};

class ScaleTween : public Tween {
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};

protected:
    void Apply(float k) override;
};

// Local Euler angles in degrees, interpolated angle by angle (so 0 to 360 is a full turn).
class RotationTween : public Tween {
public:
    Vector3 from;
    Vector3 to;

protected:
    void Apply(float k) override;
};

// The alpha of the object's ColorHolder; without one it shows nothing.
class AlphaTween : public Tween {
public:
    float from = 1.0f;
    float to = 1.0f;

protected:
    void Apply(float k) override;
};

// A number handed to a callback.
class ValueTween : public Tween {
public:
    float from = 0.0f;
    float to = 1.0f;
    std::function<void(float)> onValue;

protected:
    void Apply(float k) override;
};

enum class PathSpeed {
    Constant,    // the same speed along the whole polyline
    PerSegment,  // each segment takes the same time, whatever its length
};

// A move along a polyline of points (at least one). Eased progress outside 0 ... 1 carries
// on along the first or last segment.
class PathTween : public Tween {
public:
    std::vector<Vector3> points;
    PathSpeed speed = PathSpeed::Constant;
    bool worldSpace = false;

    Vector3 PointAt(float k) const;

protected:
    void Apply(float k) override;
};

// The world's list of playing tweens.
class Tweens {
public:
    explicit Tweens(const Clock& clock) : clock_(clock) {}
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // One frame: every playing tween whose object is active in the hierarchy.
    void Advance();
    std::size_t PlayingCount() const;

    // Stops (without onFinished) the tweens of that name on the object, or everywhere.
    void Stop(SceneObject& object, std::string_view name);
    void StopAll(std::string_view name);
    void StopAll(SceneObject& object);

    void Register(Tween& tween);
    void Unregister(Tween& tween);

private:
    const Clock& clock_;
    std::vector<Tween*> playing_;
    std::size_t live_ = 0;
    bool advancing_ = false;
};

// Tweens started from code: each adds a tween to the object that removes itself when it
// finishes or is stopped, and plays it at once.
struct TweenOptions {
    std::string name{};
    float delay = 0.0f;
    Easing easing = EaseLinear;
    std::function<void()> onComplete{};
    bool worldSpace = false;  // position and path moves
    TweenLoop loop = TweenLoop::Once;
    bool ignoreTimeScale = false;
};

PositionTween& MoveTo(SceneObject& object, Vector3 to, float duration, TweenOptions options = {});
PositionTween& MoveFromTo(SceneObject& object, Vector3 from, Vector3 to, float duration, TweenOptions options = {});
PathTween& MoveAlongPath(SceneObject& object, std::vector<Vector3> points, float duration,
                         PathSpeed speed = PathSpeed::Constant, TweenOptions options = {});
ScaleTween& ScaleTo(SceneObject& object, Vector3 to, float duration, TweenOptions options = {});
RotationTween& RotateTo(SceneObject& object, Vector3 toDegrees, float duration, TweenOptions options = {});
AlphaTween& FadeTo(SceneObject& object, float to, float duration, TweenOptions options = {});
ValueTween& ValueTo(SceneObject& object, float from, float to, float duration, std::function<void(float)> onValue,
                    TweenOptions options = {});
// The same as the world's Tweens::Stop for the object's world.
void StopTween(SceneObject& object, std::string_view name);

}  // namespace engine
