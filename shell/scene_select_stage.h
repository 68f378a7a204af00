// The stage list of one pack: its plate and name, its progress, and the recycling list of stage buttons that reopens where it was left.
#pragma once

#include <vector>

#include "catalogue/mode_type.h"
#include "engine/render/canvas.h"
#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "shell/base/scene_base.h"
#include "shell/stage_scroll_view.h"

class SceneSelectStage : public SceneBase {
public:
    // Every pack's plate carries its name on a light pill, so every name is in the dark
    // brown of the level packs.
    static constexpr engine::Color LEVEL_COLOR{80, 61, 33, 255};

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

    engine::Ref<engine::Button> btnPrev;
    engine::Ref<engine::Label> lblClearStage, lblStar, lblModeName;
    engine::Ref<engine::Sprite> levelMark;
    std::vector<ScrollViewInfo> stageScrollViews;  // one per pack
    engine::Ref<StageScrollView> scrollView;

    SceneType GetSceneType() const override { return SceneType::SelectStage; }
    void Init() override;
    void Enter() override;
    void Exit() override;

    static SceneSelectStage& Build(engine::SceneObject& parent);

private:
    ScrollViewInfo& RecordOf(int pack);
    void SetScrollView();
};
