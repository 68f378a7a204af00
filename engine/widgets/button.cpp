// Buttons over the gesture kit: press on touch start, click on a lift over the same collider.
#include "engine/widgets/button.h"

#include <cmath>

#include "engine/collider.h"
#include "engine/widgets/scroll_view.h"
#include "engine/world.h"

namespace engine {

// Turns gestures into a pressed state, a sprite look and a click, and shows a clamped value as a
// sprite's fill. Enabling the button subscribes OnTouch to the world's gestures, and disabling it
// removes those listeners again. OnTouch and SetEnabled change the flags and then call Apply,
// which derives picture and colour from them.
void Button::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) pressed_ = false;
    Apply();
}

void Button::Apply() {
    if (!target) target = Object().GetComponent<Sprite>();
    Sprite* sprite = target.Get();
    if (!sprite) return;
    // Remembered before the pressed or disabled picture can overwrite it, so there is a picture to
    // go back to.
    if (normalPicture.empty()) normalPicture = sprite->picture;
    if (!enabled_ && !disabledPicture.empty()) sprite->picture = disabledPicture;
    else if (pressed_ && !pressedPicture.empty()) sprite->picture = pressedPicture;
    else sprite->picture = normalPicture;
    // Only on a change: an untinted button needs no colour component of its own.
    Color want = enabled_ ? normalColor : disabledColor;
    if (sprite->GetColor() != want) sprite->SetColor(want);
}

void Button::OnEnabled() {
    World* world = GetWorld();
    if (!world) return;
    for (GestureKind kind : {GestureKind::TouchStart, GestureKind::DragStart, GestureKind::TouchUp, GestureKind::GlobalTouchUp})
        listeners_.push_back(world->GetGestures().Listen(kind, [this](const Gesture& g) { OnTouch(g); }));
    Apply();
}

void Button::OnDisabled() {
    if (World* world = GetWorld())
        for (Gestures::ListenerId id : listeners_) world->GetGestures().Unlisten(id);
    // The listeners capture this, so they must be gone before the button is.
    listeners_.clear();
    pressed_ = false;
}

void Button::OnTouch(const Gesture& g) {
    bool mine = g.picked == &Object();
    switch (g.kind) {
        case GestureKind::TouchStart:
            if (mine && enabled_) {
                pressed_ = true;
                Apply();
            }
            break;
        case GestureKind::DragStart:
            // Outside a scroll view a drag leaves the press standing, and the place of the lift
            // decides.
            if (pressed_ && Object().GetComponentInParent<ScrollView>()) {
                pressed_ = false;
                Apply();
            }
            break;
        case GestureKind::TouchUp:
            if (mine && pressed_ && enabled_) {
                // The press ends before onClick runs, so the callback already sees a released
                // button.
                pressed_ = false;
                Apply();
                Collider2D* collider = g.pickedCollider;
                World* world = GetWorld();
                // The lift point is tested in the collider's own camera, at this object's depth.
                bool over = collider && world &&
                            collider->Contains(world->CameraFor(collider->view).ScreenToWorld(g.position, Object().Position().z));
                if (over && onClick) onClick();
            }
            break;
        case GestureKind::GlobalTouchUp:
            if (pressed_) {
                pressed_ = false;
                Apply();
            }
            break;
        default: break;
    }
}

void Button::OnUpdate() {
    if (!resizeCollider) return;
    Sprite* sprite = target.Get();
    // The box of a sprite on another object is measured in that object's space, so it isn't copied
    // here.
    if (!sprite || &sprite->Object() != &Object()) return;
    if (Collider2D* collider = Object().GetComponent<Collider2D>()) collider->rect = sprite->LocalRect();
}

Button& MakeButton(SceneObject& object, const std::string& picture, float width, float height, Insets border) {
    Sprite& sprite = object.AddComponent<Sprite>();
    sprite.picture = picture;
    sprite.width = width;
    sprite.height = height;
    sprite.border = border;
    Collider2D& collider = object.AddComponent<Collider2D>();
    collider.view = View::Interface;
    collider.rect = sprite.LocalRect();
    Button& button = object.AddComponent<Button>();
    button.target = &sprite;
    return button;
}

void ProgressBar::SetValue(float value) {
    // NaN is caught first because clamp would let it through, and NaN compares unequal to
    // everything, so onChange would fire on every call.
    float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    bool changed = v != value_;
    value_ = v;
    if (Sprite* fill = foreground.Get()) fill->fillAmount = value_;
    if (changed && onChange) onChange(value_);
}

void ProgressBar::OnUpdate() {
    // Written again on each update, so a foreground assigned after SetValue still shows the value.
    if (Sprite* fill = foreground.Get()) fill->fillAmount = value_;
}

}  // namespace engine
