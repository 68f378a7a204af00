// The easing formulas (Robert Penner's equations with this game's constants and end cases).
#include "kit/easing_util.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kit/sin_lookup.h"

namespace {

using engine::Vector3;

constexpr float PI = EasingUtil::PI_HALF * 2.0f;
constexpr float TWO_PI = PI * 2.0f;

// The overshoot s and s + 1; InOut overshoots by s * 1.525.
constexpr float BACK = 1.70158f;
constexpr float BACK_PLUS_ONE = 2.70158f;
constexpr float BACK_IN_OUT = 2.5949094f;
constexpr float BACK_IN_OUT_PLUS_ONE = 3.5949094f;

float Exp2(float x) { return std::pow(2.0f, x); }

float OutIn(EasingUtil::EasingFunction out, EasingUtil::EasingFunction in, float t, float b, float c, float d) {
    if (t < d / 2.0f) return out(t * 2.0f, b, c / 2.0f, d);
    return in(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

}  // namespace

float EasingUtil::Linear(float t, float b, float c, float d) { return c * t / d + b; }

float EasingUtil::SineIn(float t, float b, float c, float d) {
    return c - c * SinLookup::CosWithRadian(t / d * PI_HALF) + b;
}
float EasingUtil::SineOut(float t, float b, float c, float d) {
    return c * SinLookup::SinWithRadian(t / d * PI_HALF) + b;
}
float EasingUtil::SineInOut(float t, float b, float c, float d) {
    return -c / 2.0f * (SinLookup::CosWithRadian(PI * t / d) - 1.0f) + b;
}
float EasingUtil::SineOutIn(float t, float b, float c, float d) { return OutIn(SineOut, SineIn, t, b, c, d); }

float EasingUtil::QuadIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float EasingUtil::QuadOut(float t, float b, float c, float d) {
    t /= d;
    return -c * t * (t - 2.0f) + b;
}
float EasingUtil::QuadInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) return c / 2.0f * t * t + b;
    t -= 1.0f;
    return -c / 2.0f * (t * (t - 2.0f) - 1.0f) + b;
}
float EasingUtil::QuadOutIn(float t, float b, float c, float d) { return OutIn(QuadOut, QuadIn, t, b, c, d); }

float EasingUtil::CubicIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float EasingUtil::CubicOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * (t * t * t + 1.0f) + b;
}
float EasingUtil::CubicInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) return c / 2.0f * t * t * t + b;
    t -= 2.0f;
    return c / 2.0f * (t * t * t + 2.0f) + b;
}
float EasingUtil::CubicOutIn(float t, float b, float c, float d) { return OutIn(CubicOut, CubicIn, t, b, c, d); }

float EasingUtil::QuartIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float EasingUtil::QuartOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return -c * (t * t * t * t - 1.0f) + b;
}
float EasingUtil::QuartInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) return c / 2.0f * t * t * t * t + b;
    t -= 2.0f;
    return -c / 2.0f * (t * t * t * t - 2.0f) + b;
}
float EasingUtil::QuartOutIn(float t, float b, float c, float d) { return OutIn(QuartOut, QuartIn, t, b, c, d); }

float EasingUtil::QuintIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float EasingUtil::QuintOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * (t * t * t * t * t + 1.0f) + b;
}
float EasingUtil::QuintInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) return c / 2.0f * t * t * t * t * t + b;
    t -= 2.0f;
    return c / 2.0f * (t * t * t * t * t + 2.0f) + b;
}
float EasingUtil::QuintOutIn(float t, float b, float c, float d) { return OutIn(QuintOut, QuintIn, t, b, c, d); }

float EasingUtil::ExpoIn(float t, float b, float c, float d) { return c * Exp2(10.0f * (t / d - 1.0f)) + b; }
float EasingUtil::ExpoOut(float t, float b, float c, float d) { return c * (1.0f - Exp2(-10.0f * t / d)) + b; }
float EasingUtil::ExpoInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) return c / 2.0f * Exp2(10.0f * (t - 1.0f)) + b;
    t -= 1.0f;
    return c / 2.0f * (2.0f - Exp2(-10.0f * t)) + b;
}
float EasingUtil::ExpoOutIn(float t, float b, float c, float d) { return OutIn(ExpoOut, ExpoIn, t, b, c, d); }

float EasingUtil::CircIn(float t, float b, float c, float d) {
    t /= d;
    return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b;
}
float EasingUtil::CircOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * std::sqrt(1.0f - t * t) + b;
}
float EasingUtil::CircInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - t * t) - 1.0f) + b;
    t -= 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - t * t) + 1.0f) + b;
}
float EasingUtil::CircOutIn(float t, float b, float c, float d) { return OutIn(CircOut, CircIn, t, b, c, d); }

