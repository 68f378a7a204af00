// The stage list of one pack: its plate and name, its progress, and the recycling list of stage buttons that reopens where it was left.
#pragma once

#include <vector>

#include "engine/render/canvas.h"
#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "kit/mode_type.h"
#include "kit/scene_base.h"
#include "shell/stage_scroll_view.h"

class SceneSelectStage : public SceneBase {
public:
    // The pack name's colour by pack family. Every plate carries the name on a light pill,
    // so the light colours of themed and hard packs get a dark outline to stay readable.
    engine::Color LEVEL_COLOR{80, 61, 33, 255};
    engine::Color THEME_COLOR{255, 255, 255, 255};
    engine::Color HARD_COLOR{250, 223, 155, 255};

    // Where a pack's list stood when it was left, for this run.
    struct ScrollViewInfo {
        engine::Vector3 ScrollViewPos;
        float ScrollbarValue = 0;
        int modeType = -1;
        bool IsSet = false;
        void Set(engine::Vector3 pos, float value) {
            ScrollViewPos = pos;
            ScrollbarValue = value;
            IsSet = true;
        }
    };

    engine::Ref<engine::Button> btnPrev, btnShop;
    engine::Ref<engine::Label> lblClearStage, lblStar, lblModeName;
    engine::Ref<engine::Sprite> levelMark;
    std::vector<ScrollViewInfo> stageScrollViews;  // one per pack: levels, themed and hard packs
    engine::Ref<StageScrollView> scrollView;

    SceneType GetSceneType() const override { return SceneType::SelectStage; }
    void Init() override;
    void Enter() override;
    void Exit() override;

    static SceneSelectStage& Build(engine::SceneObject& parent);

    // The record of a pack; std::out_of_range for a pack without one.
    ScrollViewInfo& RecordOf(int pack);
    // The pack name's colour: LEVEL_COLOR for a level pack, THEME_COLOR for a themed pack,
    // HARD_COLOR otherwise.
    engine::Color ModeNameColor(int pack) const;

private:
    void SetScrollView();
};
