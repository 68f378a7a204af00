// Colours and rectangles of the logical 1080 x 1920 screen, as the renderer and the widgets pass them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool operator==(const Color&) const = default;

    // "#RRGGBB" or "#RRGGBBAA"; anything else gives nothing.
    static std::optional<Color> FromHex(std::string_view hex);

    // The same colour with its alpha multiplied by factor (0..1).
    Color Faded(float factor) const {
        float f = std::clamp(factor, 0.0f, 1.0f);
        return {r, g, b, static_cast<std::uint8_t>(a * f + 0.5f)};
    }

    // Channel by channel product: a tint applied over an inherited colour.
    Color operator*(const Color& o) const {
        auto mul = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
        return {mul(r, o.r), mul(g, o.g), mul(b, o.b), mul(a, o.a)};
    }
};

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kTransparent{0, 0, 0, 0};

// x, y is the top-left corner; y grows downwards, as on the screen.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    bool operator==(const ScreenRect&) const = default;

    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(float px, float py) const { return px >= x && py >= y && px < Right() && py < Bottom(); }

    // An empty intersection keeps its corner and has zero size.
    ScreenRect Intersect(const ScreenRect& o) const {
        float left = std::max(x, o.x), top = std::max(y, o.y);
        float right = std::min(Right(), o.Right()), bottom = std::min(Bottom(), o.Bottom());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
};

}  // namespace engine
