// The frame clock, real or virtual.
#include "engine/clock.h"

namespace engine {

Clock Clock::Real() {
    Clock c;
    c.virtual_ = false;
    c.realStart_ = std::chrono::steady_clock::now();
    return c;
}

// Real() records the steady start, so the wall time reads start at that moment and grows by the
// steady time elapsed since.
Clock Clock::Real(WallTime start) {
    Clock c = Real();
    c.virtualStart_ = start;
    c.wallStartSet_ = true;
    return c;
}

Clock Clock::Virtual(WallTime start) {
    Clock c;
    c.virtual_ = true;
    c.virtualStart_ = start;
    return c;
}

Clock::WallTime Clock::DefaultVirtualStart() {
    using namespace std::chrono;
    return sys_days{year{2024} / January / 1};
}

void Clock::Advance(float dt) {
    if (!(dt > 0.0f)) dt = 0.0f;  // also NaN
    unscaledDeltaTime_ = dt;
    // Only deltaTime_ and time_ feel the scale: at scale 0 they stand still while the unscaled
    // time and the frame count go on.
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += dt;
    ++frameCount_;
}

double Clock::RealtimeSinceStartup() const {
    if (virtual_) return unscaledTime_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart_).count();
}

Clock::WallTime Clock::WallNow() const {
    if (!virtual_ && !wallStartSet_) return std::chrono::system_clock::now();
    // The steady clock measures the elapsed time, so adjusting the system clock does not shift a
    // wall time that was set by hand.
    if (!virtual_)
        return virtualStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::steady_clock::now() - realStart_);
    // Unscaled time is used so that slowing or freezing the game leaves the date running.
    return virtualStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(unscaledTime_));
}

int Clock::Millisecond() const {
    using namespace std::chrono;
    // Time zones are whole minutes away from UTC, so the local clock's milliseconds are these.
    const auto ms = duration_cast<milliseconds>(WallNow().time_since_epoch()).count();
    // The remainder of a negative count is negative in C++, so a time before 1970 needs the second
    // step: -1 gives -1 + 1000 = 999.
    return static_cast<int>(((ms % 1000) + 1000) % 1000);
}

}  // namespace engine
