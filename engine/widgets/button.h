// Buttons and progress bars: a sprite's look driven by touches or by a value.
#pragma once

#include <functional>
#include <string>

#include "engine/gestures.h"
#include "engine/widgets/sprite.h"

namespace engine {

// Reports a tap: onClick runs when a touch that began on the button's collider is lifted
// on it again. The button only reports; what the tap means is its owner's decision. A
// touch that turns into a drag inside a scroll view scrolls instead of clicking.
//
// Looks: pressedPicture while held (when set), disabledPicture (when set) in disabledColor
// while disabled, normalPicture in normalColor otherwise, all on target (the Sprite on the same object by default). A disabled button
// keeps its collider, so a tap on it does not reach what lies underneath.
class Button : public Component {
public:
    Ref<Sprite> target;
    std::string normalPicture;   // empty: the target's picture when the button starts
    std::string pressedPicture;   // empty: no change while held
    std::string disabledPicture;  // empty: the normal picture, in disabledColor
    Color normalColor = kWhite;
    Color disabledColor{0xC8, 0xC0, 0xB6, 255};
    // The collider on the object follows the target's box.
    bool resizeCollider = true;
    std::function<void()> onClick;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsPressed() const { return pressed_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    void Apply();
    void OnTouch(const Gesture& g);

    bool enabled_ = true;
    bool pressed_ = false;
    std::vector<Gestures::ListenerId> listeners_;
};

// A sprite, a collider of its size and a button on object: the usual button in one call.
Button& MakeButton(SceneObject& object, const std::string& picture, float width, float height, Insets border = {});

// Shows a value from 0 to 1 as the share of foreground drawn (a sliced bar keeps its
// rounded ends). Values outside are clamped; NaN counts as 0.
class ProgressBar : public Component {
public:
    Ref<Sprite> foreground;
    std::function<void(float)> onChange;

    float GetValue() const { return value_; }
    void SetValue(float value);

protected:
    void OnUpdate() override;

private:
    float value_ = 0;
};

}  // namespace engine
