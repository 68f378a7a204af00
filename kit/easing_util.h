// Easing curves, spring smoothing and Bézier points for tweens and hand-driven motion.
#pragma once

#include "engine/vector.h"
#include "kit/quaternion.h"

// Every easing function answers the value at elapsed time t of a motion that starts at b,
// changes by c in all and lasts d: b at t = 0 and b + c at t = d unless its comment says
// otherwise. All share one signature (see EasingFunction), so a tween can take any of them.
// Arithmetic is in 32-bit floats throughout; the curves' results are pinned to that.
//
// Each OutIn function runs its family's Out over the first half (to b + c / 2) and its In
// over the second.
class EasingUtil {
public:
    EasingUtil() = delete;

    using EasingFunction = float (*)(float t, float b, float c, float d);

    static constexpr float PI_HALF = 1.5707964f;

    static float Linear(float t, float b, float c, float d);

    // The sine family reads its sines from SinLookup.
    static float SineIn(float t, float b, float c, float d);
    static float SineOut(float t, float b, float c, float d);
    static float SineInOut(float t, float b, float c, float d);
    static float SineOutIn(float t, float b, float c, float d);

    static float QuadIn(float t, float b, float c, float d);
    static float QuadOut(float t, float b, float c, float d);
    static float QuadInOut(float t, float b, float c, float d);
    static float QuadOutIn(float t, float b, float c, float d);

    static float CubicIn(float t, float b, float c, float d);
    static float CubicOut(float t, float b, float c, float d);
    static float CubicInOut(float t, float b, float c, float d);
    static float CubicOutIn(float t, float b, float c, float d);

    static float QuartIn(float t, float b, float c, float d);
    static float QuartOut(float t, float b, float c, float d);
    static float QuartInOut(float t, float b, float c, float d);
    static float QuartOutIn(float t, float b, float c, float d);

    static float QuintIn(float t, float b, float c, float d);
    static float QuintOut(float t, float b, float c, float d);
    static float QuintInOut(float t, float b, float c, float d);
    static float QuintOutIn(float t, float b, float c, float d);

    // No special case at the ends: ExpoIn starts at b + c * 2^-10 and ExpoOut ends at
    // b + c * (1 - 2^-10), so a motion eased this way never quite reaches its ends.
    static float ExpoIn(float t, float b, float c, float d);
    static float ExpoOut(float t, float b, float c, float d);
    static float ExpoInOut(float t, float b, float c, float d);
    static float ExpoOutIn(float t, float b, float c, float d);

    static float CircIn(float t, float b, float c, float d);
    static float CircOut(float t, float b, float c, float d);
    static float CircInOut(float t, float b, float c, float d);
    static float CircOutIn(float t, float b, float c, float d);

    // Overshoot 1.70158 (1.70158 * 1.525 for InOut): Out passes b + c before settling.
    static float BackIn(float t, float b, float c, float d);
    static float BackOut(float t, float b, float c, float d);
    static float BackInOut(float t, float b, float c, float d);
    static float BackOutIn(float t, float b, float c, float d);

    static float BounceIn(float t, float b, float c, float d);
    static float BounceOut(float t, float b, float c, float d);
    static float BounceInOut(float t, float b, float c, float d);
    static float BounceOutIn(float t, float b, float c, float d);

    // Period 0.3 d (0.45 d for InOut), amplitude c, exact sines. Only the end is a special
    // case (b + c there); at t = 0 In and InOut answer their formula, a hair off b.
    static float ElasticIn(float t, float b, float c, float d);
    static float ElasticOut(float t, float b, float c, float d);
    static float ElasticInOut(float t, float b, float c, float d);
    static float ElasticOutIn(float t, float b, float c, float d);

    // A scale factor that wobbles about 1 with amplitude c and dies away; exactly 1 at
    // both ends. b is not used.
    static float Punch(float t, float b, float c, float d);

    // The share of the remaining distance a spring closes in deltaTime: deltaTime is taken
    // as whole milliseconds, and each closes strength / 1000 (at most all) of what is left.
    // So the result lies in [0, 1] and does not depend on how a span of time is cut into
    // frames, up to the rounding of each to milliseconds.
    static float SpringLerp(float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static engine::Vector3 SpringLerp(engine::Vector3 from, engine::Vector3 to, float strength, float deltaTime);
    static Quaternion SpringLerp(Quaternion from, Quaternion to, float strength, float deltaTime);

    // Quadratic Bézier from p1 to p2 with control point c1, and cubic with c1 and c2.
    static engine::Vector3 Bezier2(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 c1, float t);
    static engine::Vector3 Bezier3(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 c1, engine::Vector3 c2,
                                   float t);
};
