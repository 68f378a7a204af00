// The timed-step runner: which waits are over, resuming steps, stopping them by handle or with their owner.
#include "engine/scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/clock.h"
#include "engine/guard.h"

namespace engine {

// Keeps each started coroutine in an entry and resumes it when its wait is over. A co_await inside
// a routine goes through await_transform, which writes a WaitState into the promise; RunTimedSteps
// and RunEndOfFrame read that state from the innermost awaited routine and call Resume. Stopping
// only sets a flag, and Sweep destroys flagged or finished entries once running_ is back to 0, so
// no entry is destroyed while a resume or a walk over entries_ is in progress. A routine must get
// its scheduler pointer from Start or from its parent before its first wait.
struct Scheduler::Entry {
    std::uint64_t id = 0;
    Routine::Handle root;
    SceneObject* owner = nullptr;
    Ref<SceneObject> ownerRef;
    StepLife life = StepLife::UntilDestroyed;
    bool stopped = false;

    ~Entry() {
        if (root) root.destroy();  // destroys the awaited children with it
    }
    // Follows the child links to the routine that is really suspended on a wait; its parents only
    // wait for it. root must not be null, so callers test Finished first.
    Routine::Handle Leaf() const {
        Routine::Handle h = root;
        while (h.promise().child) h = h.promise().child;
        return h;
    }
    bool Finished() const { return stopped || !root || root.done(); }
};

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Hands control straight to the awaiting parent, so a child's end and the parent's next stretch
// happen in one resume. A root has no continuation, and the no-op handle returns control to
// Resume.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto next = h.promise().continuation) return next;
    return std::noop_coroutine();
}

