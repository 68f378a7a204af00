// Filling, recycling and moving the rows of a long list: the pool, the wrap callback, jumps in steps of one row, visibility, centring, the scroll bar and the two row effects.
#include "kit/scroll_view_base.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/collider.h"
#include "engine/gestures.h"
#include "engine/log.h"
#include "engine/widgets/widget.h"
#include "kit/custom_wrap_content.h"
#include "engine/world.h"
#include "kit/custom_wrap_content.h"
#include "kit/easing_util.h"

namespace {

std::function<void(std::string_view)>& DebugSink() {
    static std::function<void(std::string_view)> sink;
    return sink;
}

void DebugLog(const std::string& line) {
    if (const auto& sink = DebugSink()) sink(line);
}

std::string Point(engine::Vector3 p) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z); }

}  // namespace

// ---- rows ----

void ScrollViewItemBase::Init(int wrapIndex, ScrollViewBase& owner) {
    WrapIndex = wrapIndex;
    scrollView = &owner;
    if (const engine::SceneObject* mark = moveLimitMark.Get()) {
        moveLimit = std::abs(mark->LocalPosition().x);
        children.clear();
        childrenOriginLocalPos.clear();
        for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
            engine::SceneObject* child = Object().Child(i);
            children.push_back(child);
            childrenOriginLocalPos.push_back(child->LocalPosition());
        }
    }
}

void ScrollViewItemBase::SetScale(float factor) { GetScaleTarget().SetLocalScale({factor, factor, factor}); }

void ScrollViewItemBase::MoveVisual(float moveX) {
    if (moveX == curMoveX) return;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (engine::SceneObject* child = children[i].Get()) {
            engine::Vector3 p = child->LocalPosition();
            p.x = childrenOriginLocalPos[i].x + moveX;
            child->SetLocalPosition(p);
        }
    curMoveX = moveX;
}

// ---- set-up ----

void ScrollViewBase::SetDebugLog(std::function<void(std::string_view)> sink) { DebugSink() = std::move(sink); }

std::array<float, 4> ScrollViewBase::ClipRegion() const {
    const engine::ScrollView* view = scrollView.Get();
    const engine::Panel* panel = view ? view->GetPanel() : nullptr;
    if (!panel) return {};
    engine::Rect2D r = panel->FinalClipRegion();
    // The soft band at the edges does not count as inside.
    if (panel->clipping == engine::Panel::Clipping::Soft) r.size = r.size - panel->clipSoftness;
    return {r.center.x, r.center.y, r.size.x, r.size.y};
}

void ScrollViewBase::BuildPool() {
    if (!poolItemParent) {
        engine::SceneObject& pool = *Object().CreateChild("ItemPool");
        pool.SetLocalPosition({0, 0, 0});
        pool.SetLocalScale({1, 1, 1});
        poolItemParent = &pool;
    }
    while (static_cast<int>(itemPool.size()) < itemPoolSize) {
        ScrollViewItemBase& item = itemPrefab(*poolItemParent);
        item.Object().SetActive(false);
        itemPool.push_back({false, &item});
    }
}

void ScrollViewBase::Init() {
    oldClipRegion = ClipRegion();
    engine::Ref<ScrollViewBase> self(this);
    if (auto* custom = dynamic_cast<CustomWrapContent*>(wrapContent.Get()))
        custom->onWrapContent = [self] {
            // The window changed size (a new screen size): the start position moves with it.
            if (!self) return;
            const std::array<float, 4> now = self->ClipRegion();
            if (std::abs(now[2] - self->oldClipRegion[2]) > 1 || std::abs(now[3] - self->oldClipRegion[3]) > 1) {
                self->oldClipRegion = now;
                self->SetBeginPostion();
            }
        };
    originScrollViewLocalPos = GetScrollViewPos();
    BuildPool();
    // Lists filled by SetDataList alone hear which row is centred too.
    HookCenterOnChild();
    if (engine::ScrollView* view = scrollView.Get(); view && scrollbar) {
        auto previous = view->onMomentumMove;
        view->onMomentumMove = [self, previous] {
            if (previous) previous();
            if (self) self->UpdateScrollbar(false);
        };
    }
}

