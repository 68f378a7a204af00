// One stage of the stage list: its number, stars, perfect and reward marks, lock, and the pulse of the next stage to play.
#pragma once

#include <vector>

#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"

class StageButton : public engine::Component {
public:
    engine::Ref<engine::Label> lblStage;
    engine::Ref<engine::Button> btnSelect;
    engine::Ref<engine::SceneObject> lockObj, perfectMark, clearObj, rewardMark, starSlots;
    std::vector<engine::Ref<engine::SceneObject>> stars;
    int id = -1;
    bool isClear = false;
    bool isLock = false;

    // Shows stage id of the current pack (GlobalData's). The object is renamed
    // "btnStage_N" after the stage's number, so a script can find it.
    void Set(int stageID);
    // Neither locked nor cleared: the stage to play next.
    bool IsRecentStage() const { return !isLock && !isClear; }

    static StageButton& Build(engine::SceneObject& parent, float size);
};
