// The easing curves' ends, middles and shapes, Punch, the spring factor and the Bézier points.
#include "kit/easing_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::Vector3;
using F = EasingUtil::EasingFunction;

struct Curve {
    const char* name;
    F f;
    float start;     // the value at t = 0 as a share of c past b
    float end;       // the same at t = d
    float middle;    // at t = d / 2, NAN when the curve has no set middle
    float tolerance; // in shares of c
};

constexpr float X = 1.0f / 1024.0f;  // 2^-10, the Expo curves' shortfall at their open end
constexpr float N = NAN;

const Curve kCurves[] = {
    {"Linear", EasingUtil::Linear, 0, 1, 0.5f, 1e-6f},
    {"SineIn", EasingUtil::SineIn, 0, 1, N, 1e-6f},
    {"SineOut", EasingUtil::SineOut, 0, 1, N, 1e-6f},
    {"SineInOut", EasingUtil::SineInOut, 0, 1, 0.5f, 1e-6f},
    {"SineOutIn", EasingUtil::SineOutIn, 0, 1, 0.5f, 1e-6f},
    {"QuadIn", EasingUtil::QuadIn, 0, 1, 0.25f, 1e-6f},
    {"QuadOut", EasingUtil::QuadOut, 0, 1, 0.75f, 1e-6f},
    {"QuadInOut", EasingUtil::QuadInOut, 0, 1, 0.5f, 1e-6f},
    {"QuadOutIn", EasingUtil::QuadOutIn, 0, 1, 0.5f, 1e-6f},
    {"CubicIn", EasingUtil::CubicIn, 0, 1, 0.125f, 1e-6f},
    {"CubicOut", EasingUtil::CubicOut, 0, 1, 0.875f, 1e-6f},
    {"CubicInOut", EasingUtil::CubicInOut, 0, 1, 0.5f, 1e-6f},
    {"CubicOutIn", EasingUtil::CubicOutIn, 0, 1, 0.5f, 1e-6f},
    {"QuartIn", EasingUtil::QuartIn, 0, 1, 0.0625f, 1e-6f},
    {"QuartOut", EasingUtil::QuartOut, 0, 1, 0.9375f, 1e-6f},
    {"QuartInOut", EasingUtil::QuartInOut, 0, 1, 0.5f, 1e-6f},
    {"QuartOutIn", EasingUtil::QuartOutIn, 0, 1, 0.5f, 1e-6f},
    {"QuintIn", EasingUtil::QuintIn, 0, 1, 0.03125f, 1e-6f},
    {"QuintOut", EasingUtil::QuintOut, 0, 1, 0.96875f, 1e-6f},
    {"QuintInOut", EasingUtil::QuintInOut, 0, 1, 0.5f, 1e-6f},
    {"QuintOutIn", EasingUtil::QuintOutIn, 0, 1, 0.5f, 1e-6f},
    {"ExpoIn", EasingUtil::ExpoIn, X, 1, 1.0f / 32, 1e-6f},
    {"ExpoOut", EasingUtil::ExpoOut, 0, 1 - X, 1 - 1.0f / 32, 1e-6f},
    {"ExpoInOut", EasingUtil::ExpoInOut, X / 2, 1 - X / 2, 0.5f, 1e-6f},
    {"ExpoOutIn", EasingUtil::ExpoOutIn, 0, 1, 0.5f + X / 2, 1e-6f},
    {"CircIn", EasingUtil::CircIn, 0, 1, 1 - std::sqrt(0.75f), 1e-6f},
    {"CircOut", EasingUtil::CircOut, 0, 1, std::sqrt(0.75f), 1e-6f},
    {"CircInOut", EasingUtil::CircInOut, 0, 1, 0.5f, 1e-6f},
    {"CircOutIn", EasingUtil::CircOutIn, 0, 1, 0.5f, 1e-6f},
    {"BackIn", EasingUtil::BackIn, 0, 1, 0.25f * (2.70158f * 0.5f - 1.70158f), 1e-6f},
    {"BackOut", EasingUtil::BackOut, 0, 1, 1 + 0.25f * (2.70158f * -0.5f + 1.70158f), 1e-6f},
    {"BackInOut", EasingUtil::BackInOut, 0, 1, 0.5f, 1e-6f},
    {"BackOutIn", EasingUtil::BackOutIn, 0, 1, 0.5f, 1e-6f},
    {"BounceIn", EasingUtil::BounceIn, 0, 1, 1 - (7.5625f * 0.0020661f + 0.75f), 1e-5f},
    {"BounceOut", EasingUtil::BounceOut, 0, 1, 7.5625f * 0.0020661f + 0.75f, 1e-5f},
    {"BounceInOut", EasingUtil::BounceInOut, 0, 1, 0.5f, 1e-6f},
    {"BounceOutIn", EasingUtil::BounceOutIn, 0, 1, 0.5f, 1e-6f},
    // sin(-3.5833 turns) = 1/2: the start is off b by c / 2048, as there is no case for it.
    {"ElasticIn", EasingUtil::ElasticIn, -X / 2, 1, N, 1e-5f},
    {"ElasticOut", EasingUtil::ElasticOut, 0, 1, N, 1e-5f},
    {"ElasticInOut", EasingUtil::ElasticInOut, N, 1, 0.5f, 1e-5f},
    {"ElasticOutIn", EasingUtil::ElasticOutIn, 0, 1, N, 1e-5f},
};