void ScrollViewBase::HookCenterOnChild() {
    engine::CenterOnChild* centre = wrapContent ? wrapContent->Object().GetComponent<engine::CenterOnChild>() : nullptr;
    if (!centre) return;
    centerOnChild = centre;
    engine::Ref<ScrollViewBase> self(this);
    centre->onCenter = [self](engine::SceneObject* row) {
        if (self) self->OnCentered(row);
    };
}

void ScrollViewBase::Init(DataList list) { Init(std::move(list), -1, false); }

void ScrollViewBase::InitWithSortToShowTarget(DataList list, int targetDataID) {
    dataIdForSort = targetDataID;
    Init(std::move(list), -1, false);
}

void ScrollViewBase::Init(DataList list, int centerOn, bool scaleAct) {
    if (list.empty()) return;
    originScrollViewLocalPos = GetScrollViewPos();
    itemDataList = std::move(list);
    dataIndexForCenterOn = centerOn;
    itemScaleAct = scaleAct;
    BuildPool();
    engine::Ref<ScrollViewBase> self(this);
    engine::World* world = GetWorld();
    if (!world) return;
    deferredInit_.Stop();
    deferredInit_ = world->Steps().When(
        [self] {
            const engine::WrapContent* wrap = self ? self->wrapContent.Get() : nullptr;
            return !self || !wrap || !wrap->IsFirstTime();
        },
        [self] {
            if (!self || !self->wrapContent) return;
            ScrollViewBase& me = *self;
            me.onBeforeCreatingItems();
            me.CreateItems();
            me.HookCenterOnChild();
            if (me.dataIndexForCenterOn != -1) {
                me.CenterOnDirectly(me.dataIndexForCenterOn);
                me.dataIndexForCenterOn = -1;
            }
            if (me.dataIdForSort != -1) {
                me.SortToShowPerfectly(me.dataIdForSort);
                me.dataIdForSort = -1;
            }
            me.StartEffects();
        });
}

// ---- the pool ----

ScrollViewItemBase& ScrollViewBase::PopItem() {
    for (PoolItemInfo& info : itemPool)
        if (!info.isUsing && info.item) {
            info.item->Object().SetActive(true);
            info.isUsing = true;
            return *info.item;
        }
    BuildPool();
    ScrollViewItemBase& item = itemPrefab(*poolItemParent);
    itemPool.push_back({true, &item});
    item.Object().SetActive(true);
    return item;
}

void ScrollViewBase::PushItem(ScrollViewItemBase& item) {
    const auto found = std::find_if(itemPool.begin(), itemPool.end(), [&item](const PoolItemInfo& i) { return i.item == &item; });
    if (found == itemPool.end()) {
        engine::LogError("PushItem -> -1 == _index");
        return;
    }
    item.Object().SetParent(poolItemParent.Get(), false);
    item.Object().SetLocalPosition({0, 0, 0});
    item.Object().SetLocalScale({1, 1, 1});
    item.Object().SetActive(false);
    found->isUsing = false;
}

// ---- filling ----

int ScrollViewBase::GetMaxItemNum() const {
    const engine::ScrollView* view = scrollView.Get();
    const engine::Panel* panel = view ? view->GetPanel() : nullptr;
    if (!panel || GetItemSize() <= 0) return 0;
    const engine::Rect2D r = panel->FinalClipRegion();
    return static_cast<int>((IsVertical() ? r.size.y : r.size.x) / GetItemSize()) + 4;
}

bool ScrollViewBase::AllFit() const {
    const std::array<float, 4> clip = ClipRegion();
    return (IsVertical() ? clip[3] : clip[2]) >= static_cast<float>(itemDataList.size()) * GetItemSize();
}

