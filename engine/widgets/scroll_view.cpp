// Scroll views over the gesture kit: drags, momentum and springs as exponential decays of the frame time.
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace engine {
namespace {

// The clip window that content is kept inside: soft edges do not count as inside.
Rect2D InnerClip(const Panel& panel) {
    Rect2D clip = panel.FinalClipRegion();
    if (panel.clipping == Panel::Clipping::Soft) {
        // Softness comes off both sides: a width of 100 with softness 10 leaves 80. The floor of 0
        // covers softness above half the size.
        clip.size.x = std::max(0.0f, clip.size.x - panel.clipSoftness.x * 2);
        clip.size.y = std::max(0.0f, clip.size.y - panel.clipSoftness.y * 2);
    }
    return clip;
}

// The move of the content along one axis that brings [lo, hi] inside [clipLo, clipHi];
// a short content goes to the start edge (startAtHigh: the top of a y-up axis).
float AxisOffset(float lo, float hi, float clipLo, float clipHi, bool startAtHigh) {
    constexpr float kSlack = 0.001f;
    // Short content is aligned even when it already lies inside: [-20, 20] in a clip of [-50, 50]
    // moves by 30 with startAtHigh and by -30 without.
    if (hi - lo <= clipHi - clipLo + kSlack) return startAtHigh ? clipHi - hi : clipLo - lo;
    // Longer content can leave a gap at one end at most, so the order of these two tests doesn't
    // matter. Content [-40, 100] in a clip of [-50, 50] moves by -10.
    if (lo > clipLo) return clipLo - lo;
    if (hi < clipHi) return clipHi - hi;
    return 0;
}

// The share left after dt seconds. Shares multiply, so two steps of dt / 2 leave as much as one of
// dt, and the motion doesn't depend on the frame rate.
float Damp(float strength, float dt) { return std::exp(-strength * dt); }

}  // namespace

// The box lies in this object's local space, the same space InnerClip is compared in. Only widgets
// on the children and below count, not those on the panel object itself.
Bounds ScrollView::GetBounds() const {
    const SceneObject& panelObject = Object();
    bool any = false;
    Vector3 lo, hi;
    for (std::size_t i = 0; i < panelObject.ChildCount(); ++i) {
        panelObject.Child(i)->Visit(
            [&](SceneObject& o) {
                if (!o.ActiveSelf()) return false;
                for (Widget* w : o.GetComponents<Widget>()) {
                    Rect2D r = w->LocalRect();
                    // Each corner is mapped by itself, because a turned or scaled widget has a
                    // different box in the panel's space.
                    for (float sx : {-0.5f, 0.5f}) {
                        for (float sy : {-0.5f, 0.5f}) {
                            Vector3 p = panelObject.InverseTransformPoint(
                                o.TransformPoint({r.center.x + sx * r.size.x, r.center.y + sy * r.size.y, 0}));
                            // The first corner seeds both ends; starting from zero would pull the
                            // origin into the box.
                            if (!any) lo = hi = p, any = true;
                            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
                            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
                        }
                    }
                }
                return true;
            },
            false);
    }
    return any ? Bounds::FromMinMax(lo, hi) : Bounds{};
}

// Gives the correction, not the overshoot: a positive x means that the content has to move right.
// No panel or no content gives zero, which callers read as being in place.
Vector2 ScrollView::ConstrainOffset() const {
    const Panel* panel = GetPanel();
    Bounds b = GetBounds();
    if (!panel || b.Size() == Vector3{}) return {};
    Rect2D clip = InnerClip(*panel);
    Vector3 lo = b.Min(), hi = b.Max();
    float halfW = clip.size.x / 2, halfH = clip.size.y / 2;
    return {AxisOffset(lo.x, hi.x, clip.center.x - halfW, clip.center.x + halfW, false),
            AxisOffset(lo.y, hi.y, clip.center.y - halfH, clip.center.y + halfH, true)};
}

bool ScrollView::CanMoveHorizontally() const {
    if (movement == Movement::Vertical) return false;
    if (!disableDragIfFits) return true;
    const Panel* panel = GetPanel();
    // The small slack, also used by AxisOffset, keeps rounding errors from making fitting content
    // draggable.
    return panel && GetBounds().Size().x > InnerClip(*panel).size.x + 0.001f;
}

bool ScrollView::CanMoveVertically() const {
    if (movement == Movement::Horizontal) return false;
    if (!disableDragIfFits) return true;
    const Panel* panel = GetPanel();
    return panel && GetBounds().Size().y > InnerClip(*panel).size.y + 0.001f;
}

// Returns true when a correction was needed, whether it was made at once or only begun as a
// spring. An axis the caller or the movement setting excludes is left alone.
bool ScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical) {
    Vector2 offset = ConstrainOffset();
    if (!horizontal || movement == Movement::Vertical) offset.x = 0;
    if (!vertical || movement == Movement::Horizontal) offset.y = 0;
    if (std::abs(offset.x) < 0.001f && std::abs(offset.y) < 0.001f) return false;
    // OnUpdate skips momentum while springing but would resume it on arrival, pushing the content
    // out again.
    momentum_ = {};
    if (instant) {
        springing_ = false;
        MoveRelative({offset.x, offset.y, 0});
    } else {
        SpringTo(Object().LocalPosition() + Vector3{offset.x, offset.y, 0}, springStrength);
    }
    return true;
}

