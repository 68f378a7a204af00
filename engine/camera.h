// The logical portrait screen fitted into the window, and the orthographic cameras that map it to world or interface units.
#pragma once

#include "engine/vector.h"

namespace engine {

// Logical screen coordinates: 1080 x 1920, origin at the top-left corner, y downwards (as
// pointer events and the renderer use them). The window shows the logical screen scaled
// uniformly to fit, centred, with bars on the two sides that are too long.
class Screen {
public:
    static constexpr float kLogicalWidth = 1080.0f;
    static constexpr float kLogicalHeight = 1920.0f;

    // Window size in pixels; a size of zero or less is ignored.
    void SetWindowSize(int width, int height);
    int WindowWidth() const { return windowWidth_; }
    int WindowHeight() const { return windowHeight_; }

    float Scale() const { return scale_; }      // window pixels per logical unit
    Vector2 Offset() const { return offset_; }  // window pixel of the logical origin
    Vector2 WindowToLogical(Vector2 pixel) const { return (pixel - offset_) / scale_; }
    Vector2 LogicalToWindow(Vector2 logical) const { return logical * scale_ + offset_; }
    bool InsideLogical(Vector2 logical) const {
        return logical.x >= 0 && logical.y >= 0 && logical.x <= kLogicalWidth && logical.y <= kLogicalHeight;
    }

private:
    int windowWidth_ = 1080;
    int windowHeight_ = 1920;
    float scale_ = 1.0f;
    Vector2 offset_;
};

// An orthographic camera looking down -z at the x-y plane, y upwards: the centre of the
// logical screen shows `position`, and the logical screen's height covers 2 x halfHeight
// world units.
class Camera {
public:
    Vector3 position;
    float halfHeight = 5.0f;

    float UnitsPerLogicalPixel() const { return 2.0f * halfHeight / Screen::kLogicalHeight; }
    // The point in the camera's plane (z = depth) under a logical screen point.
    Vector3 ScreenToWorld(Vector2 logical, float depth = 0.0f) const;
    Vector2 WorldToScreen(Vector3 world) const;
    // The world rectangle the camera sees (min and max corners).
    Vector2 ViewMin() const;
    Vector2 ViewMax() const;
};

// Which camera an object is seen through. The interface is drawn over the board.
enum class View { Main, Interface };

}  // namespace engine