void ScrollViewBase::CreateItems() {
    engine::WrapContent* wrap = wrapContent.Get();
    if (!wrap) return;
    const int rows = std::min(static_cast<int>(itemDataList.size()), GetMaxItemNum());
    for (int w = 0; w < rows; ++w) {
        ScrollViewItemBase& item = PopItem();
        item.Object().SetParent(&wrap->Object(), false);
        item.Object().SetLocalPosition({0, 0, 0});
        item.Object().SetLocalScale({1, 1, 1});
        item.Object().SetName(fmt::format("{:02}", w));
        item.Init(w, *this);
        itemList.push_back(&item);
        for (auto* forward : item.Object().GetComponentsInChildren<engine::DragScrollView>(true)) forward->scrollView = scrollView;
    }
    InitWrapContent();
}

void ScrollViewBase::InitWrapContent() {
    engine::WrapContent& wrap = *wrapContent;
    const int n = static_cast<int>(itemDataList.size());
    if (IsVertical()) {
        wrap.minIndex = -std::max(n - 1, 1);
        wrap.maxIndex = 0;
    } else {
        wrap.minIndex = 0;
        wrap.maxIndex = n - 1;
    }
    engine::Ref<ScrollViewBase> self(this);
    wrap.onInitializeItem = [self](engine::SceneObject& row, int childIndex, int positionIndex) {
        if (self) self->OnUpdateListItem(row, childIndex, positionIndex);
    };
    wrap.SortAlphabetically();
    if (AllFit())
        if (engine::ScrollView* view = scrollView.Get()) view->disableDragIfFits = true;
}

void ScrollViewBase::SetDataList(DataList list, bool resetPos) {
    Clear();
    itemDataList = std::move(list);
    ignoreSetData = true;
    CreateItems();
    const engine::Vector3 p = GetScrollViewPos();
    ResetPosition();
    SetBeginPostion();
    if (!resetPos) {
        Move(p);
        if (AllFit())
            ResetPosition();
        else if (IsLastItemOutsideMin())
            AttachToMax();
    }
    ignoreSetData = false;
    UpdateAllItem();
}

void ScrollViewBase::RemoveData(int dataID) {
    const int index = GetDataIndex(dataID);
    if (index < 0) throw std::out_of_range(fmt::format("ScrollViewBase: no entry {} to remove", dataID));
    DataList rest = itemDataList;
    rest.erase(rest.begin() + index);
    SetDataList(std::move(rest), false);
}

void ScrollViewBase::Clear() {
    for (auto& ref : itemList)
        if (ScrollViewItemBase* item = ref.Get()) PushItem(*item);
    itemList.clear();
    itemDataList.clear();
    curCenterDataIndex = -1;
    // The wrap content forgets the rows that went back to the pool.
    if (engine::WrapContent* wrap = wrapContent.Get()) wrap->SortBasedOnScrollMovement();
}

void ScrollViewBase::OnUpdateListItem(engine::SceneObject& row, int, int positionIndex) {
    const int d = std::abs(positionIndex);
    if (d >= static_cast<int>(itemDataList.size())) return;
    auto* item = row.GetComponent<ScrollViewItemBase>();
    if (!item) return;
    const auto& entry = itemDataList[static_cast<std::size_t>(d)];
    if (ignoreSetData)
        item->SetBaseData(entry);
    else
        item->SetData(entry);
}

void ScrollViewBase::UpdateAllItem() {
    for (auto& ref : itemList) {
        ScrollViewItemBase* item = ref.Get();
        if (!item || !item->data) continue;
        const int index = GetDataIndex(item->data->dataID);
        if (index >= 0) item->SetData(itemDataList[static_cast<std::size_t>(index)]);
    }
}

// ---- moving ----

void ScrollViewBase::ResetPosition() {
    engine::ScrollView* view = scrollView.Get();
    engine::WrapContent* wrap = wrapContent.Get();
    if (!view || !wrap) return;
    view->DisableSpring();
    view->MoveRelative(originScrollViewLocalPos - GetScrollViewPos());
    const bool vertical = IsVertical();
    engine::SceneObject& content = wrap->Object();
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
        engine::SceneObject& child = *content.Child(i);
        const float at = static_cast<float>(i) * GetItemSize();
        child.SetLocalPosition(vertical ? engine::Vector3{0, -at, 0} : engine::Vector3{at, 0, 0});
        child.SetActive(true);
    }
    wrap->SortBasedOnScrollMovement();
}