void ScrollView::MoveRelative(Vector3 delta) {
    Object().SetLocalPosition(Object().LocalPosition() + delta);
    // The clip window is held in this object's space, so it must shift the opposite way to stay
    // still on screen while the content moves. Moving the object without this would carry the
    // window along.
    if (Panel* panel = GetPanel()) panel->clipOffset = panel->clipOffset - delta.XY();
    // Runs after both position and clip have changed, so rows are judged against the new window.
    for (std::size_t i = 0; i < Object().ChildCount(); ++i)
        for (WrapContent* wrap : Object().Child(i)->GetComponents<WrapContent>()) wrap->Wrap();
}

void ScrollView::MoveAbsolute(Vector3 worldDelta) {
    const SceneObject* parent = Object().Parent();
    if (!parent) return MoveRelative(worldDelta);
    // Mapping a point also applies the parent's translation. Subtracting the mapped origin leaves
    // just the turn and scale, as a displacement needs.
    MoveRelative(parent->InverseTransformPoint(worldDelta) - parent->InverseTransformPoint({0, 0, 0}));
}

// Only records the goal, a local position; OnUpdate does the moving. A later call replaces the
// earlier goal.
void ScrollView::SpringTo(Vector3 target, float strength) {
    springTarget_ = target;
    springStrength_ = strength;
    springing_ = true;
}

void ScrollView::OnEnabled() {
    World* world = GetWorld();
    if (!world) return;
    for (GestureKind kind : {GestureKind::TouchStart, GestureKind::DragStart, GestureKind::TouchHeld, GestureKind::TouchUp})
        listeners_.push_back(world->GetGestures().Listen(kind, [this](const Gesture& g) { OnTouch(g); }));
}

void ScrollView::OnDisabled() {
    if (World* world = GetWorld())
        for (Gestures::ListenerId id : listeners_) world->GetGestures().Unlisten(id);
    listeners_.clear();
    pressed_ = dragging_ = false;
}

bool ScrollView::Owns(const SceneObject* picked) const {
    if (!picked) return false;
    if (const DragScrollView* forward = picked->GetComponent<DragScrollView>())
        if (forward->scrollView) return forward->scrollView.Get() == this;
    // Only the nearest view matches, so in nested views the inner one takes the touch.
    return picked->GetComponentInParent<ScrollView>() == this;
}

void ScrollView::OnTouch(const Gesture& g) {
    switch (g.kind) {
        case GestureKind::TouchStart:
            if (!Owns(g.picked)) return;
            pressed_ = true;
            lastPointer_ = g.position;
            // A touch catches moving content: both glide and spring stop where they are.
            momentum_ = {};
            springing_ = false;
            break;
        case GestureKind::DragStart:
            if (!pressed_) return;
            dragging_ = true;
            if (onDragStarted) onDragStarted();
            break;
        case GestureKind::TouchHeld:
            if (!dragging_) return;
            DragBy(g.position - lastPointer_, GetWorld()->GetClock().UnscaledDeltaTime());
            lastPointer_ = g.position;
            break;
        case GestureKind::TouchUp: {
            bool wasDragging = dragging_;
            // Cleared before the callbacks below, so they see the drag as over. The local copy
            // still tells a drag from a plain tap.
            pressed_ = dragging_ = false;
            if (!wasDragging) return;
            // Covers the stretch between the last TouchHeld and the lift.
            DragBy(g.position - lastPointer_, GetWorld()->GetClock().UnscaledDeltaTime());
            if (restrictWithinPanel && RestrictWithinBounds(false)) momentum_ = {};
            for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
                CenterOnChild* centre = Object().Child(i)->GetComponent<CenterOnChild>();
                if (centre && centre->centerOnDragEnd) {
                    // Comes after the bounds check, so its spring replaces one started there. Only
                    // the first child that asks for centring is served.
                    centre->Recenter(momentum_);
                    break;
                }
            }
            if (onDragFinished) onDragFinished();
            break;
        }
        default: break;
    }
}

