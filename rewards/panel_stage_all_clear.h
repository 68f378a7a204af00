// The pack-completed popup: the pack's plate and name, its puzzle count, and a title and text for a level, a themed pack or a hard pack.
#pragma once

#include <functional>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "kit/popup_base.h"
#include "rewards/panel_clear_base.h"

// Needs no Set: it reads the current pack when it opens.
class PanelStageAllClear : public PopupBase {
public:
    engine::Ref<engine::Sprite> mark;
    engine::Ref<engine::Label> markName;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Label> lblLevel, lblStage, lblTitle, lblDesc;
    ClearPanelServices services;
    std::string sound = "SFX_LevelUp";

    void Init(PopupType type) override;
    void Open(std::function<void()> onFinishOpening, std::function<void()> onClose) override;
    void OnClick_Close();

    // The title and text keys of a pack: a level, a themed pack, or any other (the hard packs).
    static std::pair<const char*, const char*> TextKeys(int pack);

    static PanelStageAllClear& Build(engine::SceneObject& parent, const ClearPanelServices& services);
};