namespace {

const Clock& ClockOf(const Routine::promise_type& p) {
    if (!p.scheduler) throw std::logic_error("a routine waits outside a scheduler; start it with Scheduler::Start");
    return p.scheduler->GetClock();
}

}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const WaitForSeconds& w) {
    wait = {};
    wait.kind = detail::WaitKind::Seconds;
    // The deadline is fixed here: at time 10.0 a wait of 2.5 gives 12.5, and the first
    // RunTimedSteps at or past 12.5 resumes. Zero seconds still suspends until a RunTimedSteps
    // check.
    wait.until = ClockOf(*this).Time() + w.seconds;
    return {this, false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const WaitForRealSeconds& w) {
    wait = {};
    wait.kind = detail::WaitKind::RealSeconds;
    wait.until = ClockOf(*this).UnscaledTime() + w.seconds;
    return {this, false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const WaitForFrames& w) {
    wait = {};
    if (w.frames <= 0) return {this, true};
    wait.kind = detail::WaitKind::Frames;
    wait.frame = ClockOf(*this).FrameCount() + w.frames;
    return {this, false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const WaitForEndOfFrame&) {
    // Called only for its check: it throws when there is no scheduler, before the pointer is used
    // below.
    ClockOf(*this);
    wait = {};
    wait.kind = detail::WaitKind::EndOfFrame;
    wait.endPass = scheduler->EndOfFramePass();
    return {this, false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const WaitUntil& w) {
    ClockOf(*this);
    wait = {};
    // An empty condition counts as met. This first call runs inside the routine, so an exception
    // from it surfaces at the co_await, not in RunTimedSteps.
    if (!w.condition || w.condition()) return {this, true};
    wait.kind = detail::WaitKind::Condition;
    wait.condition = w.condition;
    return {this, false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const WaitWhile& w) {
    ClockOf(*this);
    wait = {};
    if (!w.condition || !w.condition()) return {this, true};
    wait.kind = detail::WaitKind::Condition;
    wait.condition = w.condition;
    // RunTimedSteps tests condition() != whileCondition: with true here, a condition returning
    // true keeps waiting and false makes the step ready.
    wait.whileCondition = true;
    return {this, false};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) { return ChildAwaiter{child.Release()}; }

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) {
    auto& p = parent.promise();
    // Must come before the links are set: if it throws, the awaiter destroys the child, and
    // p.child would be left dangling.
    ClockOf(p);
    p.wait = {};
    p.wait.kind = detail::WaitKind::Child;
    p.child = child;
    child.promise().scheduler = p.scheduler;
    child.promise().continuation = parent;
    return child;  // runs the child now, up to its first wait
}

void Routine::ChildAwaiter::await_resume() {
    if (!child) return;
    auto& c = child.promise();
    if (auto parent = Handle::from_address(c.continuation.address())) {
        // Unlink before the child is destroyed, or Leaf would follow a handle to a dead frame.
        parent.promise().child = {};
        parent.promise().wait = {};
    }
    // The error lives in the child's promise, so it is copied out before destroy; rethrowing it
    // here lets the parent catch it at its co_await.
    std::exception_ptr error = c.error;
    child.destroy();
    child = {};
    if (error) std::rethrow_exception(error);
}

// Still holds a child only when the co_await did not complete, as when a stopped step's frame is
// destroyed; each level then takes down the one below.
Routine::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

bool StepHandle::IsRunning() const {
    // The lock fails once the scheduler is gone, and *s is null while its destructor runs, so a
    // handle may outlive the scheduler.
    auto s = scheduler_.lock();
    return s && *s && (*s)->IsRunning(id_);
}

void StepHandle::Stop() {
    if (auto s = scheduler_.lock(); s && *s) (*s)->Stop(id_);
}

Scheduler::Scheduler(const Clock& clock) : clock_(clock), self_(std::make_shared<Scheduler*>(this)) {}

Scheduler::~Scheduler() {
    *self_ = nullptr;
    ++running_;  // destructors of the steps' locals must not sweep under us
    entries_.clear();
}

StepHandle Scheduler::Start(Routine routine, SceneObject* owner, StepLife life) {
    if (!routine.Valid()) return {};
    // A refused routine is destroyed with the parameter, without having run, and the caller gets
    // an empty handle.
    if (owner && (owner->IsDestroyed() || (life == StepLife::UntilDisabled && !owner->ActiveInHierarchy()))) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->root = routine.Release();
    entry->root.promise().scheduler = this;
    entry->owner = owner;
    entry->ownerRef = owner;
    entry->life = life;
    // The entry is on the heap, so this pointer survives entries_ growing when the step starts
    // others during Resume.
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    const StepHandle handle(self_, raw->id);
    Resume(*raw);
    if (running_ == 0) Sweep();
    return handle;
}

namespace {

// The parameters are taken by value because they must live in the coroutine frame until the wait
// is over. Stopping the step destroys then without calling it.
Routine CallAfter(WaitForSeconds wait, std::function<void()> then) {
    co_await wait;
    then();
}
Routine CallAfterFrames(WaitForFrames wait, std::function<void()> then) {
    co_await wait;
    then();
}
Routine CallAtEndOfFrame(std::function<void()> then) {
    co_await WaitForEndOfFrame{};
    then();
}
Routine CallWhen(WaitUntil wait, std::function<void()> then) {
    co_await wait;
    then();
}

}  // namespace

StepHandle Scheduler::After(float seconds, std::function<void()> then, SceneObject* owner, StepLife life) {
    return Start(CallAfter({seconds}, std::move(then)), owner, life);
}

StepHandle Scheduler::AfterFrames(int frames, std::function<void()> then, SceneObject* owner, StepLife life) {
    return Start(CallAfterFrames({frames}, std::move(then)), owner, life);
}

StepHandle Scheduler::AtEndOfFrame(std::function<void()> then, SceneObject* owner, StepLife life) {
    return Start(CallAtEndOfFrame(std::move(then)), owner, life);
}

// If condition already holds, then runs inside this call, before the handle is returned.
StepHandle Scheduler::When(std::function<bool()> condition, std::function<void()> then, SceneObject* owner, StepLife life) {
    return Start(CallWhen({std::move(condition)}, std::move(then)), owner, life);
}

void Scheduler::Resume(Entry& entry) {
    if (entry.Finished()) return;
    // Holds off sweeping, so a step that stops itself keeps its frame and runs on to its next
    // wait.
    ++running_;
    entry.Leaf().resume();
    --running_;
    // Only an error that left the root is reported here; a child's goes to its parent first. It is
    // rethrown so that the report runs inside a catch block.
    if (entry.root.done()) {
        entry.stopped = true;
        if (auto error = entry.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                detail::ReportCallbackError("Timed step");
            }
        }
    }
}

void Scheduler::RunTimedSteps() {
    ++running_;  // conditions and resumed steps may stop steps: sweep only after the walk
    // Steps started during the walk are appended past n and are first checked in the next call.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->Finished()) continue;
        if (e->owner && !e->ownerRef) {
            e->stopped = true;
            continue;
        }
        const detail::WaitState& w = e->Leaf().promise().wait;
        bool ready = false;
        switch (w.kind) {
            case detail::WaitKind::Seconds: ready = clock_.Time() >= w.until; break;
            case detail::WaitKind::RealSeconds: ready = clock_.UnscaledTime() >= w.until; break;
            case detail::WaitKind::Frames: ready = clock_.FrameCount() >= w.frame; break;
            case detail::WaitKind::Condition:
                try {
                    ready = w.condition() != w.whileCondition;
                } catch (...) {
                    detail::ReportCallbackError("The condition of a timed step");
                    e->stopped = true;
                }
                break;
            // EndOfFrame is left to RunEndOfFrame.
            default: break;
        }
        if (ready && !e->stopped) Resume(*e);
    }
    if (--running_ == 0) Sweep();
}

void Scheduler::RunEndOfFrame() {
    // The number moves on before any step runs: in pass 5, a step that waits for the end of frame
    // again records 6 and so resumes in the next pass, not this one.
    const std::uint64_t pass = endPass_++;
    ++running_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->Finished()) continue;
        const detail::WaitState& w = e->Leaf().promise().wait;
        if (w.kind == detail::WaitKind::EndOfFrame && w.endPass == pass) Resume(*e);
    }
    if (--running_ == 0) Sweep();
}