// Converts a pointer step into a step in the parent's space, strikes out the axes that can't move,
// resists past the ends, then moves the content and updates the momentum.
void ScrollView::DragBy(Vector2 screenDelta, float dt) {
    World* world = GetWorld();
    const Panel* panel = GetPanel();
    if (!world || !panel) return;
    float units = world->CameraFor(panel->view).UnitsPerLogicalPixel();
    Vector3 worldDelta{screenDelta.x * units, -screenDelta.y * units, 0};  // the screen's y runs downwards
    const SceneObject* parent = Object().Parent();
    Vector3 delta = parent ? parent->InverseTransformPoint(worldDelta) - parent->InverseTransformPoint({0, 0, 0}) : worldDelta;
    if (!CanMoveHorizontally()) delta.x = 0;
    if (!CanMoveVertically()) delta.y = 0;
    if (restrictWithinPanel) {
        // Past an end the content follows the finger at half speed.
        Vector2 off = ConstrainOffset();
        if (std::abs(off.x) > 0.001f) delta.x *= 0.5f;
        if (std::abs(off.y) > 0.001f) delta.y *= 0.5f;
    }
    if (delta.x == 0 && delta.y == 0) {
        // A finger held still bleeds off speed, so lifting after a pause doesn't fling the
        // content: 800 falls to 100 in three such frames.
        momentum_ = momentum_ * 0.5f;
        return;
    }
    MoveRelative(delta);
    // Averages the old momentum with this frame's speed to smooth out jitter. A steady 10 units
    // per 0.02 s is a speed of 500, and from rest the momentum reads 250, then 375. A dt of 0
    // would divide by zero.
    if (dt > 0) momentum_ = momentum_ * 0.5f + delta.XY() * (0.5f / dt);
}

void ScrollView::OnUpdate() {
    World* world = GetWorld();
    if (!world) return;
    float dt = world->GetClock().UnscaledDeltaTime();
    if (dt <= 0) return;
    if (springing_) {
        Vector3 at = Object().LocalPosition();
        // Covers a share of the remaining distance: strength 10 over 0.1 s gives 1 - e^-1, about
        // 63 percent.
        Vector3 next = Vector3::Lerp(at, springTarget_, 1 - Damp(springStrength_, dt));
        bool arrived = Vector3::Distance(next, springTarget_) < 0.5f;
        // The decay alone would only creep towards the target, so the last half unit is snapped.
        // The flag drops before the callbacks, which lets them start a new spring with SpringTo.
        if (arrived) next = springTarget_, springing_ = false;
        MoveRelative(next - at);
        if (onMomentumMove) onMomentumMove();
        if (arrived && onSpringFinished) onSpringFinished();
        return;
    }
    // Content at rest leaves here, so the bounds check below runs just in the frame in which a
    // glide dies out.
    if (dragging_ || momentum_.Length() <= kRestSpeed) return;
    MoveRelative({momentum_.x * dt, momentum_.y * dt, 0});
    // Past an end the content brakes four times as hard, then springs back.
    Vector2 off = restrictWithinPanel ? ConstrainOffset() : Vector2{};
    bool outside = std::abs(off.x) > 0.001f || std::abs(off.y) > 0.001f;
    // With dampenStrength 2, the decay rate is 2 inside and 8 past an end.
    momentum_ = momentum_ * Damp(dampenStrength * (outside ? 4 : 1), dt);
    if (onMomentumMove) onMomentumMove();
    if (momentum_.Length() <= kRestSpeed) {
        momentum_ = {};
        if (restrictWithinPanel) RestrictWithinBounds(false);
    }
}