void ScrollViewBase::SetBeginPostion() {
    engine::ScrollView* view = scrollView.Get();
    if (!view) return;
    const engine::Bounds bounds = view->GetBounds();
    const std::array<float, 4> clip = ClipRegion();
    if (bounds.Size() != engine::Vector3{}) view->MoveRelative({0, clip[1] + clip[3] / 2 - bounds.Max().y, 0});
    scrollBeginPos = GetScrollViewPos();
    SetScrollbarValue(0);
}

void ScrollViewBase::MoveAlongAxis(float delta) {
    if (engine::ScrollView* view = scrollView.Get())
        view->MoveRelative(IsVertical() ? engine::Vector3{0, delta, 0} : engine::Vector3{delta, 0, 0});
}

void ScrollViewBase::Move(engine::Vector3 target) {
    const engine::Vector3 at = GetScrollViewPos();
    MoveAmount(IsVertical() ? target.y - at.y : target.x - at.x);
}

void ScrollViewBase::MoveAmount(float amount) {
    // One row at a time, so the wrap content recycles rows on the way.
    const float step = GetItemSize();
    if (step > 0)
        while (amount != 0) {
            const float move = std::abs(amount) > step ? std::copysign(step, amount) : amount;
            MoveAlongAxis(move);
            amount -= move;
        }
    UpdateScrollbar(true);
}

void ScrollViewBase::MoveDirectly(engine::Vector3 pos) {
    ignoreSetData = true;
    ResetPosition();
    Move(pos);
    if (engine::ScrollView* view = scrollView.Get()) view->RestrictWithinBounds(true, !IsVertical(), IsVertical());
    ignoreSetData = false;
    UpdateAllItem();
}

// ---- the scroll bar ----

float ScrollViewBase::GetScrollEndPos() const {
    const engine::ScrollView* view = scrollView.Get();
    const engine::Panel* panel = view ? view->GetPanel() : nullptr;
    const engine::Vector2 size = panel ? panel->GetViewSize() : engine::Vector2{};
    const float length = GetItemSize() * static_cast<float>(itemDataList.size());
    return IsVertical() ? length - size.y + scrollBeginPos.y : length - size.x - std::abs(scrollBeginPos.x);
}

void ScrollViewBase::UpdateScrollbar(bool directly) {
    const engine::ScrollView* view = scrollView.Get();
    if (!view) return;
    const engine::Vector3 pos = GetScrollViewPos();
    const float end = GetScrollEndPos();
    float value = 0;
    // A list that fits has no length to scroll over: it stands at its start.
    if (view->IsVertical() && end != scrollBeginPos.y)
        value = (pos.y - scrollBeginPos.y) / (end - scrollBeginPos.y);
    else if (view->IsHorizontal() && end != scrollBeginPos.x)
        value = (pos.x - scrollBeginPos.x) / (scrollBeginPos.x - end);
    value = std::clamp(value, 0.0f, 100.0f);
    if (!directly) value = GetScrollbarValue() + (value - GetScrollbarValue()) * 0.2f;
    SetScrollbarValue(value);
}

float ScrollViewBase::GetScrollbarValue() const {
    const engine::ScrollBar* bar = scrollbar.Get();
    return bar ? bar->GetValue() : 0;
}

void ScrollViewBase::SetScrollbarValue(float value) {
    if (value < 0.001f) value = 0;
    if (value > 0.999f) value = 1;
    if (engine::ScrollBar* bar = scrollbar.Get()) bar->SetValue(value);
}

// ---- visibility ----

ScrollViewBase::ClipArea ScrollViewBase::GetClipArea() const {
    const engine::ScrollView* view = scrollView.Get();
    const engine::Panel* panel = view ? view->GetPanel() : nullptr;
    const engine::WrapContent* wrap = wrapContent.Get();
    if (!panel || !wrap) return {0, 0, 0, 0};
    std::array<engine::Vector3, 4> c = panel->WorldCorners();
    for (engine::Vector3& p : c) p = wrap->Object().InverseTransformPoint(p);
    return {c[0].x, c[2].x, c[1].y, c[0].y};
}

