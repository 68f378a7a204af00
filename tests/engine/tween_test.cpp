// Tweens in virtual time: both directions, delay, reset, easing, finish callbacks, stopping by name, paths, alpha.
#include <gtest/gtest.h>

#include "engine/color_holder.h"
#include "world_test_support.h"

namespace {

using engine::PositionTween;
using engine::Vector3;

// Plays tweens on one object in virtual time and reads the result back from its transform or
// colour. Some tests configure a PositionTween through Move and drive it directly; others use the
// calls that start a tween from code, such as MoveTo and FadeTo. Ticks are chosen so that the
// expected value follows from the elapsed share of the duration.
class TweenTest : public enginetest::WorldTest {
protected:
    // The base class is constructed before this initializer runs, so the world already exists.
    engine::SceneObject* object = world.CreateObject("o");

    // Sets up the tween without starting it. As x goes from 0 to 10, a linear tween shows ten
    // times its progress: a quarter of the duration gives 2.5.
    PositionTween& Move(float duration, float delay = 0) {
        auto& t = object->AddComponent<PositionTween>();
        t.from = {0, 0, 0};
        t.to = {10, 0, 0};
        t.duration = duration;
        t.delay = delay;
        return t;
    }
    float X() const { return object->LocalPosition().x; }
};

TEST_F(TweenTest, PlaysForwardThenBackwardCallingTheFinishCallbackEachTime) {
    auto& t = Move(1.0f);
    int finished = 0;
    t.onFinished = [&] { ++finished; };
    t.PlayForward();
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    // The total of 1.25 seconds overshoots the duration; x stops at its end value and the callback
    // runs once.
    world.Tick(1.0f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t.IsPlaying());

    t.PlayReverse();
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, DelayHoldsEachPlayAndTheRestOfTheFrameCounts) {
    auto& t = Move(1.0f, 0.5f);
    t.PlayForward();
    world.Tick(0.4f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // 0.4 + 0.2 = 0.6 seconds, 0.1 past the delay, so x is 1. Without carrying over the rest of
    // the frame it would still be 0.
    world.Tick(0.2f);
    EXPECT_NEAR(X(), 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(t.TotalTime(), 1.5f);
}

TEST_F(TweenTest, ResetPutsTheTweenAtEitherEndAndStopsIt) {
    auto& t = Move(1.0f);
    t.PlayForward();
    world.Tick(0.5f);
    t.ResetToEnd();
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.ResetToBeginning();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // Time passes after the reset to show that the tween no longer moves the object.
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// Takes elapsed time, start, change and duration, which must not be zero. Halfway through, a
// quarter of the change is done: 0.5 * 0.5 = 0.25.
float QuadIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}

TEST_F(TweenTest, EasingShapesTheValueAndSampleIsAPureFunctionOfTime) {
    auto& t = Move(2.0f);
    t.easing = QuadIn;
    t.Sample(1.0f);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    t.Sample(2.0f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    // Going back from 2 to 1 gives the first result again, so no earlier sample leaves a trace.
    t.Sample(1.0f);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    t.easing = nullptr;  // falls back to linear
    t.Sample(1.0f);
    EXPECT_FLOAT_EQ(X(), 5.0f);
}

TEST_F(TweenTest, NamedTweensStopByNameWithoutTheirCallback) {
    bool completed = false;
    engine::MoveTo(*object, {4, 0, 0}, 1.0f, {.name = "TouchUpTween", .onComplete = [&] { completed = true; }});
    engine::ValueTo(*object, 0, 1, 1.0f, [](float) {}, {.name = "other"});
    world.Tick(0.5f);
    // Stopping leaves the object where it was, halfway to 4, hence the 2 below; the unnamed rest
    // of the second tick lets the other tween finish.
    engine::StopTween(*object, "TouchUpTween");
    world.Tick(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_EQ(world.GetTweens().PlayingCount(), 0u) << "the other one has finished on its own";
    EXPECT_EQ(object->GetComponent<engine::Tween>(), nullptr) << "code-started tweens remove themselves";
}

TEST_F(TweenTest, StartedInsideAFrameItMovesFromTheNextFrame) {
    struct Starter : engine::Component {
        bool started = false;
        void OnUpdate() override {
            // OnUpdate runs again in later frames; without this guard each would start another
            // move.
            if (started) return;
            started = true;
            engine::MoveTo(Object(), {1, 0, 0}, 1.0f);
        }
    };
    object->AddComponent<Starter>();
    world.Tick(0.5f);
    // The frame lasted half a second, but the tween was started during it and gets none of that
    // time.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.5f);
}

TEST_F(TweenTest, PathMovesReachTheirLastPoint) {
    const std::vector<Vector3> path{{0, 0, 0}, {3, 0, 0}, {3, 1, 0}};
    bool done = false;
    engine::MoveAlongPath(*object, path, 1.0f, engine::PathSpeed::Constant, {.onComplete = [&] { done = true; }});
    world.Tick(0.5f);
    EXPECT_NEAR(X(), 2.0f, 1e-5) << "half of the length 4 lies on the first segment";
    world.Tick(0.5f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(object->LocalPosition().x, 3.0f, 1e-5);
    EXPECT_NEAR(object->LocalPosition().y, 1.0f, 1e-5);

    engine::PathTween& perSegment = engine::MoveAlongPath(*object, path, 1.0f, engine::PathSpeed::PerSegment);
    // Each segment takes an equal share of the time whatever its length: 0.5 is the corner at x =
    // 3, and 0.75 is halfway up the second segment, y = 0.5.
    EXPECT_NEAR(perSegment.PointAt(0.5f).x, 3.0f, 1e-5);
    EXPECT_NEAR(perSegment.PointAt(0.75f).y, 0.5f, 1e-5);
}

TEST_F(TweenTest, ScaleRotationAndAlpha) {
    auto& colour = object->AddComponent<engine::ColorHolder>();
    engine::ScaleTo(*object, {2, 2, 2}, 1.0f);
    engine::RotateTo(*object, {0, 0, 180}, 1.0f);
    engine::FadeTo(*object, 0.0f, 1.0f);
    // The three tweens share one object and run side by side, each halfway from its starting
    // value: scale 1 to 2, angle 0 to 180, alpha 1 to 0.
    world.Tick(0.5f);
    EXPECT_FLOAT_EQ(object->LocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(object->LocalEulerAngles().z, 90.0f);
    EXPECT_FLOAT_EQ(colour.Alpha(), 0.5f);
}

TEST_F(TweenTest, InactiveObjectsHoldTheirTweens) {
    auto& t = Move(1.0f);
    t.PlayForward();
    object->SetActive(false);
    world.Tick(0.5f);
    object->SetActive(true);
    world.Tick(0.5f);
    // Of the full second ticked only the active half counts, so x is 5, not 10.
    EXPECT_FLOAT_EQ(X(), 5.0f);
}

TEST_F(TweenTest, LoopsNeverFinish) {
    auto& t = Move(1.0f);
    t.loop = engine::TweenLoop::PingPong;
    bool finished = false;
    t.onFinished = [&] { finished = true; };
    t.PlayForward();
    // One second goes forward to 10 and the remaining 0.25 comes back, giving 7.5 with the
    // direction reversed.
    world.Tick(1.25f);
    EXPECT_FLOAT_EQ(X(), 7.5f);
    EXPECT_FALSE(t.IsForward());
    // The mode is changed while the tween is playing, and the next tick must still not finish it.
    t.loop = engine::TweenLoop::Loop;
    world.Tick(1.0f);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(t.IsPlaying());
}

}  // namespace
