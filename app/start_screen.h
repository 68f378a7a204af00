// The start screen shown until the game's own screens take over: logo, title and a tap prompt.
#pragma once

#include "engine/localization.h"
#include "engine/world.h"

// Builds the screen's objects in world. Tapping the prompt makes the logo bounce.
void BuildStartScreen(engine::World& world, const engine::Localization& texts);