ScrollViewItemBase* ScrollViewBase::RowShowing(int dataID) const {
    const int index = GetItemIndex(dataID);
    return index < 0 ? nullptr : itemList[static_cast<std::size_t>(index)].Get();
}

bool ScrollViewBase::IsItemShown(int dataID, float softness) const {
    const ScrollViewItemBase* row = RowShowing(dataID);
    if (!row || !wrapContent) return false;
    const ClipArea area = GetClipArea();
    const engine::Vector3 p = row->Object().LocalPosition();
    const float half = GetItemVisualHalfSize();
    bool result;
    if (IsVertical()) {
        const float top = p.y + half, bottom = p.y - half;
        result = top <= area.top + softness && bottom >= area.bottom - softness;
        DebugLog(fmt::format("ID: {0} isShow: {1}, bottom: {2}, top: {3}, areaBottom: {4}, areaTop: {5}", dataID, result, bottom,
                             top, area.bottom, area.top));
    } else {
        result = p.x - half >= area.left - softness && p.x + half <= area.right + softness;
    }
    DebugLog(fmt::format("item: {0}, itemPos: {1}, wrapContentPos: {2}, result: {3}, visualHalfSize: {4}", dataID, Point(p),
                         Point(wrapContent->Object().LocalPosition()), result, half));
    return result;
}

bool ScrollViewBase::IsLastItemOutsideMin() const {
    if (itemDataList.empty()) return false;
    const ScrollViewItemBase* row = RowShowing(itemDataList.back()->dataID);
    if (!row) return false;
    const ClipArea area = GetClipArea();
    const engine::Vector3 p = row->Object().LocalPosition();
    return IsVertical() ? p.y + GetItemHalfSize() >= area.top : area.left >= p.x - GetItemHalfSize();
}

void ScrollViewBase::AttachToMax() {
    if (itemDataList.empty()) return;
    const ScrollViewItemBase* row = RowShowing(itemDataList.back()->dataID);
    if (!row) return;
    const ClipArea area = GetClipArea();
    const engine::Vector3 p = row->Object().LocalPosition();
    MoveAmount(IsVertical() ? area.bottom + GetItemHalfSize() - p.y : area.right - GetItemHalfSize() - p.x);
}

engine::Vector3 ScrollViewBase::VirtualPosition(int dataID) const {
    const engine::WrapContent* wrap = wrapContent.Get();
    engine::Vector3 first{};
    if (wrap && wrap->Object().ChildCount() > 0) first = wrap->Object().Child(0)->LocalPosition();
    const float offset = static_cast<float>(GetDataIndex(dataID)) * GetItemSize();
    return IsVertical() ? first - engine::Vector3{0, offset, 0} : first + engine::Vector3{offset, 0, 0};
}

void ScrollViewBase::SortToShowPerfectly(int dataID) {
    if (IsItemShownPerfectly(dataID)) return;
    ignoreSetData = true;
    std::vector<int> shown;
    for (const auto& ref : itemList)
        if (const ScrollViewItemBase* row = ref.Get(); row && row->data && IsItemShownPerfectly(row->data->dataID))
            shown.push_back(row->data->dataID);
    if (shown.empty()) {
        engine::Log("***********0 == _visableItemList.Count************");
        ignoreSetData = false;
        return;
    }
    std::sort(shown.begin(), shown.end());
    const bool before = shown.front() < dataID;
    ResetPosition();
    const engine::Vector3 v = VirtualPosition(dataID);
    const ClipArea area = GetClipArea();
    const float half = GetItemVisualHalfSize();
    float amount;
    if (IsVertical())
        amount = before ? area.bottom - (v.y - half) : area.top - (v.y + half);
    else
        amount = before ? area.right - (v.x + half) : area.left - (v.x - half);
    MoveAmount(amount);
    ignoreSetData = false;
    UpdateAllItem();
}

// ---- centring ----

