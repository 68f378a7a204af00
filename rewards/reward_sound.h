// The sounds of the offers and reward popups: one audio per world, set by whoever builds them.
#pragma once

#include <string>

namespace engine {
class Audio;
class World;
}  // namespace engine

namespace RewardSound {

// The audio the reward popups of this world play through; null (the default) is silence.
void SetAudio(engine::World& world, engine::Audio* audio);
engine::Audio* GetAudio(engine::World& world);
// Plays the effect in the world's audio, if any; a world that is null plays nothing.
void Play(engine::World* world, const std::string& name);

}  // namespace RewardSound
