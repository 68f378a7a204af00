// Timed steps: C++20 coroutines that wait for seconds, frames, the end of the frame or a condition, run by the frame loop.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene_object.h"

namespace engine {

class Scheduler;

// What a step can wait for. They are plain values, so one shared object can serve every
// step (co_await a const one as often as you like).
struct WaitForSeconds {
    float seconds = 0.0f;  // scaled game time
};
struct WaitForRealSeconds {
    float seconds = 0.0f;  // unscaled time
};
struct WaitForFrames {
    int frames = 1;  // 1: the next frame's timed-step phase
};
struct WaitForEndOfFrame {};
// Resumes at the first check where the condition holds; when it already holds at the
// co_await the step goes on at once.
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// A timed step: a coroutine returning Routine. It does nothing until a Scheduler starts it;
// then it runs at once up to its first wait. A routine may co_await another routine, which
// then runs (inside the same step) until it ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool Valid() const { return bool(handle_); }

    struct ChildAwaiter;

private:
    friend class Scheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

namespace detail {
enum class WaitKind { None, Seconds, RealSeconds, Frames, EndOfFrame, Condition, Child };
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;           // Seconds, RealSeconds
    std::int64_t frame = 0;       // Frames: the frame count to reach
    std::uint64_t endPass = 0;    // EndOfFrame: the end-of-frame pass to resume in
    std::function<bool()> condition;
    bool whileCondition = false;  // WaitWhile
};
}  // namespace detail

struct Routine::promise_type {
    Scheduler* scheduler = nullptr;
    detail::WaitState wait;
    std::coroutine_handle<> continuation;  // the routine awaiting this one
    Handle child;                          // the routine this one awaits (owned)
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
        promise_type* self;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept { self->wait = {}; }
    };
    WaitAwaiter await_transform(const WaitForSeconds& w);
    WaitAwaiter await_transform(const WaitForRealSeconds& w);
    WaitAwaiter await_transform(const WaitForFrames& w);
    WaitAwaiter await_transform(const WaitForEndOfFrame& w);
    WaitAwaiter await_transform(const WaitUntil& w);
    WaitAwaiter await_transform(const WaitWhile& w);
    ChildAwaiter await_transform(Routine&& child);
};

struct Routine::ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();
    ~ChildAwaiter();
};

// How a step's life is tied to its owner object.
enum class StepLife {
    UntilDestroyed,  // stops when the owner is destroyed
    UntilDisabled,   // stops also when the owner stops being active in the hierarchy
};

// Names one started step, to ask about it or stop it. Copies name the same step; an empty
// handle names none.
class StepHandle {
public:
    StepHandle() = default;
    bool IsRunning() const;
    // Stops the step where it waits (its locals are destroyed; nothing after the wait runs).
    // Stopping a finished or stopped step does nothing.
    void Stop();

private:
    friend class Scheduler;
    StepHandle(std::weak_ptr<Scheduler*> scheduler, std::uint64_t id) : scheduler_(std::move(scheduler)), id_(id) {}
    std::weak_ptr<Scheduler*> scheduler_;
    std::uint64_t id_ = 0;
};

// Runs the world's timed steps. The frame loop calls RunTimedSteps after the per-frame
// callbacks and RunEndOfFrame after rendering; nothing here reads the system clock.
// A step that throws is ended and its error goes to the engine's log; the frame goes on.
class Scheduler {
public:
    explicit Scheduler(const class Clock& clock);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Starts routine now (it runs up to its first wait). With an owner the step stops with
    // it; a step with StepLife::UntilDisabled on an owner that is not active in the
    // hierarchy does not start.
    StepHandle Start(Routine routine, SceneObject* owner = nullptr, StepLife life = StepLife::UntilDestroyed);

    // Plain continuations, for the many steps that are one wait and one call.
    StepHandle After(float seconds, std::function<void()> then, SceneObject* owner = nullptr,
                     StepLife life = StepLife::UntilDestroyed);
    StepHandle AfterFrames(int frames, std::function<void()> then, SceneObject* owner = nullptr,
                           StepLife life = StepLife::UntilDestroyed);
    StepHandle AtEndOfFrame(std::function<void()> then, SceneObject* owner = nullptr,
                            StepLife life = StepLife::UntilDestroyed);
    StepHandle When(std::function<bool()> condition, std::function<void()> then, SceneObject* owner = nullptr,
                    StepLife life = StepLife::UntilDestroyed);

    void StopAll(SceneObject& owner);
    std::size_t RunningCount() const;

    // Called by the world.
    void RunTimedSteps();
    void RunEndOfFrame();
    void OwnerDisabled(SceneObject& owner);
    void OwnerDestroyed(SceneObject& owner);

    const Clock& GetClock() const { return clock_; }
    std::uint64_t EndOfFramePass() const { return endPass_; }

private:
    friend class StepHandle;
    struct Entry;

    void Resume(Entry& entry);
    void Sweep();
    bool IsRunning(std::uint64_t id) const;
    void Stop(std::uint64_t id);

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t endPass_ = 1;
    int running_ = 0;  // depth of resumes in progress: no sweeping inside one
    std::shared_ptr<Scheduler*> self_;
};

}  // namespace engine
