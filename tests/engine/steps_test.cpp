// Timed steps in virtual time: seconds, frames, end of frame, conditions, nesting, stopping by handle and with the owner.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>

#include "world_test_support.h"

namespace {

using engine::Routine;
using engine::StepLife;
using engine::WaitForEndOfFrame;
using engine::WaitForFrames;
using engine::WaitForSeconds;
using engine::WaitUntil;
using Journal = std::vector<std::string>;

// Drives a world's scheduler with hand-fed ticks of virtual time and checks what the steps have
// left behind. The routines are coroutines that append to the journal or change a variable held by
// reference, so each test starts some through steps(), ticks by chosen amounts and compares.
// Virtual time stands still between ticks, which separates what a step does at its start from what
// it does in a later frame. The clock test at the end stands apart: it needs no world and lets
// real time pass.
class StepsTest : public enginetest::WorldTest {
protected:
    engine::Scheduler& steps() { return world.Steps(); }
};

// The coroutine keeps a reference to the journal across its wait, so the journal must outlive the
// step; the seconds are passed by value.
Routine Seconds(Journal& j, float s) {
    j.push_back("start");
    co_await WaitForSeconds{s};
    j.push_back("after");
}

TEST_F(StepsTest, RunsAtOnceUpToItsFirstWaitThenWaitsVirtualSeconds) {
    auto handle = steps().Start(Seconds(journal, 1.0f));
    // No tick has run yet: Start itself carries the body to its first co_await.
    EXPECT_EQ(journal, Journal{"start"});
    world.Tick(0.5f);
    world.Tick(0.49f);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(handle.IsRunning());
    // 0.5 + 0.49 = 0.99 leaves the wait just short; this last 0.01 completes the second.
    world.Tick(0.01f);
    EXPECT_EQ(journal, (Journal{"start", "after"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(steps().RunningCount(), 0u);
}

TEST_F(StepsTest, ALongJumpEndsAWaitInOneFrame) {
    steps().Start(Seconds(journal, 60.0f));
    world.Tick(61.0f);
    EXPECT_EQ(journal.back(), "after");
}

// A run is whole frames of the target time; one that an int cannot count is refused before
// any frame, not cut to some other length.
TEST_F(StepsTest, RunTicksWholeFramesAndRefusesARunTooLongToCount) {
    const std::int64_t start = world.GetClock().FrameCount();
    world.Run(0.5f);
    // Half a second makes 30 frames, so the target is 60 frames a second.
    EXPECT_EQ(world.GetClock().FrameCount() - start, 30);
    world.Run(0.0f);
    world.Run(-3.0f);
    // The zero and the negative run add two frames between them: 30 + 2 = 32.
    EXPECT_EQ(world.GetClock().FrameCount() - start, 32);
    // At 60 frames a second 4e7 seconds are 2.4e9 frames, more than a 32-bit int holds (about
    // 2.147e9). NaN is listed on its own account because every ordered comparison with it is
    // false, so a simple upper bound would let it through.
    for (const float seconds : {4e7f, 1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(world.Run(seconds), std::out_of_range) << seconds;
    EXPECT_EQ(world.GetClock().FrameCount() - start, 32);
}

TEST_F(StepsTest, FramesCountTimedStepPhases) {
    int frames = 0;
    // The counter comes in as a parameter, not a capture: a lambda coroutine's captures live in
    // the lambda object, while its parameters are kept in the coroutine frame.
    auto count = [](int& n) -> Routine {
        for (;;) {
            co_await WaitForFrames{1};
            ++n;
        }
    };
    steps().Start(count(frames));
    world.Tick();
    world.Tick();
    world.Tick();
    EXPECT_EQ(frames, 3);
    bool done = false;
    // The count starts here, not at the three frames already run: the first tick below leaves one
    // to go, the second runs the action.
    steps().AfterFrames(2, [&] { done = true; });
    world.Tick();
    EXPECT_FALSE(done);
    world.Tick();
    EXPECT_TRUE(done);
}

TEST_F(StepsTest, EndOfFrameComesAfterTweensAndRendering) {
    world.SetRenderHook([&](engine::World&) { journal.push_back("render"); });
    steps().AtEndOfFrame([&] { journal.push_back("end of frame"); });
    steps().After(0.0f, [&] { journal.push_back("timed"); });
    world.Tick();
    // The end-of-frame step was asked for before the timed one and still comes last: the phase of
    // the frame decides, not the order of the calls.
    EXPECT_EQ(journal, (Journal{"timed", "render", "end of frame"}));
}

TEST_F(StepsTest, ConditionIsCheckedEachFrameAndAlreadyTrueGoesOnAtOnce) {
    bool ready = false;
    bool done = false;
    steps().When([&] { return ready; }, [&] { done = true; });
    world.Tick();
    EXPECT_FALSE(done);
    ready = true;
    world.Tick();
    EXPECT_TRUE(done);
    bool immediate = false;
    steps().When([] { return true; }, [&] { immediate = true; });
    // Checked without a tick, since a condition that already holds runs its action inside the When
    // call.
    EXPECT_TRUE(immediate);
}

Routine Inner(Journal& j) {
    j.push_back("inner start");
    co_await WaitForSeconds{0.5f};
    j.push_back("inner end");
}

Routine Outer(Journal& j) {
    j.push_back("outer start");
    co_await Inner(j);
    j.push_back("outer after inner");
    co_await WaitForEndOfFrame{};
    j.push_back("outer end");
}

TEST_F(StepsTest, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    steps().Start(Outer(journal));
    EXPECT_EQ(journal, (Journal{"outer start", "inner start"}));
    // One tick carries both routines to their ends: the half second is over, Inner returns, Outer
    // goes on in the same frame, and its end-of-frame wait is met later in that frame.
    world.Tick(0.5f);
    EXPECT_EQ(journal, (Journal{"outer start", "inner start", "inner end", "outer after inner", "outer end"}));
}

TEST_F(StepsTest, StopByHandleEndsTheStepWhereItWaits) {
    auto handle = steps().Start(Seconds(journal, 1.0f));
    // Copies refer to the same step, so stopping through one shows in the other.
    engine::StepHandle copy = handle;
    copy.Stop();
    EXPECT_FALSE(handle.IsRunning());
    // Two seconds are past the one-second wait, so a step still alive would have written "after".
    world.Tick(2.0f);
    EXPECT_EQ(journal, Journal{"start"});
    handle.Stop();  // a second stop does nothing
    EXPECT_FALSE(engine::StepHandle{}.IsRunning());
}

TEST_F(StepsTest, StepsStopWithTheirOwner) {
    engine::SceneObject* owner = world.CreateObject("owner");
    bool destroyedStep = false, disabledStep = false, keptStep = false;
    steps().After(1.0f, [&] { destroyedStep = true; }, owner);

    engine::SceneObject* other = world.CreateObject("other");
    engine::SceneObject* child = other->CreateChild("child");
    // The owner is the child, while only its parent is deactivated below.
    steps().After(1.0f, [&] { disabledStep = true; }, child, StepLife::UntilDisabled);
    steps().After(1.0f, [&] { keptStep = true; }, other);

    owner->Destroy();
    other->SetActive(false);
    // A full second makes all three waits due, so a step that does not run was stopped, not merely
    // early.
    world.Tick(1.0f);
    EXPECT_FALSE(destroyedStep);
    EXPECT_FALSE(disabledStep) << "the parent's deactivation disables the owner";
    EXPECT_TRUE(keptStep) << "an UntilDestroyed step survives deactivation";
    // The child is still inactive through its parent, so a new step bound to its being enabled is
    // not running when Start returns.
    EXPECT_FALSE(steps().Start(Seconds(journal, 1), child, StepLife::UntilDisabled).IsRunning());
}

TEST_F(StepsTest, AThrowingStepIsLoggedAndEnded) {
    // The wait before the throw makes the exception arise inside Tick rather than inside Start.
    auto failing = []() -> Routine {
        co_await WaitForFrames{1};
        throw std::runtime_error("bad step");
    };
    auto handle = steps().Start(failing());
    world.Tick();
    EXPECT_FALSE(handle.IsRunning());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Timed step failed: bad step");
}

TEST_F(StepsTest, TimeScaleSlowsSecondsButNotRealSeconds) {
    // At half scale a tick of 1 second advances scaled time by 0.5, so the scaled wait needs two
    // ticks and the real one a single tick.
    world.GetClock().SetTimeScale(0.5f);
    bool scaled = false, real = false;
    steps().After(1.0f, [&] { scaled = true; });
    auto realWait = [](bool& flag) -> Routine {
        co_await engine::WaitForRealSeconds{1.0f};
        flag = true;
    };
    steps().Start(realWait(real));
    world.Tick(1.0f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    world.Tick(1.0f);
    EXPECT_TRUE(scaled);
}

TEST_F(StepsTest, AHandleOutlivingItsWorldIsHarmless) {
    // Declared outside the block so that it outlives the world, whose step is still waiting when
    // the world is destroyed.
    engine::StepHandle handle;
    {
        engine::World other;
        handle = other.Steps().After(1.0f, [] {});
        EXPECT_TRUE(handle.IsRunning());
    }
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop();
}

}  // namespace

namespace {

// A real clock set to a date runs on from there with real time, not with the system's date.
TEST(ClockTest, ARealClockSetToADateRunsOnFromIt) {
    using namespace std::chrono;
    const engine::Clock::WallTime start = sys_days{year{2031} / March / 5} + hours(9);
    const engine::Clock clock = engine::Clock::Real(start);
    const auto first = clock.WallNow();
    EXPECT_GE(first, start);
    EXPECT_LT(first - start, seconds(1));
    std::this_thread::sleep_for(milliseconds(20));
    // The bound lies below the 20 ms slept to leave room for differences between the clocks.
    EXPECT_GE(clock.WallNow() - first, milliseconds(15));
    EXPECT_FALSE(clock.IsVirtual());
}

}  // namespace