bool WrapContent::IsVertical() const {
    const SceneObject* parent = Object().Parent();
    const ScrollView* view = parent ? parent->GetComponentInParent<ScrollView>() : nullptr;
    return !view || view->movement != ScrollView::Movement::Horizontal;
}

void WrapContent::OnUpdate() {
    // Sorting waits for the first update unless one of the sort methods ran earlier and cleared
    // the flag.
    if (!firstTime_) return;
    SortBasedOnScrollMovement();
    firstTime_ = false;
}

void WrapContent::Collect() {
    // rows_ is a snapshot of the live children; a child added later is neither placed nor wrapped
    // until this runs again.
    rows_.clear();
    for (std::size_t i = 0; i < Object().ChildCount(); ++i)
        if (SceneObject* row = Object().Child(i); row->IsLive()) rows_.push_back(row);
}

void WrapContent::SortBasedOnScrollMovement() {
    firstTime_ = false;
    Collect();
    bool vertical = IsVertical();
    std::stable_sort(rows_.begin(), rows_.end(), [vertical](const SceneObject* a, const SceneObject* b) {
        // Rows run downwards, so the highest y comes first. Rows at equal positions keep their
        // child order.
        return vertical ? a->LocalPosition().y > b->LocalPosition().y : a->LocalPosition().x < b->LocalPosition().x;
    });
    // Puts rows on exact multiples of itemSize, which the index rounding in UpdateItem and Wrap
    // relies on, so it must precede Wrap.
    ResetChildPositions();
    Wrap();
}

void WrapContent::SortAlphabetically() {
    firstTime_ = false;
    Collect();
    std::stable_sort(rows_.begin(), rows_.end(), [](const SceneObject* a, const SceneObject* b) { return a->Name() < b->Name(); });
    ResetChildPositions();
    Wrap();
}

void WrapContent::ResetChildPositions() {
    bool vertical = IsVertical();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        float at = static_cast<float>(i) * itemSize;
        rows_[i]->SetLocalPosition(vertical ? Vector3{0, -at, 0} : Vector3{at, 0, 0});
        UpdateItem(*rows_[i], static_cast<int>(i));
    }
}

void WrapContent::UpdateItem(SceneObject& row, int index) {
    if (!onInitializeItem || itemSize == 0) return;
    Vector3 p = row.LocalPosition();
    // Vertical lists count downwards in negatives: y = -150 with itemSize 50 is item -3. The other
    // argument, index, is the row's slot in rows_ and stays the same as the row wraps.
    int real = static_cast<int>(std::lround((IsVertical() ? p.y : p.x) / itemSize));
    onInitializeItem(row, index, real);
}

void WrapContent::Wrap() {
    const SceneObject* parent = Object().Parent();
    const Panel* panel = parent ? Panel::Find(*parent) : nullptr;
    // Before the first sort rows_ is empty, so calls from MoveRelative end here.
    if (!panel || rows_.empty() || itemSize <= 0) return;
    std::array<Vector3, 4> corners = panel->WorldCorners();
    // Brought into this object's space, where the rows' local positions are measured.
    for (Vector3& c : corners) c = Object().InverseTransformPoint(c);
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    bool vertical = IsVertical();
    float span = itemSize * static_cast<float>(rows_.size());
    // A row more than half the total length from the clip centre belongs at the other end. Five
    // rows of 100 span 500, so with the centre at 0 a row at -260 goes to 240. Each call shifts a
    // row by one span at most.
    float extents = span / 2;
    float clipHalf = std::abs(vertical ? corners[1].y - corners[0].y : corners[3].x - corners[0].x) / 2;
    bool refused = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        SceneObject& row = *rows_[i];
        Vector3 p = row.LocalPosition();
        float& axis = vertical ? p.y : p.x;
        float distance = axis - (vertical ? centre.y : centre.x);
        if (distance < -extents || distance > extents) {
            // axis refers into the copy p, so the row itself stays put until the new index is
            // allowed.
            axis += distance < 0 ? span : -span;
            if (Allowed(static_cast<int>(std::lround(axis / itemSize)))) {
                row.SetLocalPosition(p);
                UpdateItem(row, static_cast<int>(i));
            } else {
                refused = true;
                // Back to the real position, which the culling below must measure.
                p = row.LocalPosition();
            }
        }
        if (cullContent) {
            float d = (vertical ? p.y - centre.y : p.x - centre.x);
            // The extra itemSize keeps a row active while part of it still shows at the edge.
            row.SetActive(std::abs(d) < clipHalf + itemSize);
        }
    }
    // The rows stand for a longer list, so their box is not the content's: the view keeps
    // them inside only where a row could not wrap on (an end of the list is in view).
    if (ScrollView* view = parent->GetComponentInParent<ScrollView>()) view->restrictWithinPanel = refused;
}

