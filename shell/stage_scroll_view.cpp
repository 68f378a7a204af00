// The stage list's rows and the row of the next stage to play.
#include "shell/stage_scroll_view.h"

#include <algorithm>

#include "catalogue/global_data.h"
#include "catalogue/table_stage.h"
#include "shell/game_manager.h"

void StageScrollViewItem::SetData(std::shared_ptr<const DataBase> entry) {
    ScrollViewItemBase::SetData(entry);
    const auto* row = dynamic_cast<const Data*>(entry.get());
    realData = row ? *row : Data{};
    for (std::size_t i = 0; i < stageButtons.size(); ++i) {
        StageButton* button = stageButtons[i].Get();
        if (!button) continue;
        const int id = row ? row->startIndex + static_cast<int>(i) : -1;
        const bool shown = row && id <= row->endIndex;
        button->Object().SetActive(shown);
        if (shown) button->Set(id);
    }
}

ScrollViewBase::DataList StageScrollView::GetDatas() const {
    DataList rows;
    const GameManager* m = GameManager::instance();
    if (!m) return rows;
    const int pack = GlobalData::CurStageType();
    const int first = m->catalogue.GetStartStageId(pack), count = m->catalogue.GetPuzzelCount(pack);
    for (int start = first; start < first + count; start += STAGE_COUNT_PER_VIEW) {
        auto row = std::make_shared<StageScrollViewItem::Data>();
        row->dataID = row->startIndex = start;
        row->endIndex = std::min(start + STAGE_COUNT_PER_VIEW, first + count) - 1;
        rows.push_back(std::move(row));
    }
    return rows;
}

int StageScrollView::GetDataIdCenterOn() const {
    const int pack = GlobalData::CurStageType();
    const TableStage& table = TableStage::instance();
    for (const auto& entry : itemDataList) {
        const auto* row = dynamic_cast<const StageScrollViewItem::Data*>(entry.get());
        if (!row) continue;
        for (int id = row->startIndex; id <= row->endIndex; ++id)
            if (!table.IsLocked(pack, id) && !table.IsCleared(pack, id)) return row->dataID;
    }
    return itemDataList.empty() ? -1 : itemDataList.front()->dataID;
}