TEST(EasingUtilTest, EveryCurveStartsEndsAndPassesItsMiddleWhereItShould) {
    const float b = 3.0f, c = 4.0f, d = 2.0f;
    for (const Curve& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        if (!std::isnan(curve.start)) {
            EXPECT_NEAR(curve.f(0, b, c, d), b + c * curve.start, c * curve.tolerance);
        }
        EXPECT_NEAR(curve.f(d, b, c, d), b + c * curve.end, c * curve.tolerance);
        if (!std::isnan(curve.middle)) {
            EXPECT_NEAR(curve.f(d / 2, b, c, d), b + c * curve.middle, c * curve.tolerance);
        }
    }
}

TEST(EasingUtilTest, EndCasesAreExactWhereTheCurvesPromiseThem) {
    EXPECT_EQ(EasingUtil::ExpoIn(0, 1, 2, 1), 1 + 2 * X);
    EXPECT_EQ(EasingUtil::ExpoOut(1, 1, 2, 1), 1 + 2 * (1 - X));
    for (F f : {EasingUtil::ElasticIn, EasingUtil::ElasticOut, EasingUtil::ElasticInOut}) EXPECT_EQ(f(0.7f, 5, -3, 0.7f), 2.0f);
    EXPECT_EQ(EasingUtil::BounceOut(0.4f, 2, 6, 0.4f), 8.0f);
    EXPECT_EQ(EasingUtil::QuadIn(0.5f, 1, 2, 1), 1.5f);
    EXPECT_EQ(EasingUtil::QuadOut(0.5f, 1, 2, 1), 2.5f);
}

TEST(EasingUtilTest, TheSineFamilyReadsTheTable) {
    // A third of the way out is 30 degrees, where the table holds 0.499999 rather than 0.5.
    EXPECT_FLOAT_EQ(EasingUtil::SineOut(1, 0, 1, 3), 0.499999f);
    EXPECT_FLOAT_EQ(EasingUtil::SineIn(1, 0, 1, 2), 1 - 0.707106f);
}

TEST(EasingUtilTest, BounceOutFollowsItsFourArcs) {
    const struct {
        float u, value;
    } cases[] = {
        {0.2f, 7.5625f * 0.04f},
        {0.36f, 7.5625f * 0.36f * 0.36f},
        {0.5f, 7.5625f * (0.5f - 0.54545456f) * (0.5f - 0.54545456f) + 0.75f},
        {0.8f, 7.5625f * (0.8f - 0.8181818f) * (0.8f - 0.8181818f) + 0.9375f},
        {0.95f, 7.5625f * (0.95f - 0.95454544f) * (0.95f - 0.95454544f) + 0.984375f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EasingUtil::BounceOut(c.u * 2, 1, 10, 2), 1 + 10 * c.value, 1e-5f) << c.u;
        EXPECT_NEAR(EasingUtil::BounceIn(2 - c.u * 2, 1, 10, 2), 1 + 10 - 10 * c.value, 1e-5f) << c.u;
    }
}

TEST(EasingUtilTest, OvershootingCurvesPassTheirTarget) {
    const struct {
        const char* name;
        F f;
        bool above;  // passes beyond b + c (else dips below b)
    } cases[] = {
        {"BackOut", EasingUtil::BackOut, true},
        {"BackIn", EasingUtil::BackIn, false},
        {"ElasticOut", EasingUtil::ElasticOut, true},
        {"ElasticIn", EasingUtil::ElasticIn, false},
    };
    for (const auto& c : cases) {
        float extreme = c.above ? -1e9f : 1e9f;
        for (int i = 0; i <= 100; ++i) {
            const float v = c.f(i / 100.0f, 0, 1, 1);
            extreme = c.above ? std::max(extreme, v) : std::min(extreme, v);
        }
        if (c.above)
            EXPECT_GT(extreme, 1.05f) << c.name;
        else
            EXPECT_LT(extreme, -0.05f) << c.name;
    }
}

TEST(EasingUtilTest, OutInRunsOutThenIn) {
    const struct {
        const char* name;
        F outIn, out, in;
    } cases[] = {
        {"Quad", EasingUtil::QuadOutIn, EasingUtil::QuadOut, EasingUtil::QuadIn},
        {"Expo", EasingUtil::ExpoOutIn, EasingUtil::ExpoOut, EasingUtil::ExpoIn},
        {"Elastic", EasingUtil::ElasticOutIn, EasingUtil::ElasticOut, EasingUtil::ElasticIn},
        {"Bounce", EasingUtil::BounceOutIn, EasingUtil::BounceOut, EasingUtil::BounceIn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.outIn(0.3f, 1, 8, 2), c.out(0.6f, 1, 4, 2)) << c.name;
        EXPECT_EQ(c.outIn(1.5f, 1, 8, 2), c.in(1.0f, 5, 4, 2)) << c.name;
    }
}

