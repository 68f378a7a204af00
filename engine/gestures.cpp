// Turning queued pointer events into gestures, and picking the topmost touch area.
#include "engine/gestures.h"

#include <algorithm>
#include <tuple>

#include "engine/collider.h"
#include "engine/guard.h"
#include "engine/world.h"

namespace engine {

// Turns raw pointer input into gesture callbacks in two stages. The feed methods only append to a
// queue, and ProcessFrame later replays it in order against the state of the one current touch. A
// press runs Pick once and keeps the result for the whole touch. Emit then packs that shared state
// into a Gesture for the listeners of its kind, so the state must be updated before each Emit.
void Gestures::PointerDown(Vector2 logical) { queue_.push_back({Event::Down, logical}); }
void Gestures::PointerMove(Vector2 logical) { queue_.push_back({Event::Move, logical}); }
void Gestures::PointerUp(Vector2 logical) { queue_.push_back({Event::Up, logical}); }
void Gestures::BackKey() { queue_.push_back({Event::Back, {}}); }

Gestures::ListenerId Gestures::Listen(GestureKind kind, GestureListener listener) {
    // Ids count up and are not reused, so a stale id cannot match a later listener.
    const ListenerId id = nextId_++;
    listeners_.push_back({id, kind, std::move(listener)});
    return id;
}

void Gestures::Unlisten(ListenerId id) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

Collider2D* Gestures::Pick(Vector2 logical) const {
    Collider2D* best = nullptr;
    Collider2D* bestMain = nullptr;
    std::tuple<int, int, int> bestKey{}, bestMainKey{};
    for (Collider2D* c : world_.FindComponents<Collider2D>(false)) {
        if (!c->enabled || !c->IsLive() || !c->Object().ActiveInHierarchy()) continue;
        if (!c->Contains(world_.CameraFor(c->view).ScreenToWorld(logical))) continue;
        const bool main = c->view != View::Interface;
        // Compared left to right: an Interface collider at depth 0, key (1,0,0), beats a main one
        // at depth 50, key (0,50,0).
        const std::tuple<int, int, int> key{main ? 0 : 1, c->depth, c->Object().SortingOrder()};
        // Later in the tree wins a tie: it is drawn later.
        if (!best || key >= bestKey) {
            best = c;
            bestKey = key;
        }
        if (main && (!bestMain || key >= bestMainKey)) {
            bestMain = c;
            bestMainKey = key;
        }
    }
    // Such an interface collider gives way to the best main collider, but is still returned when
    // no main one was hit.
    if (best && best->view == View::Interface && best->shieldsInterfaceOnly && bestMain) return bestMain;
    return best;
}

void Gestures::Emit(GestureKind kind) {
    Gesture g;
    g.kind = kind;
    g.picked = picked_.Get();
    g.pickedCollider = pickedCollider_.Get();
    g.position = position_;
    g.startPosition = start_;
    // last_ advances only at a press and at the end of ProcessFrame, so moves from 0 to 4 to 9
    // within one frame give TouchHeld a delta of 9.
    g.deltaPosition = position_ - last_;
    g.actionTime = static_cast<float>(world_.GetClock().UnscaledTime() - downTime_);
    g.dragging = dragging_;
    // Listeners may add or remove entries while running, which would invalidate iterators, so ids
    // are collected first and looked up again before each call.
    std::vector<ListenerId> ids;
    for (const Listener& l : listeners_)
        if (l.kind == kind) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        const GestureListener fn = it->fn;  // a copy: the listener may remove itself
        detail::Guarded("A gesture listener", [&] { fn(g); });
    }
}

void Gestures::ProcessFrame() {
    backThisFrame_ = false;
    // Taking the queue first leaves events fed by a listener for the next frame.
    const std::vector<Event> events = std::exchange(queue_, {});
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::Back: backThisFrame_ = true; break;
            case Event::Down: {
                if (down_) break;
                down_ = true;
                dragging_ = false;
                position_ = start_ = last_ = e.position;
                downTime_ = world_.GetClock().UnscaledTime();
                Collider2D* c = pickingEnabled ? Pick(e.position) : nullptr;
                pickedCollider_ = c;
                picked_ = c ? &c->Object() : nullptr;
                Emit(GestureKind::TouchStart);
                break;
            }
            case Event::Move:
            case Event::Up: {
                if (!down_) break;
                if (e.position != position_) {
                    position_ = e.position;
                    // With a threshold of 10, a lift at offset (6,8) is no drag, while one at
                    // (9,12) emits DragStart and then DragEnd.
                    if (!dragging_ && (position_ - start_).Length() > dragThreshold) {
                        dragging_ = true;
                        Emit(GestureKind::DragStart);
                    }
                }
                if (e.kind == Event::Up) {
                    if (dragging_) Emit(GestureKind::DragEnd);
                    Emit(GestureKind::TouchUp);
                    Emit(GestureKind::GlobalTouchUp);
                    // Cleared after the emits so that the lift's listeners still see the touch and
                    // its picked object.
                    down_ = false;
                    dragging_ = false;
                    picked_.Reset();
                    pickedCollider_.Reset();
                }
                break;
            }
        }
    }
    // A tap pressed and lifted within one frame gets no TouchHeld.
    if (down_) Emit(GestureKind::TouchHeld);
    last_ = position_;
}

}  // namespace engine
