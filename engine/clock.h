// Frame time and real time: a clock that is either the system's or a virtual one that moves only when ticked.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// The frame loop advances the clock once per frame by the frame's duration. A real clock
// also reads the system clock for the wall time and the real time since start; a virtual
// clock derives both from the durations it was given, so a test can jump a minute ahead in
// one call and get the same results on every machine.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;

    static constexpr int kTargetFrameRate = 60;
    static constexpr float kTargetFrameTime = 1.0f / kTargetFrameRate;

    static Clock Real();
    // A real clock whose wall time starts at start and runs on with real time: a device
    // whose clock was set there (a developer checking a date by hand).
    static Clock Real(WallTime start);
    // Wall time starts at start; 2024-01-01 00:00:00 UTC by default.
    static Clock Virtual(WallTime start = DefaultVirtualStart());
    static WallTime DefaultVirtualStart();

    bool IsVirtual() const { return virtual_; }

    // Starts a new frame of dt seconds (negative counts as 0).
    void Advance(float dt);

    float DeltaTime() const { return deltaTime_; }                  // this frame, scaled
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }  // this frame, real seconds
    double Time() const { return time_; }                           // scaled seconds since start
    double UnscaledTime() const { return unscaledTime_; }           // real seconds of all frames
    // Real seconds since the clock was made; on a real clock this moves between frames too.
    double RealtimeSinceStartup() const;
    std::int64_t FrameCount() const { return frameCount_; }

    // Scales frame time (game time, timed steps in seconds, tweens); 1 by default.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // The current date and time: the system clock, or the virtual start plus real time.
    WallTime WallNow() const;
    // The millisecond part (0 ... 999) of WallNow.
    int Millisecond() const;

private:
    Clock() = default;

    bool virtual_ = true;
    WallTime virtualStart_{};
    bool wallStartSet_ = false;  // a real clock with its own wall start
    std::chrono::steady_clock::time_point realStart_{};
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
};

}  // namespace engine
