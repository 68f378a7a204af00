// Fitting the logical screen into the window, and the cameras' conversions between screen and world.
#include "engine/camera.h"

#include <algorithm>

namespace engine {

void Screen::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    windowWidth_ = width;
    windowHeight_ = height;
    // The smaller ratio keeps the whole logical screen in view, and the next line splits what is
    // left into two equal bars. A 1080 x 2400 window gives min(1, 1.25) = 1 and an offset of (0,
    // 240).
    scale_ = std::min(width / kLogicalWidth, height / kLogicalHeight);
    offset_ = {(width - kLogicalWidth * scale_) * 0.5f, (height - kLogicalHeight * scale_) * 0.5f};
}

Vector3 Camera::ScreenToWorld(Vector2 logical, float depth) const {
    const float u = UnitsPerLogicalPixel();
    // Offsets are taken from the screen's centre; y is subtracted because logical y runs down and
    // world y up.
    return {position.x + (logical.x - Screen::kLogicalWidth * 0.5f) * u,
            position.y - (logical.y - Screen::kLogicalHeight * 0.5f) * u, depth};
}

Vector2 Camera::WorldToScreen(Vector3 world) const {
    const float u = UnitsPerLogicalPixel();
    return {(world.x - position.x) / u + Screen::kLogicalWidth * 0.5f,
            Screen::kLogicalHeight * 0.5f - (world.y - position.y) / u};
}

Vector2 Camera::ViewMin() const {
    // The bottom-left logical corner has the smallest world x and y.
    const Vector3 p = ScreenToWorld({0, Screen::kLogicalHeight});
    return {p.x, p.y};
}

Vector2 Camera::ViewMax() const {
    const Vector3 p = ScreenToWorld({Screen::kLogicalWidth, 0});
    return {p.x, p.y};
}

}  // namespace engine
