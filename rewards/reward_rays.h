// The slowly turning glow of light rays behind a prize in the reward and celebration popups.
#pragma once

#include <string>

#include "engine/vector.h"

namespace engine {
class SceneObject;
class Sprite;
}  // namespace engine

// Rays named name under parent at `at`, size × size, turning by `turn` degrees (negative is
// clockwise) every `seconds`, for as long as they show.
engine::Sprite& AddRays(engine::SceneObject& parent, const std::string& name, engine::Vector3 at, float size, float turn,
                        float seconds);
