// The title's pack plate as a button that leads to the pack list.
#pragma once

#include <string>

#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "game/level_mark.h"

// The plate as a button: Init binds btnPlay to the pack list; Set shows the current plate.
class TitlePlayButton : public engine::Component {
public:
    engine::Ref<LevelMark> levelMark;
    engine::Ref<engine::Button> btnPlay;

    void Init();
    void Set();

    static TitlePlayButton& Build(engine::SceneObject& parent, const std::string& name, float x, float y);
};
