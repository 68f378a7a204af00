// A list that makes only the rows it can show and reuses them while it scrolls, on the engine's scroll view and wrap content.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene_object.h"
#include "engine/widgets/scroll_view.h"

class ScrollViewBase;

// One row object. A row that leaves one edge of the window moves to the other and gets the
// entry that now belongs there.
class ScrollViewItemBase : public engine::Component {
public:
    // One entry of the list; dataID is unique within a list.
    struct DataBase {
        int dataID = 0;
        virtual ~DataBase() = default;
    };

    int WrapIndex = 0;
    std::shared_ptr<const DataBase> data;
    ScrollViewBase* scrollView = nullptr;

    virtual void Init(int wrapIndex, ScrollViewBase& owner);
    // Stores the entry; rows that show something refresh their look too.
    virtual void SetData(std::shared_ptr<const DataBase> entry) { data = std::move(entry); }
    int GetDataID() const { return data ? data->dataID : -1; }
};

// Vertical lists only: the rows run downwards from the wrap content's origin, one per
// entry, itemSize apart. Positions are the scroll view's local position (the panel object).
class ScrollViewBase : public engine::Component {
public:
    using DataList = std::vector<std::shared_ptr<const ScrollViewItemBase::DataBase>>;

    engine::Ref<engine::WrapContent> wrapContent;
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::ScrollBar> scrollbar;
    // Makes one row under parent; the list owns it from then on.
    std::function<ScrollViewItemBase&(engine::SceneObject& parent)> itemPrefab;
    int itemPoolSize = 5;

    DataList itemDataList;
    std::vector<engine::Ref<ScrollViewItemBase>> itemList;  // rows in use, in creation order
    engine::Ref<engine::SceneObject> poolItemParent;         // "ItemPool": idle rows
    engine::Vector3 scrollBeginPos;

    // Records the start position and makes the pool (itemPoolSize rows, idle).
    void Init();
    // Shows list from its start; resetPos is accepted for the callers' sake: a new list
    // always starts at the beginning, and MoveDirectly takes it elsewhere.
    void SetDataList(DataList list, bool resetPos = false);
    // Every row back to the pool; no entries.
    void Clear();
    // The content at that scroll position at once, rows following.
    void MoveDirectly(engine::Vector3 pos);
    // Scrolls the least amount that shows the entry's row completely; nothing for an
    // entry not in the list.
    void SortToShowPerfectly(int dataID);
    bool IsItemShownPerfectly(int dataID) const;

    const ScrollViewItemBase::DataBase* GetData(int dataID) const;
    // Index in itemList of the row showing dataID, or -1.
    int GetItemIndex(int dataID) const;
    int GetDataIndex(int dataID) const;
    engine::Vector3 GetScrollViewPos() const;
    engine::Vector3 GetScrollBeginPos() const { return scrollBeginPos; }
    // 0 with the list at its start, 1 at its end.
    float GetScrollbarValue() const;
    void SetScrollbarValue(float value);
    bool IsVertical() const { return true; }
    float GetItemSize() const;

    virtual void OnClick_Item(int, const ScrollViewItemBase::DataBase&) {}

protected:
    void OnUpdate() override;

private:
    // How many rows the window needs, one extra at each end to wrap into.
    std::size_t RowsNeeded() const;
    ScrollViewItemBase& TakeRow();
    void ShowRow(engine::SceneObject& row, int realIndex);
    // How far the content may scroll from its start.
    float ScrollRange() const;

    std::vector<engine::Ref<ScrollViewItemBase>> pool_;
};