void ScrollViewBase::CenterOn(int dataID) {
    const ScrollViewItemBase* row = RowShowing(dataID);
    if (!row) return;
    engine::CenterOnChild* centre = centerOnChild.Get();
    if (!centre && wrapContent) centre = wrapContent->Object().GetComponent<engine::CenterOnChild>();
    if (centre) centre->CenterOn(&row->Object());
}

void ScrollViewBase::CenterOnDirectly(int dataID) {
    if (GetDataIndex(dataID) < 0) return;
    ignoreSetData = true;
    ResetPosition();
    const engine::Vector3 v = VirtualPosition(dataID);
    const ClipArea area = GetClipArea();
    MoveAmount(IsVertical() ? (area.top + area.bottom) / 2 - v.y : (area.left + area.right) / 2 - v.x);
    ignoreSetData = false;
    UpdateAllItem();
    CenterOn(dataID);
}

void ScrollViewBase::CenterOnPrev() {
    const int index = curCenterDataIndex - 1;
    if (index >= 0 && index < static_cast<int>(itemDataList.size()))
        CenterOnDirectly(itemDataList[static_cast<std::size_t>(index)]->dataID);
}

void ScrollViewBase::CenterOnNext() {
    const int index = curCenterDataIndex + 1;
    if (index >= 0 && index < static_cast<int>(itemDataList.size()))
        CenterOnDirectly(itemDataList[static_cast<std::size_t>(index)]->dataID);
}

void ScrollViewBase::OnCentered(engine::SceneObject* row) {
    auto* item = row ? row->GetComponent<ScrollViewItemBase>() : nullptr;
    if (!item || !item->data) return;
    curCenterDataIndex = GetDataIndex(item->data->dataID);
    onFocusItem(*item);
}

// ---- lookups ----

const ScrollViewItemBase::DataBase& ScrollViewBase::GetData(int dataID) const {
    const int index = GetDataIndex(dataID);
    if (index < 0) throw std::out_of_range(fmt::format("ScrollViewBase: no entry {}", dataID));
    return *itemDataList[static_cast<std::size_t>(index)];
}

int ScrollViewBase::GetItemIndex(int dataID) const {
    for (std::size_t i = 0; i < itemList.size(); ++i)
        if (const ScrollViewItemBase* item = itemList[i].Get(); item && item->GetDataID() == dataID) return static_cast<int>(i);
    return -1;
}

int ScrollViewBase::GetDataIndex(int dataID) const {
    for (std::size_t i = 0; i < itemDataList.size(); ++i)
        if (itemDataList[i] && itemDataList[i]->dataID == dataID) return static_cast<int>(i);
    return -1;
}

engine::Vector3 ScrollViewBase::GetScrollViewPos() const {
    const engine::ScrollView* view = scrollView.Get();
    return view ? view->Object().LocalPosition() : engine::Vector3{};
}

bool ScrollViewBase::IsVertical() const {
    const engine::ScrollView* view = scrollView.Get();
    return !view || view->IsVertical();
}

float ScrollViewBase::GetItemSize() const {
    const engine::WrapContent* wrap = wrapContent.Get();
    return wrap ? wrap->itemSize : 1;
}

// ---- the effects ----

void ScrollViewBase::StartEffects() {
    scaleRunning_ = itemScaleAct;
    distanceRunning_ = false;
    if (itemDistanceAct && centerMark && maxDistanceMark) {
        distanceCentre_ = centerMark->Position();
        const float span = std::abs(distanceCentre_.x - maxDistanceMark->Position().x);
        distanceInv_ = span > 0 ? 1 / span : 0;
        distanceRunning_ = true;
    }
}

void ScrollViewBase::StopEffects() { scaleRunning_ = distanceRunning_ = false; }

void ScrollViewBase::OnEnabled() {
    if (!itemList.empty()) StartEffects();
}

void ScrollViewBase::OnDisabled() { StopEffects(); }

