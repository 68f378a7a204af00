// The touch checker: gesture routing to the registered blocks and the finger's velocity samples.
#include "game/touch_checker.h"

#include "engine/world.h"

namespace {

template <class Map, class Callback>
void AddOnce(Map& map, const engine::SceneObject& target, Callback callback) {
    map.try_emplace(&target, std::move(callback));
}

}  // namespace

void TouchChecker::AddCallback_TouchStart(engine::SceneObject& target, PositionCallback callback) {
    AddOnce(onTouchStart, target, std::move(callback));
}
void TouchChecker::AddCallback_TouchDown(engine::SceneObject& target, PositionCallback callback) {
    AddOnce(onTouchDown, target, std::move(callback));
}
void TouchChecker::AddCallback_TouchUp(engine::SceneObject& target, PositionCallback callback) {
    AddOnce(onTouchUp, target, std::move(callback));
}
void TouchChecker::AddCallback_DragStart(engine::SceneObject& target, DragStartCallback callback) {
    AddOnce(onDragStart, target, std::move(callback));
}
void TouchChecker::AddCallback_DragEnd(engine::SceneObject& target, DragEndCallback callback) {
    AddOnce(onDragEnd, target, std::move(callback));
}

void TouchChecker::RemoveCallbacks(engine::SceneObject& target) {
    RemoveCallback_TouchStart(target);
    RemoveCallback_TouchDown(target);
    RemoveCallback_TouchUp(target);
    RemoveCallback_DragStart(target);
    RemoveCallback_DragEnd(target);
}

void TouchChecker::RemoveCallback_TouchStart(engine::SceneObject& target) {
    onTouchStart.erase(&target);
    LetGo(target);
}
void TouchChecker::RemoveCallback_TouchDown(engine::SceneObject& target) {
    onTouchDown.erase(&target);
    LetGo(target);
}
void TouchChecker::RemoveCallback_TouchUp(engine::SceneObject& target) {
    onTouchUp.erase(&target);
    LetGo(target);
}
void TouchChecker::RemoveCallback_DragStart(engine::SceneObject& target) {
    onDragStart.erase(&target);
    LetGo(target);
}
void TouchChecker::RemoveCallback_DragEnd(engine::SceneObject& target) {
    onDragEnd.erase(&target);
    LetGo(target);
}

// An object put away in the middle of a touch must not keep every later touch out.
void TouchChecker::LetGo(const engine::SceneObject& target) {
    if (touchTarget.Get() == &target) {
        touchTarget.Reset();
        dragForceQueue.clear();
    }
    if (dragTarget.Get() == &target) dragTarget.Reset();
}

engine::Vector3 TouchChecker::GetTouchPos() const {
    engine::World& world = *GetWorld();
    return world.MainCamera().ScreenToWorld(world.GetGestures().PointerPosition(), 0.0f);
}

engine::Vector2 TouchChecker::GetDragForce() const {
    if (dragForceQueue.empty()) return {};
    engine::Vector2 sum;
    for (const engine::Vector2& v : dragForceQueue) sum = sum + v;
    return sum / static_cast<float>(dragForceQueue.size());
}

void TouchChecker::OnCreated() {
    engine::Gestures& gestures = GetWorld()->GetGestures();
    using K = engine::GestureKind;
    listeners_ = {
        gestures.Listen(K::TouchStart, [this](const engine::Gesture& g) { OnTouchStart(g); }),
        gestures.Listen(K::TouchHeld, [this](const engine::Gesture& g) { OnTouchHeld(g); }),
        gestures.Listen(K::TouchUp, [this](const engine::Gesture& g) { OnTouchUp(g); }),
        gestures.Listen(K::DragStart, [this](const engine::Gesture& g) { OnDragStart(g); }),
        gestures.Listen(K::DragEnd, [this](const engine::Gesture& g) { OnDragEnd(g); }),
    };
}

void TouchChecker::OnDestroyed() {
    if (engine::World* world = GetWorld())
        for (engine::Gestures::ListenerId id : listeners_) world->GetGestures().Unlisten(id);
    listeners_.clear();
}

void TouchChecker::OnTouchStart(const engine::Gesture& g) {
    if (!turnOn || touchTarget || !g.picked) return;
    const auto it = onTouchStart.find(g.picked);
    if (it == onTouchStart.end()) return;
    touchTarget = g.picked;
    touchPosOld = GetTouchPos();
    const PositionCallback callback = it->second;  // the callback may unregister its object
    callback(touchPosOld);
}

void TouchChecker::OnTouchHeld(const engine::Gesture& g) {
    if (!turnOn || !touchTarget || g.picked != touchTarget.Get()) return;
    if (const auto it = onTouchDown.find(g.picked); it != onTouchDown.end()) {
        const PositionCallback callback = it->second;
        callback(GetTouchPos());
    }
}

void TouchChecker::OnTouchUp(const engine::Gesture& g) {
    if (!turnOn || !touchTarget || g.picked != touchTarget.Get()) return;
    if (const auto it = onTouchUp.find(g.picked); it != onTouchUp.end()) {
        const PositionCallback callback = it->second;
        callback(GetTouchPos());
    }
    touchTarget.Reset();
    dragForceQueue.clear();
}

void TouchChecker::OnDragStart(const engine::Gesture& g) {
    if (!turnOn || dragTarget || !g.picked) return;
    const auto it = onDragStart.find(g.picked);
    if (it == onDragStart.end()) return;
    dragTarget = g.picked;
    const DragStartCallback callback = it->second;
    callback();
}

void TouchChecker::OnDragEnd(const engine::Gesture& g) {
    if (!turnOn || !dragTarget || g.picked != dragTarget.Get()) return;
    const engine::Vector2 force = GetDragForce();
    if (const auto it = onDragEnd.find(g.picked); it != onDragEnd.end()) {
        const DragEndCallback callback = it->second;
        callback(force);
    }
    dragTarget.Reset();
    dragForceQueue.clear();
}

void TouchChecker::OnUpdate() {
    if (!touchTarget) return;
    const float dt = GetWorld()->GetClock().DeltaTime();
    const engine::Vector3 p = GetTouchPos();
    if (dt > 0) {
        if (dragForceQueue.size() >= DRAG_FORCE_QUEUE_SIZE) dragForceQueue.pop_front();
        dragForceQueue.push_back(engine::Vector2{(p.x - touchPosOld.x) / dt, (p.y - touchPosOld.y) / dt});
    }
    touchPosOld = p;
}
