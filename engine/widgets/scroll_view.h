// Scrolling lists: the scroll view on a clipping panel, the wrap content that recycles rows,
// centring on a row, the scroll bar, and rows that pass their drags to the list.
#pragma once

#include <functional>
#include <vector>

#include "engine/gestures.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"

namespace engine {

// Lives on the object of a clipping Panel; the content is the panel's subtree. Scrolling
// moves the panel object and shifts its clip offset back by the same amount, so the clip
// window stays where it is on screen while the content slides under it.
//
// A drag that starts on any collider inside the subtree (or on one with a DragScrollView
// naming this view) moves the content along the movement axis. On release the content
// keeps its speed and slows down (momentum), then springs back inside the clip window if
// it went past an end; a drag past an end moves the content only half as far. All motion
// advances with the world's unscaled frame time.
class ScrollView : public Component {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    Movement movement = Movement::Vertical;
    // When the content fits inside the clip window along an axis, dragging does nothing there.
    bool disableDragIfFits = false;
    bool restrictWithinPanel = true;
    float dampenStrength = 9;   // momentum decay per second
    float springStrength = 13;  // how briskly a spring closes its gap, per second

    std::function<void()> onDragStarted;
    std::function<void()> onDragFinished;
    // Every frame the content moves by itself (momentum or spring).
    std::function<void()> onMomentumMove;
    // When a spring (a spring back or a centring) arrives.
    std::function<void()> onSpringFinished;

    Panel* GetPanel() const { return Object().GetComponent<Panel>(); }
    bool IsVertical() const { return movement == Movement::Vertical; }
    bool IsHorizontal() const { return movement == Movement::Horizontal; }
    bool CanMoveHorizontally() const;
    bool CanMoveVertically() const;
    bool IsDragging() const { return dragging_; }
    bool IsMoving() const { return springing_ || momentum_.Length() > kRestSpeed; }

    // The box of every active widget below the panel object, in the panel's space.
    // Empty (zero size at the origin) when there are none.
    Bounds GetBounds() const;
    // The move that would bring the content inside the clip window (softness excluded): a
    // short content to its start edge (top, or left), a long one so that no gap shows.
    Vector2 ConstrainOffset() const;
    // Moves the content back inside, at once or with the spring; false when it was inside.
    bool RestrictWithinBounds(bool instant, bool horizontal = true, bool vertical = true);

    // Moves the panel by delta (its parent's units) and the clip offset back; every wrap
    // content below follows at once.
    void MoveRelative(Vector3 delta);
    // The same for a world-space delta.
    void MoveAbsolute(Vector3 worldDelta);
    // Springs the panel object's local position to target.
    void SpringTo(Vector3 target, float strength);
    void DisableSpring() { springing_ = false; }
    void StopMomentum() { momentum_ = {}; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    static constexpr float kRestSpeed = 1;  // units per second
    bool Owns(const SceneObject* picked) const;
    void OnTouch(const Gesture& g);
    void DragBy(Vector2 screenDelta, float dt);

    std::vector<Gestures::ListenerId> listeners_;
    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 lastPointer_;
    Vector2 momentum_;  // panel units per second
    bool springing_ = false;
    Vector3 springTarget_;
    float springStrength_ = 13;
};

// On a row: a drag that starts on it scrolls scrollView (rows may sit outside its subtree
// while they are parked).
class DragScrollView : public Component {
public:
    Ref<ScrollView> scrollView;
};

// On the rows' parent, a direct child of the scroll view's panel object. The rows are its
// children, laid out itemSize apart along the axis (rightwards, or downwards with negative
// y); when a row leaves the clip window by more than half the rows' span it jumps to the
// other end, and onInitializeItem tells the owner which entry it now shows. Each wrap step
// sets the scroll view's restrictWithinPanel: on only when a row was refused by the index
// bounds, that is when an end of the list has come into view.
class WrapContent : public Component {
public:
    float itemSize = 100;
    // Hides rows outside the clip window.
    bool cullContent = false;
    // The position indices a row may take (local position along the axis / itemSize,
    // rounded: negative downwards on a vertical list); equal bounds mean no bounds.
    int minIndex = 0;
    int maxIndex = 0;
    // (row, index of the row among the children as sorted, position index)
    std::function<void(SceneObject&, int, int)> onInitializeItem;

    // True until its first set-up: the first frame it is enabled, when it sorts and wraps
    // its rows itself, or an earlier sort asked for by its owner (which then stands for it,
    // so a later first frame does not lay the rows out again under a scrolled list).
    bool IsFirstTime() const { return firstTime_; }
    // Orders the rows by their position along the axis, lays them out from the start and wraps.
    void SortBasedOnScrollMovement();
    // Orders the rows by name, lays them out from the start and wraps.
    void SortAlphabetically();
    // One wrap step over the current rows.
    virtual void Wrap();

    const std::vector<SceneObject*>& Rows() const { return rows_; }
    bool IsVertical() const;

protected:
    void OnUpdate() override;

private:
    void Collect();
    void ResetChildPositions();
    void UpdateItem(SceneObject& row, int index);
    bool Allowed(int realIndex) const { return minIndex == maxIndex || (realIndex >= minIndex && realIndex <= maxIndex); }

    bool firstTime_ = true;
    std::vector<SceneObject*> rows_;
};

// On the rows' parent too: centres a row in the clip window with the scroll view's spring,
// and after a drag the row nearest the centre (where the momentum would have taken it).
class CenterOnChild : public Component {
public:
    float springStrength = 8;
    bool centerOnDragEnd = true;
    // Reported when centring on a row begins.
    std::function<void(SceneObject*)> onCenter;

    SceneObject* CenteredObject() const { return centered_.Get(); }
    // A null row, or one not below the scroll view, changes nothing.
    void CenterOn(SceneObject* row);
    void Recenter(Vector2 momentum = {});

private:
    ScrollView* View() const;
    Ref<SceneObject> centered_;
};

// A bar showing where the list stands: value 0 at the start, 1 at the end; the thumb
// (foreground) covers barSize of the background's length.
class ScrollBar : public Component {
public:
    Ref<Sprite> background;
    Ref<Sprite> foreground;
    bool vertical = true;
    float barSize = 0.2f;
    std::function<void(float)> onChange;

    float GetValue() const { return value_; }
    void SetValue(float value);

protected:
    void OnUpdate() override;

private:
    void Layout();
    float value_ = 0;
};

}  // namespace engine
