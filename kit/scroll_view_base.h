// A list that makes only the rows it can show and reuses them while it scrolls, vertical or horizontal, on the engine's scroll view, wrap content, centre-on-child and scroll bar.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "engine/widgets/scroll_view.h"

class ScrollViewBase;

// Whether a tap on a button of a list was one the player could see: a row scrolled past an
// edge of the list's window is hidden there, but its buttons still lie under the finger. A
// button wholly inside the window takes every tap; one cut by its edge only where the
// finger is inside. True for a button outside any clipping panel.
bool TapInsideListWindow(const engine::SceneObject& button);

class CustomWrapContent;

// The window a vertical list scrolls in, as the lists build it: under parent, a clipping
// panel named name (depth 2) with the scroll view, its rows' wrap content below the window's
// top edge, and beside it a touch area named areaName that drags the view. The touch area
// stays where the window is: on the panel's own object it would scroll away with the content,
// and a drag started below the rows would then reach nothing.
struct ScrollWindow {
    engine::Panel* clip = nullptr;
    engine::ScrollView* view = nullptr;
    CustomWrapContent* wrap = nullptr;
};
ScrollWindow MakeScrollWindow(engine::SceneObject& parent, std::string_view name, std::string_view areaName, float centreY,
                              float width, float height, float rowPitch);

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
    // Optional: the absolute value of its local x is how far the row's children shift
    // sideways at full distance from the list's centre (the distance effect).
    engine::Ref<engine::SceneObject> moveLimitMark;
    std::shared_ptr<const DataBase> data;
    ScrollViewBase* scrollView = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> children;
    std::vector<engine::Vector3> childrenOriginLocalPos;
    float moveLimit = 0;
    float curMoveX = 0;

    virtual void Init(int wrapIndex, ScrollViewBase& owner);
    // Stores the entry; rows that show something refresh their look too.
    virtual void SetData(std::shared_ptr<const DataBase> entry) { data = std::move(entry); }
    // Stores the entry only.
    void SetBaseData(std::shared_ptr<const DataBase> entry) { data = std::move(entry); }
    int GetDataID() const { return data ? data->dataID : -1; }
    virtual void SetScale(float scaleFactor);
    // What the scale effect scales: the row itself unless a row says otherwise.
    virtual engine::SceneObject& GetScaleTarget() { return Object(); }
    void MoveVisualToLeft(float rate) { MoveVisual(-moveLimit * rate); }
    void MoveVisualToRight(float rate) { MoveVisual(moveLimit * rate); }
    virtual void MoveVisual(float moveX);
};

// The rows sit under the wrap content, a child of the scroll view's clipping panel; idle
// rows wait inactive under this component's "ItemPool" child, outside what scrolls.
// Positions are the scroll view's local position (the panel object's), in interface units.
class ScrollViewBase : public engine::Component {
public:
    using DataList = std::vector<std::shared_ptr<const ScrollViewItemBase::DataBase>>;

    struct PoolItemInfo {
        bool isUsing = false;
        engine::Ref<ScrollViewItemBase> item;
    };

    // ---- set with the scene ----
    engine::Ref<engine::WrapContent> wrapContent;  // its itemSize is the row pitch along the axis
    engine::Ref<engine::ScrollView> scrollView;
    // Makes one row under parent (a clone of the row template); the list owns it from then on.
    std::function<ScrollViewItemBase&(engine::SceneObject& parent)> itemPrefab;
    // Scale effect: rows within distLimit of the world origin (along the axis) grow by up to
    // scaleMax over the base scale scaleFactor.
    float distLimit = 1;
    float scaleMax = 1;
    float scaleFactor = 1;
    // Distance effect: rows shift sideways with their distance from centerMark, fully at
    // maxDistanceMark's distance.
    bool itemDistanceAct = false;
    engine::Ref<engine::SceneObject> maxDistanceMark;
    engine::Ref<engine::SceneObject> centerMark;
    int itemPoolSize = 5;
    engine::Ref<engine::ScrollBar> scrollbar;

    // ---- state ----
    DataList itemDataList;
    std::vector<engine::Ref<ScrollViewItemBase>> itemList;  // rows in use, in creation order
    std::function<void(ScrollViewItemBase&)> onFocusItem = [](ScrollViewItemBase&) {};
    std::function<void()> onBeforeCreatingItems = [] {};
    std::vector<PoolItemInfo> itemPool;
    engine::Ref<engine::SceneObject> poolItemParent;  // "ItemPool"
    engine::Vector3 originScrollViewLocalPos;
    bool ignoreSetData = false;
    bool itemScaleAct = false;
    engine::Ref<engine::CenterOnChild> centerOnChild;
    int dataIndexForCenterOn = -1;
    int curCenterDataIndex = -1;
    int dataIdForSort = -1;
    engine::Vector3 scrollBeginPos;
    std::array<float, 4> oldClipRegion{};  // centre x, centre y, width, height

