// The stage list's recycling view: rows of five stage buttons of the current pack.
#pragma once

#include <vector>

#include "shell/scroll_view_base.h"
#include "shell/stage_button.h"

class StageScrollViewItem : public ScrollViewItemBase {
public:
    // The stage ids of one row, first and last; its dataID is startIndex.
    struct Data : DataBase {
        int startIndex = 0;
        int endIndex = 0;
    };

    std::vector<engine::Ref<StageButton>> stageButtons;

    void SetData(std::shared_ptr<const DataBase> entry) override;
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
