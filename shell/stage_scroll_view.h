// The stage list's recycling view: rows of five stage buttons of the current pack.
#pragma once

#include <vector>

#include "kit/scroll_view_base.h"
#include "shell/stage_button.h"

class StageScrollViewItem : public ScrollViewItemBase {
public:
    // The stage ids of one row, first and last; its dataID is startIndex.
    struct Data : DataBase {
        int startIndex = 0;
        int endIndex = 0;
    };

    Data realData;
    std::vector<engine::Ref<StageButton>> stageButtons;
    // The buttons' holder, which the scale effect scales; the row itself keeps its full
    // size, so the list's bounds stay whole rows.
    engine::Ref<engine::SceneObject> visual;

    void SetData(std::shared_ptr<const DataBase> entry) override;
    engine::SceneObject& GetScaleTarget() override { return visual ? *visual : Object(); }
};

class StageScrollView : public ScrollViewBase {
public:
    static constexpr int STAGE_COUNT_PER_VIEW = 5;

    // The rows of the current pack, five stages to a row.
    DataList GetDatas() const;
    void SetDatas(bool resetPosition) { SetDataList(GetDatas(), resetPosition); }
    // The row of the first stage neither cleared nor locked; the first row when there is none.
    int GetDataIdCenterOn() const;
};