// Call only with running_ at 0. Dead entries are moved out and the null slots erased before any
// destructor runs, because those destructors may call Start or Stop, which change or walk
// entries_. With running_ raised, a nested Stop only marks; the entry goes at a later sweep.
void Scheduler::Sweep() {
    std::vector<std::unique_ptr<Entry>> dead;
    for (auto& e : entries_)
        if (e->Finished()) dead.push_back(std::move(e));
    if (dead.empty()) return;
    std::erase_if(entries_, [](const auto& e) { return !e; });
    ++running_;
    dead.clear();  // the steps' locals go now; they may stop or start other steps
    --running_;
}

bool Scheduler::IsRunning(std::uint64_t id) const {
    for (const auto& e : entries_)
        if (e->id == id) return !e->Finished();
    return false;
}

void Scheduler::Stop(std::uint64_t id) {
    for (auto& e : entries_)
        if (e->id == id) {
            e->stopped = true;
            break;
        }
    if (running_ == 0) Sweep();
}

void Scheduler::StopAll(SceneObject& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner) e->stopped = true;
    if (running_ == 0) Sweep();
}

// Steps with UntilDestroyed are passed over and go on while their owner is disabled.
void Scheduler::OwnerDisabled(SceneObject& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner && e->life == StepLife::UntilDisabled) e->stopped = true;
    if (running_ == 0) Sweep();
}

void Scheduler::OwnerDestroyed(SceneObject& owner) { StopAll(owner); }

std::size_t Scheduler::RunningCount() const {
    // Stopped entries stay in the list until a sweep, so its size would count too many.
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->Finished(); }));
}

}  // namespace engine