    // The visibility tests' debug lines go here; nowhere by default, since every test of
    // every row writes two.
    static void SetDebugLog(std::function<void(std::string_view)> sink);

    // One-time set-up by the owner before the first list: the clip window, the wrap hook,
    // the pool and the scroll bar's follow-up.
    void Init();
    // Deferred set-up with a first list (an empty list does nothing): once the wrap content
    // has done its first set-up, the rows are made, then centred on dataIndexForCenterOn (a
    // dataID) or sorted to show dataIdForSort, and the effects start.
    void Init(DataList list);
    void Init(DataList list, int dataIndexForCenterOn, bool itemScaleAct);
    void InitWithSortToShowTarget(DataList list, int targetDataID);

    // Shows list; keeps the scroll position unless resetPos (a list that shrank so that its
    // last row is past the start edge brings that row to the far edge).
    void SetDataList(DataList list) { SetDataList(std::move(list), false); }
    void SetDataList(DataList list, bool resetPos);
    // dataID must be in the list.
    void RemoveData(int dataID);
    // Every row back to the pool; no entries, no rows.
    void Clear();
    // The content at that scroll position at once, the rows following row by row.
    void MoveDirectly(engine::Vector3 pos);
    // Scrolls the least amount that shows the entry's row completely.
    void SortToShowPerfectly(int dataID);
    bool IsItemShown(int dataID, float softness) const;
    bool IsItemShownPerfectly(int dataID) const { return IsItemShown(dataID, 0); }
    bool IsLastItemOutsideMin() const;
    void AttachToMax();
    // The centre-on-child part centres that row (with its spring); nothing for an id not shown.
    void CenterOn(int dataID);
    // A jump that puts the row in the middle, then CenterOn.
    void CenterOnDirectly(int dataID);
    void CenterOnPrev();
    void CenterOnNext();

    // dataID must be in the list.
    const ScrollViewItemBase::DataBase& GetData(int dataID) const;
    // Index in itemList of the row showing dataID, or -1.
    int GetItemIndex(int dataID) const;
    // Index in itemDataList of dataID, or -1.
    int GetDataIndex(int dataID) const;
    engine::Vector3 GetScrollViewPos() const;
    engine::Vector3 GetScrollBeginPos() const { return scrollBeginPos; }
    // 0 with the list at its start, 1 at its end; 0 without a scroll bar.
    float GetScrollbarValue() const;
    void SetScrollbarValue(float value);
    bool IsVertical() const;
    float GetItemSize() const;
    float GetItemHalfSize() const { return GetItemSize() / 2; }
    // The size the visibility tests use.
    virtual float GetItemVisualSize() const { return GetItemSize(); }
    float GetItemVisualHalfSize() const { return GetItemVisualSize() / 2; }
    // The rows the clip window calls for: its length over the pitch, plus 4.
    int GetMaxItemNum() const;

    virtual void OnClick_Item(int, const ScrollViewItemBase::DataBase&) {}

    ScrollViewItemBase& PopItem();
    void PushItem(ScrollViewItemBase& item);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    // The clip window's edges in the wrap content's space.
    struct ClipArea {
        float left, right, top, bottom;
    };

    std::array<float, 4> ClipRegion() const;
    ClipArea GetClipArea() const;
    void CreateItems();
    void InitWrapContent();
    void OnUpdateListItem(engine::SceneObject& row, int childIndex, int positionIndex);
    void UpdateAllItem();
    void ResetPosition();
    void SetBeginPostion();
    void Move(engine::Vector3 target);
    void MoveAmount(float amount);
    void MoveAlongAxis(float delta);
    void UpdateScrollbar(bool directly);
    float GetScrollEndPos() const;
    // The position in the wrap content's space the entry would have right after ResetPosition.
    engine::Vector3 VirtualPosition(int dataID) const;
    ScrollViewItemBase* RowShowing(int dataID) const;
    void OnCentered(engine::SceneObject* row);
    void HookCenterOnChild();
    void BuildPool();
    void StartEffects();
    void StopEffects();
    void RunScaleEffect();
    void RunDistanceEffect();
    bool AllFit() const;

    bool scaleRunning_ = false;
    bool distanceRunning_ = false;
    engine::Vector3 distanceCentre_;
    float distanceInv_ = 0;
    engine::StepHandle deferredInit_;
};