TEST(EasingUtilTest, PunchWobblesAboutOneAndIsOneAtBothEnds) {
    for (float b : {0.0f, 5.0f, -3.0f}) {
        EXPECT_EQ(EasingUtil::Punch(0, b, 2, 0.5f), 1.0f);
        EXPECT_EQ(EasingUtil::Punch(0.5f, b, 2, 0.5f), 1.0f);
    }
    // A quarter through: 2^-2.5 of the amplitude, at 300 degrees.
    EXPECT_NEAR(EasingUtil::Punch(0.25f, 7, 2, 1), 1 + 2 * std::pow(2.0f, -2.5f) * -0.866025f, 1e-5f);
}

TEST(EasingUtilTest, TheSpringFactorClosesAShareOfWhatIsLeftEachMillisecond) {
    const struct {
        float strength, deltaTime, factor;
    } cases[] = {
        {100, 0, 0},
        {100, -0.5f, 0},
        {100, std::numeric_limits<float>::quiet_NaN(), 0},
        {1000, 0.001f, 1},
        {5000, 0.001f, 1},
        {0, 1, 0},
        {-50, 1, 0},
        {100, 0.001f, 0.1f},
        {100, 0.002f, 0.19f},
        {100, 0.0024f, 0.19f},  // rounded to 2 ms
        {100, 0.0026f, 0.271f},
        {10, 100000, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(EasingUtil::SpringLerp(c.strength, c.deltaTime), c.factor, 1e-5f) << c.strength << " " << c.deltaTime;
    // Two frames close as much as one frame of their joint length.
    const float a = EasingUtil::SpringLerp(8, 0.016f), b = EasingUtil::SpringLerp(8, 0.017f);
    EXPECT_NEAR(1 - (1 - a) * (1 - b), EasingUtil::SpringLerp(8, 0.033f), 1e-5f);
}

TEST(EasingUtilTest, SpringLerpMovesValuesPointsAndRotationsByTheFactor) {
    EXPECT_NEAR(EasingUtil::SpringLerp(10.0f, 20.0f, 100, 0.002f), 11.9f, 1e-5f);
    const Vector3 p = EasingUtil::SpringLerp(Vector3{0, 10, -4}, Vector3{10, 0, -4}, 100, 0.002f);
    EXPECT_NEAR(p.x, 1.9f, 1e-5f);
    EXPECT_NEAR(p.y, 8.1f, 1e-5f);
    EXPECT_EQ(p.z, -4.0f);

    const Vector3 zAxis{0, 0, 1};
    const Quaternion quarterTurn = Quaternion::AngleAxis(3.1415927f / 2, zAxis);
    const Quaternion half = EasingUtil::SpringLerp(Quaternion{}, quarterTurn, 500, 0.001f);
    const Quaternion eighthTurn = Quaternion::AngleAxis(3.1415927f / 4, zAxis);
    EXPECT_NEAR(std::abs(Quaternion::Dot(half, eighthTurn)), 1.0f, 1e-6f);
    const Quaternion all = EasingUtil::SpringLerp(Quaternion{}, quarterTurn, 2000, 0.001f);
    EXPECT_NEAR(std::abs(Quaternion::Dot(all, quarterTurn)), 1.0f, 1e-6f);
    // The same rotation written with the opposite sign is reached along the short way.
    const Quaternion negated{-quarterTurn.x, -quarterTurn.y, -quarterTurn.z, -quarterTurn.w};
    EXPECT_NEAR(std::abs(Quaternion::Dot(EasingUtil::SpringLerp(Quaternion{}, negated, 500, 0.001f), eighthTurn)), 1.0f, 1e-6f);
}

TEST(EasingUtilTest, BezierCurvesRunFromTheFirstPointToTheSecond) {
    const Vector3 p1{0, 0, 0}, p2{8, 0, 4}, c1{0, 8, 0}, c2{8, 8, 0};
    EXPECT_EQ(EasingUtil::Bezier2(p1, p2, c1, 0), p1);
    EXPECT_EQ(EasingUtil::Bezier2(p1, p2, c1, 1), p2);
    EXPECT_EQ(EasingUtil::Bezier2(p1, p2, c1, 0.5f), (Vector3{2, 4, 1}));  // p1/4 + c1/2 + p2/4
    EXPECT_EQ(EasingUtil::Bezier3(p1, p2, c1, c2, 0), p1);
    EXPECT_EQ(EasingUtil::Bezier3(p1, p2, c1, c2, 1), p2);
    EXPECT_EQ(EasingUtil::Bezier3(p1, p2, c1, c2, 0.5f), (Vector3{4, 6, 0.5f}));  // (p1 + 3 c1 + 3 c2 + p2) / 8
}

}  // namespace