void ScrollViewBase::RunScaleEffect() {
    const bool vertical = IsVertical();
    for (auto& ref : itemList) {
        ScrollViewItemBase* row = ref.Get();
        if (!row) continue;
        const engine::Vector3 at = row->GetScaleTarget().Position();
        const float d = std::abs(vertical ? at.y : at.x);
        const float scale = d < distLimit ? EasingUtil::QuadIn(distLimit - d, 1, scaleMax, distLimit) * scaleFactor : scaleFactor;
        row->SetScale(scale);
    }
}

void ScrollViewBase::RunDistanceEffect() {
    for (auto& ref : itemList) {
        ScrollViewItemBase* row = ref.Get();
        if (!row) continue;
        const float x = row->Object().Position().x;
        const float rate = std::min(std::abs(x - distanceCentre_.x) * distanceInv_, 1.0f);
        if (x < distanceCentre_.x)
            row->MoveVisualToLeft(rate);
        else
            row->MoveVisualToRight(rate);
    }
}

void ScrollViewBase::OnUpdate() {
    // Lists filled after their screen became active start their effects with their rows.
    if (!itemList.empty() && !scaleRunning_ && !distanceRunning_ && (itemScaleAct || itemDistanceAct)) StartEffects();
    if (scaleRunning_) RunScaleEffect();
    if (distanceRunning_) RunDistanceEffect();
    // The bar follows a finger drag too, not only the momentum after it.
    if (const engine::ScrollView* view = scrollView.Get(); view && view->IsDragging()) UpdateScrollbar(false);
    if (engine::ScrollBar* bar = scrollbar.Get()) bar->Object().SetActive(!itemDataList.empty() && !AllFit());
}

// The tap test of the list buttons: the window is the nearest clipping panel above the button.
bool TapInsideListWindow(const engine::SceneObject& button) {
    engine::World* world = button.GetWorld();
    const engine::Panel* panel = engine::Panel::Find(button);
    if (!world || !panel || !panel->IsClipping()) return true;
    const std::array<engine::Vector3, 4> corners = panel->WorldCorners();
    const float left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
    const float bottom = std::min(corners[0].y, corners[2].y), top = std::max(corners[0].y, corners[2].y);
    auto inside = [&](engine::Vector3 p) { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; };
    if (const auto* area = button.GetComponent<engine::Collider2D>()) {
        const engine::Rect2D r = area->rect;
        const engine::Vector3 lo = button.TransformPoint({r.center.x - r.size.x / 2, r.center.y - r.size.y / 2, 0});
        const engine::Vector3 hi = button.TransformPoint({r.center.x + r.size.x / 2, r.center.y + r.size.y / 2, 0});
        if (inside(lo) && inside(hi)) return true;
    }
    return inside(world->CameraFor(panel->view).ScreenToWorld(world->GetGestures().PointerPosition()));
}

ScrollWindow MakeScrollWindow(engine::SceneObject& parent, std::string_view name, std::string_view areaName, float centreY,
                              float width, float height, float rowPitch) {
    ScrollWindow made;
    engine::SceneObject& listObject = *parent.CreateChild(std::string(name));
    listObject.SetLocalPosition({0, centreY, 0});
    made.clip = &listObject.AddComponent<engine::Panel>();
    made.clip->depth = 2;
    made.clip->clipping = engine::Panel::Clipping::Soft;
    made.clip->clipRegion = {{0, 0}, {width, height}};
    made.view = &listObject.AddComponent<engine::ScrollView>();
    made.view->movement = engine::ScrollView::Movement::Vertical;
    engine::SceneObject& areaObject = *parent.CreateChild(std::string(areaName));
    areaObject.SetLocalPosition({0, centreY, 0});
    auto& area = areaObject.AddComponent<engine::Collider2D>();
    area.rect = made.clip->clipRegion;
    area.view = engine::View::Interface;
    areaObject.AddComponent<engine::DragScrollView>().scrollView = made.view;
    engine::SceneObject& rows = *listObject.CreateChild("rows");
    rows.SetLocalPosition({0, height / 2 - rowPitch / 2, 0});
    made.wrap = &rows.AddComponent<CustomWrapContent>();
    made.wrap->itemSize = rowPitch;
    return made;
}
