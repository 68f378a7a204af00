// The desktop front end's frame loop: SDL events in, one world frame, one picture out.
#pragma once

#include <functional>

#include "engine/render/canvas.h"
#include "engine/world.h"

// Runs until the window is closed or quitRequested() says so. The mouse is the finger,
// Escape (or the Android back key) is the back key. afterFrame gets each frame's seconds
// (the audio's fades follow it).
void RunWindow(engine::World& world, engine::Canvas& canvas, const std::function<bool()>& quitRequested,
               const std::function<void(float)>& afterFrame);
