// Sine, cosine and tangent read from a table of 0.01-degree steps, for the easing curves.
#pragma once

#include <array>

// Angles are in degrees unless the name says radians. An angle is first brought into one
// turn as (deg + 1440) mod 360, so angles down to -1440 degrees (four turns back) are
// served; anything further back, and NaN or infinity, throws std::out_of_range naming it.
class SinLookup {
public:
    SinLookup() = delete;

    static constexpr int kEntries = 9001;

    // Entry i is sin(i * 0.01 degrees) truncated, not rounded, to six decimals, so entry 0
    // is 0 and entry 9000 is 1. Built once, on first use.
    static const std::array<float, kEntries>& SIN90();

    static float Sin(float deg);
    static float Cos(float deg);
    static float Tan(float deg);

    static float SinWithRadian(float rad);
    static float CosWithRadian(float rad);
    static float TanWithRadian(float rad);

    static constexpr float kDegreesPerRadian = 57.29578f;
};
