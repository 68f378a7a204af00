// The current pack's plate: its picture and its name, over the game screen and the title.
#pragma once

#include <string>

#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

class GameModeControl;

// Shows the plate of UserStorage::CurStageType, the daily pack as the first level: a level
// pack's plate on iconLevel, any other pack's on icon, the other one hidden; lblName
// carries the pack's name on the plate. The pictures and names come from the pack table its
// owner gives it; without one the plate shows nothing.
class LevelMark : public engine::Component {
public:
    engine::Ref<engine::Sprite> iconLevel, icon;
    engine::Ref<engine::Label> lblName;
    const GameModeControl* modeControl = nullptr;

    void Set();

    static LevelMark& Build(engine::SceneObject& parent, const std::string& name, float x, float y);
};
