// A report of what the window shows, for tests that drive the real window from outside.
#pragma once

#include <cstdio>
#include <string>

#include "app/probe.h"
#include "engine/world.h"

// Each time what the screen shows has settled into something new (unchanged for a few
// frames), writes one JSON line: the screen and top popup the probe names, the window's size
// as the game last heard it, every touch area that would take a tap, by its object's name,
// as its centre on the logical 1080 x 1920 screen, and, in a stage, the player block's
// centre and the board's cell in logical pixels, and the player block's row and column:
//   {"scene":"Game","popup":"none","window":[540,960],"targets":{"btnPause":[96,140],...},
//    "player":[400,820,150],"playerCell":[2,1]}
// A driver outside the process waits for the line it expects and taps where it says,
// mapping logical points into the window as a person's eye would.
class WindowTrace {
public:
    WindowTrace(engine::World& world, const GameProbe& probe, std::FILE* out) : world_(world), probe_(probe), out_(out) {}

    // After each frame.
    void AfterFrame();

private:
    std::string Describe() const;

    static constexpr int kSettledFrames = 6;
    engine::World& world_;
    const GameProbe& probe_;
    std::FILE* out_;
    std::string last_, written_;
    int same_ = 0;
};
