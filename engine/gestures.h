// The gesture kit: pointer events in, single-touch gestures with the picked object out.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/camera.h"
#include "engine/scene_object.h"

namespace engine {

class World;
class Collider2D;

enum class GestureKind {
    TouchStart,     // the finger went down
    TouchHeld,      // once per frame while it stays down (also in the frame it went down)
    TouchUp,        // the finger was lifted
    DragStart,      // the finger moved past the drag threshold from where it went down
    DragEnd,        // the finger was lifted after a drag started (before TouchUp)
    GlobalTouchUp,  // after every lift, when all TouchUp listeners have run
};

struct Gesture {
    GestureKind kind = GestureKind::TouchStart;
    // The object whose collider was topmost where the finger went down; it stays the picked
    // object for the whole touch (null if none, or once it is destroyed).
    SceneObject* picked = nullptr;
    Collider2D* pickedCollider = nullptr;
    Vector2 position;       // logical screen point now
    Vector2 startPosition;  // where the finger went down
    Vector2 deltaPosition;  // since the previous event of this touch
    float actionTime = 0.0f;  // seconds since the finger went down
    bool dragging = false;
};

using GestureListener = std::function<void(const Gesture&)>;

// Input arrives as pointer events in logical screen coordinates, from the SDL front end or
// a headless script, and is queued; the frame loop turns the queue into gestures at the
// start of each frame, so every listener runs inside the frame loop. One finger: a second
// down while one is down is ignored, as is a move or up without a down.
class Gestures {
public:
    static constexpr float kDefaultDragThreshold = 10.0f;  // logical pixels

    explicit Gestures(World& world) : world_(world) {}
    Gestures(const Gestures&) = delete;
    Gestures& operator=(const Gestures&) = delete;

    // The feed.
    void PointerDown(Vector2 logical);
    void PointerMove(Vector2 logical);
    void PointerUp(Vector2 logical);
    // The device back key (escape on a desktop).
    void BackKey();

    // Listeners, called in the order they were added. A listener removed while gestures are
    // delivered is not called any more; one added is called from the next gesture on.
    using ListenerId = std::uint64_t;
    ListenerId Listen(GestureKind kind, GestureListener listener);
    void Unlisten(ListenerId id);

    float dragThreshold = kDefaultDragThreshold;
    // While false, new touches are not picked (gestures still come, with no picked object).
    bool pickingEnabled = true;

    bool IsDown() const { return down_; }
    bool IsDragging() const { return dragging_; }
    Vector2 PointerPosition() const { return position_; }
    // True in the frame the back key went down.
    bool BackKeyDown() const { return backThisFrame_; }

    // The topmost collider under a logical screen point (see Collider2D), or null.
    Collider2D* Pick(Vector2 logical) const;

    // The frame loop's step.
    void ProcessFrame();

private:
    struct Event {
        enum Kind { Down, Move, Up, Back } kind;
        Vector2 position;
    };
    struct Listener {
        ListenerId id;
        GestureKind kind;
        GestureListener fn;
    };

    void Emit(GestureKind kind);

    World& world_;
    std::vector<Event> queue_;
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    bool down_ = false;
    bool dragging_ = false;
    bool backThisFrame_ = false;
    Vector2 position_;
    Vector2 start_;
    Vector2 last_;
    double downTime_ = 0.0;
    Ref<SceneObject> picked_;
    Ref<Collider2D> pickedCollider_;
};

}  // namespace engine
