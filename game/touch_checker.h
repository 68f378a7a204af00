// Routes the screen's touch gestures to one block at a time and measures how fast the finger moves.
#pragma once

#include <deque>
#include <functional>
#include <map>

#include "engine/gestures.h"
#include "engine/vector.h"
#include "kit/singleton_mb.h"

// One per world. Objects register a callback per gesture; a touch that starts on a
// registered object makes it the touch target until the finger is lifted, so only one block
// is handled at a time. Positions handed to the callbacks are world points under the finger
// (main camera, depth 0). While turned off every gesture is ignored.
class TouchChecker : public SingletonMB<TouchChecker> {
public:
    using PositionCallback = std::function<void(engine::Vector3)>;
    using DragStartCallback = std::function<void()>;
    using DragEndCallback = std::function<void(engine::Vector2)>;

    // The velocity queue holds this many samples at most.
    static constexpr std::size_t DRAG_FORCE_QUEUE_SIZE = 5;

    // A second registration for the same object is ignored: the first one stays.
    void AddCallback_TouchStart(engine::SceneObject& target, PositionCallback callback);
    void AddCallback_TouchDown(engine::SceneObject& target, PositionCallback callback);
    void AddCallback_TouchUp(engine::SceneObject& target, PositionCallback callback);
    void AddCallback_DragStart(engine::SceneObject& target, DragStartCallback callback);
    void AddCallback_DragEnd(engine::SceneObject& target, DragEndCallback callback);
    // Removing also lets go of the object when it is the current touch or drag target.
    void RemoveCallback_TouchStart(engine::SceneObject& target);
    void RemoveCallback_TouchDown(engine::SceneObject& target);
    void RemoveCallback_TouchUp(engine::SceneObject& target);
    void RemoveCallback_DragStart(engine::SceneObject& target);
    void RemoveCallback_DragEnd(engine::SceneObject& target);
    // Every callback of target, of whichever kinds it added.
    void RemoveCallbacks(engine::SceneObject& target);

    void SetActive(bool enabled) { turnOn = enabled; }
    bool IsTurnOff() const { return !turnOn; }

    // The finger's point in world coordinates.
    engine::Vector3 GetTouchPos() const;
    // The average of the queued finger velocities in world units per second; zero when none
    // was sampled yet (a drag that ends before any frame saw the finger move).
    engine::Vector2 GetDragForce() const;

    engine::SceneObject* TouchTarget() const { return touchTarget.Get(); }
    engine::SceneObject* DragTarget() const { return dragTarget.Get(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnUpdate() override;

private:
    void OnTouchStart(const engine::Gesture& g);
    void OnTouchHeld(const engine::Gesture& g);
    void OnTouchUp(const engine::Gesture& g);
    void OnDragStart(const engine::Gesture& g);
    void OnDragEnd(const engine::Gesture& g);
    void LetGo(const engine::SceneObject& target);

    std::map<const engine::SceneObject*, PositionCallback> onTouchStart;
    std::map<const engine::SceneObject*, PositionCallback> onTouchDown;
    std::map<const engine::SceneObject*, PositionCallback> onTouchUp;
    std::map<const engine::SceneObject*, DragStartCallback> onDragStart;
    std::map<const engine::SceneObject*, DragEndCallback> onDragEnd;
    std::deque<engine::Vector2> dragForceQueue;
    engine::Ref<engine::SceneObject> touchTarget;
    engine::Ref<engine::SceneObject> dragTarget;
    engine::Vector3 touchPosOld;
    bool turnOn = true;
    std::vector<engine::Gestures::ListenerId> listeners_;
};
