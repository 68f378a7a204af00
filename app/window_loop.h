// The desktop front end's frame loop: SDL events in, one world frame, one picture out.
#pragma once

#include "engine/render/canvas.h"
#include "engine/world.h"

// Runs until the window is closed or the application asks to quit. The mouse is the finger,
// Escape (or the Android back key) is the back key.
void RunWindow(engine::World& world, engine::Canvas& canvas, const bool& quitRequested);