ScrollView* CenterOnChild::View() const {
    const SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponentInParent<ScrollView>() : nullptr;
}

void CenterOnChild::CenterOn(SceneObject* row) {
    ScrollView* view = View();
    Panel* panel = view ? view->GetPanel() : nullptr;
    // The row must sit below the view's object, or moving the content would not move the row.
    if (!row || !panel || !row->IsChildOf(view->Object()) || row == &view->Object()) return;
    Vector3 local = view->Object().InverseTransformPoint(row->Position());
    Vector2 centre = panel->FinalClipRegion().center;
    Vector3 offset{centre.x - local.x, centre.y - local.y, 0};
    if (view->movement == ScrollView::Movement::Vertical) offset.x = 0;
    if (view->movement == ScrollView::Movement::Horizontal) offset.y = 0;
    view->StopMomentum();
    view->SpringTo(view->Object().LocalPosition() + offset, springStrength);
    // Set when the spring starts, not when the row arrives.
    centered_ = row;
    if (onCenter) onCenter(row);
}

// Picks the row nearest to where the glide would end, then lets CenterOn spring to it. A decaying
// speed v covers v / dampenStrength in total, so 600 at strength 3 shifts the aim by 200, against
// the momentum because the content moves and the clip doesn't.
void CenterOnChild::Recenter(Vector2 momentum) {
    ScrollView* view = View();
    Panel* panel = view ? view->GetPanel() : nullptr;
    if (!panel) return;
    // Where the clip centre would come to rest if the momentum ran out freely.
    Vector2 aim = panel->FinalClipRegion().center - momentum * (1.0f / std::max(0.001f, view->dampenStrength));
    SceneObject* best = nullptr;
    float bestDistance = 0;
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject* row = Object().Child(i);
        if (!row->ActiveInHierarchy() || row->IsDestroyed()) continue;
        Vector3 p = view->Object().InverseTransformPoint(row->Position());
        float d = view->movement == ScrollView::Movement::Vertical     ? std::abs(p.y - aim.y)
                  : view->movement == ScrollView::Movement::Horizontal ? std::abs(p.x - aim.x)
                                                                       : (p.XY() - aim).Length();
        // On a tie the earlier child wins.
        if (!best || d < bestDistance) best = row, bestDistance = d;
    }
    // With no usable row best is null, and CenterOn returns without moving.
    CenterOn(best);
}

void ScrollBar::SetValue(float value) {
    float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    bool changed = v != value_;
    value_ = v;
    // The bar is laid out before onChange, so the callback finds it in its new place.
    Layout();
    if (changed && onChange) onChange(value_);
}

void ScrollBar::OnUpdate() { Layout(); }

void ScrollBar::Layout() {
    Sprite* bg = background.Get();
    Sprite* fg = foreground.Get();
    // With both sprites on one object, the bar would shrink its own background again on every
    // update.
    if (!bg || !fg || &fg->Object() == &bg->Object()) return;
    float size = std::clamp(barSize, 0.0f, 1.0f);
    Vector3 p = fg->Object().LocalPosition();
    if (vertical) {
        fg->width = bg->width;
        fg->height = bg->height * size;
        // A background 200 high with size 0.25 gives a bar of 50, whose y runs from 75 at value 0
        // to -75 at value 1. At full size there is no travel left and value_ has no effect.
        p.y = bg->height / 2 - fg->height / 2 - value_ * (bg->height - fg->height);  // 0 at the top
    } else {
        fg->width = bg->width * size;
        fg->height = bg->height;
        p.x = -bg->width / 2 + fg->width / 2 + value_ * (bg->width - fg->width);
    }
    fg->Object().SetLocalPosition(p);
}

}  // namespace engine
