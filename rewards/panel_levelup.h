// The level-opened popup: the emblem and the name of the highest level the stars have just opened.
#pragma once

#include <string>
#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "kit/popup_base.h"
#include "rewards/panel_clear_base.h"

class PanelLevelup : public PopupBase {
public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Label> lblDesc;
    std::vector<engine::Ref<engine::Sprite>> levelImages;
    std::vector<std::string> levelNames{"QB_UI_0011", "QB_UI_0012", "QB_UI_0013", "QB_UI_0014", "QB_UI_0015"};
    ClearPanelServices services;
    std::string sound = "SFX_LevelUp";

    void Init(PopupType type) override;
    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    // level: the level's ModeType value, beginner 0 ... ultimate 4. Throws std::out_of_range
    // for any other, changing nothing.
    void Set(int level);
    void OnClick_Close();

    static PanelLevelup& Build(engine::SceneObject& parent, const ClearPanelServices& services);
};
