// The locked-level popup: the level's name and emblem, the stars that open it and how far the user's stars have come.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "kit/popup_base.h"

class PanelLockLevelInfo : public PopupBase {
public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Label> lblLevelName, lblCondition, lblConditionState;
    engine::Ref<engine::ProgressBar> conditionBar;
    std::vector<engine::Ref<engine::SceneObject>> levelImages;  // one per level, beginner first
    std::vector<std::string> levelNames{"QB_UI_0011", "QB_UI_0012", "QB_UI_0013", "QB_UI_0014", "QB_UI_0015"};
    // The stars a level asks for, as the lobby counts them; without it a level asks for none.
    std::function<int(int level)> neededStarCount;

    // The base Init, then btnClose closes this popup.
    void Init(PopupType type) override;
    // level: the level's ModeType value, beginner 0 ... ultimate 4. Throws std::out_of_range
    // for any other, changing nothing.
    void Set(int level);

    // The emblem picture of a level under assets/.
    static std::string LevelImagePicture(int level);
    static PanelLockLevelInfo& Build(engine::SceneObject& parent);
};
