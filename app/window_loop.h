// The desktop front end's frame loop: SDL events in, one world frame, one picture out.
#pragma once

#include <functional>

#include "engine/render/canvas.h"
#include "engine/world.h"

union SDL_Event;

// What the window's events mean to the game. The canvas gives SDL a logical size, so SDL
// already hands mouse positions in logical pixels and finger positions as fractions of the
// logical screen, through the letterbox. The mouse is the finger on a desktop; on a touch
// screen the first finger is, and the mouse events SDL makes up from touches are dropped,
// so one touch is one finger. Escape (or the Android back key) is the back key. Leaving the
// screen (the application sent to the background, the window minimised, hidden or out of
// focus) pauses the application, and coming back resumes it.
class WindowInput {
public:
    explicit WindowInput(engine::World& world) : world_(world) {}

    // False for the window's close (or the system's quit).
    bool Handle(const SDL_Event& event);
    // True while the application is off the screen.
    bool Paused() const { return background_ || minimised_ || hidden_ || unfocused_; }

private:
    void UpdatePause();

    engine::World& world_;
    bool fingerDown_ = false;
    long long finger_ = 0;  // the touch that is the finger, while fingerDown_
    bool background_ = false, minimised_ = false, hidden_ = false, unfocused_ = false;
};

// Runs until the window is closed or quitRequested() says so. afterFrame gets each frame's
// seconds (the audio's fades follow it) and whether the application is paused.
void RunWindow(engine::World& world, engine::Canvas& canvas, const std::function<bool()>& quitRequested,
               const std::function<void(float dt, bool paused)>& afterFrame);
