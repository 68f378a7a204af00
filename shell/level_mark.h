// The current pack's plate (LevelMark) and the title's plate button that leads to the pack list (TitlePlayButton).
#pragma once

#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

// Shows the plate of UserStorage::CurStageType, the daily pack as the first level: a level
// pack's plate on iconLevel, any other pack's on icon, the other one hidden; lblName
// carries the pack's name on the plate.
class LevelMark : public engine::Component {
public:
    engine::Ref<engine::Sprite> iconLevel, icon;
    engine::Ref<engine::Label> lblName;

    void Set();

    static LevelMark& Build(engine::SceneObject& parent, const std::string& name, float x, float y);
};

// The plate as a button: Init binds btnPlay to the pack list; Set shows the current plate.
class TitlePlayButton : public engine::Component {
public:
    engine::Ref<LevelMark> levelMark;
    engine::Ref<engine::Button> btnPlay;

    void Init();
    void Set();

    static TitlePlayButton& Build(engine::SceneObject& parent, const std::string& name, float x, float y);
};
