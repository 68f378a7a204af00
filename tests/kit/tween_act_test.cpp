// TweenAct's group of tweens and CoroutineUtil's shared waits, over a fresh world with a virtual clock.
#include "kit/tween_act.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "kit/coroutine_util.h"

namespace {

using engine::PositionTween;
using engine::SceneObject;

class TweenActTest : public ::testing::Test {
protected:
    engine::World world;

    // What counts for the group's length is delay plus duration, so the tests can build equal
    // lengths in different ways.
    static PositionTween& Tween(SceneObject& o, float duration, float delay) {
        auto& t = o.AddComponent<PositionTween>();
        t.to = {1, 0, 0};
        t.duration = duration;
        t.delay = delay;
        return t;
    }
};

// The hidden child's tween of 5 seconds would be the longest by far if inactive objects were
// collected. Of the two that take 0.4 in all, the first one found is hooked. The objects are
// complete before the world adopts the tree.
TEST_F(TweenActTest, CollectsTheTweensOfActiveObjectsAndHooksTheLongest) {
    auto tree = SceneObject::Make("popup");
    PositionTween& own = Tween(*tree, 0.3f, 0.0f);
    SceneObject* child = tree->CreateChild("child");
    PositionTween& longest = Tween(*child, 0.2f, 0.2f);  // 0.4 in all
    Tween(*child, 0.4f, 0.0f);                            // as long, but later
    SceneObject* hidden = tree->CreateChild("hidden");
    hidden->SetActive(false);
    Tween(*hidden, 5.0f, 0.0f);
    auto& act = tree->AddComponent<TweenAct>();
    world.Adopt(std::move(tree));

    ASSERT_EQ(act.tweeners.size(), 3u);
    EXPECT_EQ(act.tweeners.front().Get(), &own);
    EXPECT_EQ(act.Longest(), &longest);

    int ended = 0;
    act.Play([&] { ++ended; });
    // 0.39 lies just short of the longest tween and 0.41 just past it, so the callback is tied to
    // that tween and not to the shorter one ending at 0.3.
    world.Tick(0.39f);
    EXPECT_EQ(ended, 0);
    world.Tick(0.02f);
    EXPECT_EQ(ended, 1);

    // Playing again starts every tween from its beginning.
    act.Play([&] { ended += 10; });
    EXPECT_FLOAT_EQ(own.Object().LocalPosition().x, 0.0f);
    world.Tick(0.5f);
    EXPECT_EQ(ended, 11);
}

// With every length at zero no tween is longer than another, yet one must still be chosen, or the
// callback would not run at all.
TEST_F(TweenActTest, WithoutAnyDurationTheFirstTweenEndsTheGroup) {
    auto tree = SceneObject::Make("instant");
    PositionTween& first = Tween(*tree, 0.0f, 0.0f);
    Tween(*tree, 0.0f, 0.0f);
    auto& act = tree->AddComponent<TweenAct>();
    world.Adopt(std::move(tree));
    EXPECT_EQ(act.Longest(), &first);
    bool ended = false;
    act.Play([&] { ended = true; });
    world.Tick();
    EXPECT_TRUE(ended);
}

// An empty group does not report an immediate end. Code that waits for the callback to go on will
// wait forever if no tween was collected.
TEST_F(TweenActTest, NoTweensMeansNothingToEnd) {
    auto& act = world.CreateObject("empty")->AddComponent<TweenAct>();
    EXPECT_EQ(act.Longest(), nullptr);
    act.Play([] { FAIL() << "nothing plays"; });
    world.Tick();
}

// The coroutine keeps references, not copies, so the vector and the clock have to outlive it.
engine::Routine SharedWaits(std::vector<double>& at, const engine::Clock& clock) {
    co_await Marlo::CoroutineUtil::waitForMilliseconds100;
    at.push_back(clock.Time());
    co_await Marlo::CoroutineUtil::waitForMilliseconds500;
    at.push_back(clock.Time());
    co_await Marlo::CoroutineUtil::waitForEndOfFrame;
    at.push_back(clock.Time());
}

// Two routines wait on the same objects at once, so a wait must keep no progress of its own. The
// ticks bring the clock to 0.1, 0.35 and 0.6: the 100 ms wait ends at the first, the 500 ms wait
// at the third, and the end-of-frame wait within that same tick.
TEST_F(TweenActTest, SharedWaitObjectsServeEveryStep) {
    std::vector<double> first, second;
    world.Steps().Start(SharedWaits(first, world.GetClock()));
    world.Steps().Start(SharedWaits(second, world.GetClock()));
    world.Tick(0.1f);
    world.Tick(0.25f);
    world.Tick(0.25f);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(first, second);
    EXPECT_NEAR(first[0], 0.1, 1e-6);
    EXPECT_NEAR(first[1], 0.6, 1e-6);
    EXPECT_NEAR(first[2], 0.6, 1e-6) << "the end of the same frame";
}

}  // namespace
