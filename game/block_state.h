// One look of a block (at rest, moving, released): the animations under it, played together.
#pragma once

#include <vector>

#include "engine/scene_object.h"
#include "engine/tween.h"

// Sits on a child object of a block; the block's BlockMovement shows one look at a time.
class BlockState : public engine::Component {
public:
    std::vector<engine::Tween*> animList;

    // Plays every animation of the look from its beginning.
    void Play();

protected:
    void OnCreated() override;
};
