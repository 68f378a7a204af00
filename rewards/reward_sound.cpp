// The per-world audio of the reward popups.
#include "rewards/reward_sound.h"

#include "engine/audio.h"
#include "engine/world.h"

namespace {

struct AudioSlot {
    engine::Audio* audio = nullptr;
};

}  // namespace

namespace RewardSound {

void SetAudio(engine::World& world, engine::Audio* audio) { world.Slot<AudioSlot>().audio = audio; }

engine::Audio* GetAudio(engine::World& world) { return world.Slot<AudioSlot>().audio; }

void Play(engine::World* world, const std::string& name) {
    if (!world) return;
    if (engine::Audio* audio = world->Slot<AudioSlot>().audio) audio->PlayEffect(name);
}

}  // namespace RewardSound
