// Tweens: stepping elapsed time, the value each kind shows at it, the world's runner and the code-started helpers.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/color_holder.h"
#include "engine/guard.h"
#include "engine/world.h"

namespace engine {

// Moves each playing tween's elapsed time by the frame time and shows the eased value on its
// object or through a callback. Play registers a live tween with the world's Tweens list;
// Tweens::Advance calls Tween::Advance, which works out the new time and passes it to Sample, and
// Sample calls the kind's Apply with the eased factor. The list and each tween's slot_ must agree,
// so tweens enter and leave through Register and Unregister only. The helpers at the end add a
// tween component, fill it in and play it.
float EaseLinear(float t, float b, float c, float d) { return d <= 0.0f ? b + c : c * t / d + b; }

// Leaves elapsed_ alone, so play goes on from where the tween stands, but arms the full delay
// again. A tween that is not live yet only gets its flags here; OnCreated registers it.
void Tween::Play(bool forward) {
    forward_ = forward;
    playing_ = true;
    delayLeft_ = delay;
    World* w = GetWorld();
    // Within a frame this makes Advance skip the tween until the frame count changes; -1 lets it
    // move at the next Advance.
    startFrame_ = w && w->InFrame() ? w->GetClock().FrameCount() : -1;
    if (w && IsLive()) w->GetTweens().Register(*this);
}

void Tween::Stop() {
    playing_ = false;
    if (World* w = GetWorld()) w->GetTweens().Unregister(*this);
    if (removeWhenFinished && IsLive()) Object().RemoveComponent(*this);
}

void Tween::ResetToBeginning() {
    playing_ = false;
    if (World* w = GetWorld()) w->GetTweens().Unregister(*this);
    delayLeft_ = delay;
    // Set before Sample, since EasedFactor reads atEnd_ when there is no duration.
    atEnd_ = false;
    Sample(0.0f);
}

void Tween::ResetToEnd() {
    playing_ = false;
    if (World* w = GetWorld()) w->GetTweens().Unregister(*this);
    delayLeft_ = delay;
    atEnd_ = true;
    Sample(duration);
}

float Tween::EasedFactor(float elapsed) const {
    if (duration <= 0.0f) return atEnd_ ? 1.0f : 0.0f;
    const Easing ease = easing ? easing : EaseLinear;
    // With b = 0 and c = 1 the easing returns progress itself: linear at 0.5 of 2 seconds gives
    // 0.25.
    return ease(std::clamp(elapsed, 0.0f, duration), 0.0f, 1.0f, duration);
}

void Tween::Sample(float elapsed) {
    // The max keeps the upper bound from falling below 0 for a negative duration; std::clamp needs
    // ordered bounds.
    elapsed_ = std::clamp(elapsed, 0.0f, std::max(duration, 0.0f));
    Apply(EasedFactor(elapsed_));
}

void Tween::Advance(float dt) {
    if (!playing_) return;
    if (World* w = GetWorld(); w && w->GetClock().FrameCount() == startFrame_) return;  // started in this frame
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // The part of the frame left after the delay goes into the motion: 0.03 left and a dt of
        // 0.05 leave 0.02 to play.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float d = std::max(duration, 0.0f);
    float t = elapsed_ + (forward_ ? dt : -dt);
    // No duration is handled here for every loop kind: fmod by 0 gives NaN, and the reflection
    // below would not end. A looping tween then shows its end value and stays playing.
    if (loop == TweenLoop::Once || d == 0.0f) {
        const bool done = forward_ ? t >= d : t <= 0.0f;
        if (done) {
            atEnd_ = forward_;
            Sample(forward_ ? d : 0.0f);
            if (loop == TweenLoop::Once) Finish();
            return;
        }
        Sample(t);
        return;
    }
    if (loop == TweenLoop::Loop) {
        t = std::fmod(t, d);
        // fmod keeps the sign, so backwards play needs the shift: with d = 2, a t of -0.2 becomes
        // 1.8.
        if (t < 0.0f) t += d;
        Sample(t);
        return;
    }
    // Ping-pong: reflect off either end as often as the step needs.
    while (t > d || t < 0.0f) {
        if (t > d) {
            // With d = 2, 2.3 turns into 1.7 going backwards. A long step reflects repeatedly: 5
            // becomes -1, then 1 going forwards.
            t = 2 * d - t;
            forward_ = false;
        } else {
            t = -t;
            forward_ = true;
        }
    }
    Sample(t);
}

void Tween::Finish() {
    // Cleared and unregistered before the callback, so that the callback can play the tween again;
    // the test of playing_ below then keeps it from being removed.
    playing_ = false;
    if (World* w = GetWorld()) w->GetTweens().Unregister(*this);
    if (onFinished) {
        const std::function<void()> callback = onFinished;  // it may replace itself
        detail::Guarded("A tween's finish callback", [&] { callback(); });
    }
    if (removeWhenFinished && !playing_ && IsLive()) Object().RemoveComponent(*this);
}

void Tween::OnCreated() {
    if (playing_) GetWorld()->GetTweens().Register(*this);
}

void Tween::OnDestroyed() {
    // The list holds plain pointers, so a tween must leave it before it goes away.
    if (World* w = GetWorld()) w->GetTweens().Unregister(*this);
}

void PositionTween::Apply(float k) {
    const Vector3 p = Vector3::Lerp(from, to, k);
    if (worldSpace)
        Object().SetPosition(p);
    else
        Object().SetLocalPosition(p);
}

void ScaleTween::Apply(float k) { Object().SetLocalScale(Vector3::Lerp(from, to, k)); }

void RotationTween::Apply(float k) { Object().SetLocalEulerAngles(Vector3::Lerp(from, to, k)); }

void AlphaTween::Apply(float k) {
    // The holder is looked up at each step, so one added during the tween is picked up.
    if (auto* holder = Object().GetComponent<ColorHolder>()) holder->SetAlpha(from + (to - from) * k);
}

void ValueTween::Apply(float k) {
    if (onValue) onValue(from + (to - from) * k);
}

Vector3 PathTween::PointAt(float k) const {
    if (points.empty()) return Object().LocalPosition();
    if (points.size() == 1) return points.front();
    const std::size_t segments = points.size() - 1;
    if (speed == PathSpeed::PerSegment) {
        const float s = k * static_cast<float>(segments);
        // The clamp keeps points[i + 1] in range and lets the end segments carry on. With 3
        // segments, k = 1 gives s = 3, i = 2 and a factor of 1; k = -0.1 gives i = 0 and a factor
        // of -0.3.
        const std::size_t i = static_cast<std::size_t>(std::clamp(std::floor(s), 0.0f, static_cast<float>(segments - 1)));
        return Vector3::Lerp(points[i], points[i + 1], s - static_cast<float>(i));
    }
    float total = 0.0f;
    for (std::size_t i = 0; i < segments; ++i) total += Vector3::Distance(points[i], points[i + 1]);
    // All points coincide, so there is no length to share out.
    if (total <= 0.0f) return points.front();
    float left = k * total;
    std::size_t i = 0;
    // Walk to the segment holding the distance; beyond either end the end segment carries on.
    while (i + 1 < segments && left > Vector3::Distance(points[i], points[i + 1])) {
        // For segments of length 3 and 1, k = 0.9 gives 3.6; taking off 3 leaves 0.6 along the
        // second.
        left -= Vector3::Distance(points[i], points[i + 1]);
        ++i;
    }
    const float length = Vector3::Distance(points[i], points[i + 1]);
    return length <= 0.0f ? points[i] : Vector3::Lerp(points[i], points[i + 1], left / length);
}

void PathTween::Apply(float k) {
    const Vector3 p = PointAt(k);
    if (worldSpace)
        Object().SetPosition(p);
    else
        Object().SetLocalPosition(p);
}

void Tweens::Register(Tween& tween) {
    // A slot_ of -1 means not listed, so registering a playing tween again does nothing.
    if (tween.slot_ != static_cast<std::size_t>(-1)) return;
    tween.slot_ = playing_.size();
    playing_.push_back(&tween);
    ++live_;
}

void Tweens::Unregister(Tween& tween) {
    if (tween.slot_ == static_cast<std::size_t>(-1)) return;
    // Leaves a hole instead of erasing, so the other slots and a running Advance keep their
    // indices.
    playing_[tween.slot_] = nullptr;
    tween.slot_ = static_cast<std::size_t>(-1);
    --live_;
    // Closes the holes once fewer than half the slots are live: of 10 slots, 4 live ones trigger
    // it and 5 do not. While advancing, this is left to the end of Advance.
    if (!advancing_ && live_ * 2 < playing_.size()) {
        std::erase(playing_, nullptr);
        for (std::size_t i = 0; i < playing_.size(); ++i) playing_[i]->slot_ = i;
    }
}

std::size_t Tweens::PlayingCount() const { return live_; }

void Tweens::Advance() {
    advancing_ = true;
    const float scaled = clock_.DeltaTime(), unscaled = clock_.UnscaledDeltaTime();
    // n is fixed, so tweens registered during the walk wait for the next call. The list cannot
    // shrink meanwhile, as advancing_ holds off the closing of holes.
    for (std::size_t i = 0, n = playing_.size(); i < n; ++i) {
        Tween* t = playing_[i];
        // Tweens of inactive objects stay listed but stand still, their delay included.
        if (!t || !t->IsLive() || !t->Object().ActiveInHierarchy()) continue;
        const float dt = t->ignoreTimeScale ? unscaled : scaled;
        detail::Guarded("A tween", [&] { t->Advance(dt); });
    }
    advancing_ = false;
    if (live_ < playing_.size()) {
        std::erase(playing_, nullptr);
        for (std::size_t i = 0; i < playing_.size(); ++i) playing_[i]->slot_ = i;
    }
}

void Tweens::Stop(SceneObject& object, std::string_view name) {
    for (Tween* t : object.GetComponents<Tween>())
        if (t->name == name) t->Stop();
}

void Tweens::StopAll(std::string_view name) {
    // Stop unregisters, which can compact playing_, so the walk needs its own copy.
    const std::vector<Tween*> copy = playing_;
    for (Tween* t : copy)
        if (t && t->slot_ != static_cast<std::size_t>(-1) && t->name == name) t->Stop();
}

void Tweens::StopAll(SceneObject& object) {
    for (Tween* t : object.GetComponents<Tween>()) t->Stop();
}

namespace {

// Moves the name and callback out of options, so callers read what they need, such as worldSpace,
// first. PlayForward comes last because Play copies delay.
template <class T>
T& Started(SceneObject& object, float duration, TweenOptions& options, T& tween) {
    tween.name = std::move(options.name);
    tween.duration = duration;
    tween.delay = options.delay;
    tween.easing = options.easing ? options.easing : EaseLinear;
    tween.onFinished = std::move(options.onComplete);
    tween.loop = options.loop;
    tween.ignoreTimeScale = options.ignoreTimeScale;
    tween.removeWhenFinished = true;
    (void)object;
    tween.PlayForward();
    return tween;
}

}  // namespace

PositionTween& MoveTo(SceneObject& object, Vector3 to, float duration, TweenOptions options) {
    // The start is read now, not when the delay ends; a move made during the delay is overwritten
    // once the tween starts.
    return MoveFromTo(object, options.worldSpace ? object.Position() : object.LocalPosition(), to, duration,
                      std::move(options));
}

// Nothing is applied here: the object stays where it is until the first Advance that gets past the
// delay.
PositionTween& MoveFromTo(SceneObject& object, Vector3 from, Vector3 to, float duration, TweenOptions options) {
    auto& t = object.AddComponent<PositionTween>();
    t.from = from;
    t.to = to;
    t.worldSpace = options.worldSpace;
    return Started(object, duration, options, t);
}

PathTween& MoveAlongPath(SceneObject& object, std::vector<Vector3> points, float duration, PathSpeed speed,
                         TweenOptions options) {
    auto& t = object.AddComponent<PathTween>();
    t.points = std::move(points);
    t.speed = speed;
    t.worldSpace = options.worldSpace;
    return Started(object, duration, options, t);
}

ScaleTween& ScaleTo(SceneObject& object, Vector3 to, float duration, TweenOptions options) {
    auto& t = object.AddComponent<ScaleTween>();
    t.from = object.LocalScale();
    t.to = to;
    return Started(object, duration, options, t);
}

RotationTween& RotateTo(SceneObject& object, Vector3 toDegrees, float duration, TweenOptions options) {
    auto& t = object.AddComponent<RotationTween>();
    // Each angle runs straight to its target, so 350 to 10 turns back through 340 degrees, not on
    // through 20.
    t.from = object.LocalEulerAngles();
    t.to = toDegrees;
    return Started(object, duration, options, t);
}

AlphaTween& FadeTo(SceneObject& object, float to, float duration, TweenOptions options) {
    auto& t = object.AddComponent<AlphaTween>();
    const auto* holder = object.GetComponent<ColorHolder>();
    // Without a ColorHolder the fade starts from 1 and changes nothing visible, but still runs and
    // calls onComplete.
    t.from = holder ? holder->Alpha() : 1.0f;
    t.to = to;
    return Started(object, duration, options, t);
}

ValueTween& ValueTo(SceneObject& object, float from, float to, float duration, std::function<void(float)> onValue,
                    TweenOptions options) {
    auto& t = object.AddComponent<ValueTween>();
    t.from = from;
    t.to = to;
    t.onValue = std::move(onValue);
    return Started(object, duration, options, t);
}

void StopTween(SceneObject& object, std::string_view name) {
    if (World* w = object.GetWorld())
        w->GetTweens().Stop(object, name);
    else
        for (Tween* t : object.GetComponents<Tween>())
            if (t->name == name) t->Stop();
}

}  // namespace engine