float EasingUtil::BackIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * (BACK_PLUS_ONE * t - BACK) + b;
}
float EasingUtil::BackOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * (t * t * (BACK_PLUS_ONE * t + BACK) + 1.0f) + b;
}
float EasingUtil::BackInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) return c / 2.0f * (t * t * (BACK_IN_OUT_PLUS_ONE * t - BACK_IN_OUT)) + b;
    t -= 2.0f;
    return c / 2.0f * (t * t * (BACK_IN_OUT_PLUS_ONE * t + BACK_IN_OUT) + 2.0f) + b;
}
float EasingUtil::BackOutIn(float t, float b, float c, float d) { return OutIn(BackOut, BackIn, t, b, c, d); }

float EasingUtil::BounceIn(float t, float b, float c, float d) { return c - BounceOut(d - t, 0.0f, c, d) + b; }
float EasingUtil::BounceOut(float t, float b, float c, float d) {
    // Four parabolas of falling height: the first reaches 1 at u = 1/2.75, each later one
    // leaves the floor and lands back on it, a quarter as high as the one before.
    t /= d;
    if (t < 1.0f / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
float EasingUtil::BounceInOut(float t, float b, float c, float d) {
    if (t < d / 2.0f) return BounceIn(t * 2.0f, 0.0f, c, d) * 0.5f + b;
    return BounceOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}
float EasingUtil::BounceOutIn(float t, float b, float c, float d) { return OutIn(BounceOut, BounceIn, t, b, c, d); }

float EasingUtil::ElasticIn(float t, float b, float c, float d) {
    t /= d;
    if (t == 1.0f) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    t -= 1.0f;
    return -(c * Exp2(10.0f * t) * std::sin((t * d - s) * TWO_PI / p)) + b;
}
float EasingUtil::ElasticOut(float t, float b, float c, float d) {
    t /= d;
    if (t == 1.0f) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    return c * Exp2(-10.0f * t) * std::sin((t * d - s) * TWO_PI / p) + c + b;
}
float EasingUtil::ElasticInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t == 2.0f) return b + c;
    const float p = d * (0.3f * 1.5f);
    const float s = p / 4.0f;
    t -= 1.0f;
    if (t < 0.0f) return -0.5f * (c * Exp2(10.0f * t) * std::sin((t * d - s) * TWO_PI / p)) + b;
    return c * Exp2(-10.0f * t) * std::sin((t * d - s) * TWO_PI / p) * 0.5f + c + b;
}
float EasingUtil::ElasticOutIn(float t, float b, float c, float d) { return OutIn(ElasticOut, ElasticIn, t, b, c, d); }

float EasingUtil::Punch(float t, float /*b*/, float c, float d) {
    t /= d;
    if (t == 0.0f || t == 1.0f) return 1.0f;
    return c * Exp2(-10.0f * t) * SinLookup::SinWithRadian(t * TWO_PI / 0.3f) + 1.0f;
}

float EasingUtil::SpringLerp(float strength, float deltaTime) {
    const float milliseconds = std::nearbyint(deltaTime * 1000.0f);
    if (!(milliseconds >= 1.0f)) return 0.0f;  // also NaN
    const int steps = milliseconds < static_cast<float>(INT_MAX) ? static_cast<int>(milliseconds) : INT_MAX;
    const float share = std::clamp(strength * 0.001f, 0.0f, 1.0f);
    float r = 0.0f;
    for (int i = 0; i < steps; ++i) {
        const float next = r + (1.0f - r) * share;
        if (next == r) break;  // a fixed point (nothing left, or nothing closed): later steps change nothing
        r = next;
    }
    return r;
}

float EasingUtil::SpringLerp(float from, float to, float strength, float deltaTime) {
    return from + (to - from) * SpringLerp(strength, deltaTime);
}

engine::Vector3 EasingUtil::SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime) {
    const float k = std::clamp(SpringLerp(strength, deltaTime), 0.0f, 1.0f);
    return from + (to - from) * k;
}

Quaternion EasingUtil::SpringLerp(Quaternion from, Quaternion to, float strength, float deltaTime) {
    return Quaternion::Slerp(from, to, SpringLerp(strength, deltaTime));
}

engine::Vector3 EasingUtil::Bezier2(Vector3 p1, Vector3 p2, Vector3 c1, float t) {
    const float u = 1.0f - t;
    return p1 * (u * u) + c1 * (2.0f * t * u) + p2 * (t * t);
}

engine::Vector3 EasingUtil::Bezier3(Vector3 p1, Vector3 p2, Vector3 c1, Vector3 c2, float t) {
    return p1 + (c1 - p1) * (3.0f * t) + (p1 - c1 * 2.0f + c2) * (3.0f * t * t) + (p2 - p1 + c1 * 3.0f - c2 * 3.0f) * (t * t * t);
}
