// Filling, recycling and moving the rows of a long list.
#include "shell/scroll_view_base.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/widget.h"

void ScrollViewItemBase::Init(int wrapIndex, ScrollViewBase& owner) {
    WrapIndex = wrapIndex;
    scrollView = &owner;
}

void ScrollViewBase::Init() {
    scrollBeginPos = GetScrollViewPos();
    if (!poolItemParent) {
        engine::SceneObject& pool = *Object().CreateChild("ItemPool");
        pool.SetActive(false);
        poolItemParent = &pool;
    }
    engine::Ref<ScrollViewBase> self(this);
    if (engine::WrapContent* wrap = wrapContent.Get())
        wrap->onInitializeItem = [self](engine::SceneObject& row, int, int real) {
            if (self) self->ShowRow(row, real);
        };
    while (static_cast<int>(pool_.size()) < itemPoolSize) {
        ScrollViewItemBase& item = itemPrefab(*poolItemParent);
        item.Init(static_cast<int>(pool_.size()), *this);
        pool_.push_back(&item);
    }
}

float ScrollViewBase::GetItemSize() const {
    const engine::WrapContent* wrap = wrapContent.Get();
    return wrap ? wrap->itemSize : 1;
}

engine::Vector3 ScrollViewBase::GetScrollViewPos() const {
    const engine::ScrollView* view = scrollView.Get();
    return view ? view->Object().LocalPosition() : engine::Vector3{};
}

std::size_t ScrollViewBase::RowsNeeded() const {
    const engine::ScrollView* view = scrollView.Get();
    const engine::Panel* panel = view ? view->GetPanel() : nullptr;
    const float window = panel ? panel->GetViewSize().y : 0;
    const auto fit = static_cast<std::size_t>(std::ceil(window / GetItemSize())) + 2;
    return std::min(itemDataList.size(), fit);
}

ScrollViewItemBase& ScrollViewBase::TakeRow() {
    for (auto& ref : pool_)
        if (ScrollViewItemBase* item = ref.Get();
            item && std::none_of(itemList.begin(), itemList.end(), [item](const auto& used) { return used.Get() == item; }))
            return *item;
    ScrollViewItemBase& item = itemPrefab(*poolItemParent);
    item.Init(static_cast<int>(pool_.size()), *this);
    pool_.push_back(&item);
    return item;
}

void ScrollViewBase::SetDataList(DataList list, bool) {
    Clear();
    itemDataList = std::move(list);
    engine::WrapContent* wrap = wrapContent.Get();
    if (!wrap) return;
    const std::size_t n = RowsNeeded();
    for (std::size_t i = 0; i < n; ++i) {
        ScrollViewItemBase& item = TakeRow();
        item.Object().SetParent(&wrap->Object(), false);
        item.Object().SetLocalPosition({0, -GetItemSize() * static_cast<float>(i), 0});
        item.Object().SetActive(true);
        itemList.push_back(&item);
    }
    // Equal bounds would mean no bounds: a one-row list keeps index 0 only by having one row.
    wrap->minIndex = -static_cast<int>(itemDataList.empty() ? 0 : itemDataList.size() - 1);
    wrap->maxIndex = 0;
    wrap->SortBasedOnScrollMovement();
}

void ScrollViewBase::Clear() {
    MoveDirectly(scrollBeginPos);
    for (auto& ref : itemList)
        if (ScrollViewItemBase* item = ref.Get()) {
            item->Object().SetParent(poolItemParent.Get(), false);
            item->SetData(nullptr);
        }
    itemList.clear();
    itemDataList.clear();
    if (engine::WrapContent* wrap = wrapContent.Get()) wrap->SortBasedOnScrollMovement();
}

void ScrollViewBase::ShowRow(engine::SceneObject& row, int realIndex) {
    auto* item = row.GetComponent<ScrollViewItemBase>();
    if (!item) return;
    const int index = -realIndex;
    if (index < 0 || index >= static_cast<int>(itemDataList.size())) {
        item->SetData(nullptr);
        row.SetActive(false);
        return;
    }
    row.SetActive(true);
    item->SetData(itemDataList[static_cast<std::size_t>(index)]);
}

void ScrollViewBase::MoveDirectly(engine::Vector3 pos) {
    engine::ScrollView* view = scrollView.Get();
    if (!view) return;
    view->StopMomentum();
    view->DisableSpring();
    // The rows wrap one step per move, so a long jump goes in steps of one row.
    const float step = GetItemSize();
    for (int guard = 0; guard < 100000; ++guard) {
        const engine::Vector3 delta = pos - view->Object().LocalPosition();
        if (std::abs(delta.y) < 1e-3f && std::abs(delta.x) < 1e-3f) break;
        const float dy = std::clamp(delta.y, -step, step);
        view->MoveRelative({delta.x, dy, 0});
    }
}

int ScrollViewBase::GetDataIndex(int dataID) const {
    for (std::size_t i = 0; i < itemDataList.size(); ++i)
        if (itemDataList[i] && itemDataList[i]->dataID == dataID) return static_cast<int>(i);
    return -1;
}

const ScrollViewItemBase::DataBase* ScrollViewBase::GetData(int dataID) const {
    const int i = GetDataIndex(dataID);
    return i < 0 ? nullptr : itemDataList[static_cast<std::size_t>(i)].get();
}

int ScrollViewBase::GetItemIndex(int dataID) const {
    for (std::size_t i = 0; i < itemList.size(); ++i)
        if (const ScrollViewItemBase* item = itemList[i].Get(); item && item->GetDataID() == dataID)
            return static_cast<int>(i);
    return -1;
}

bool ScrollViewBase::IsItemShownPerfectly(int dataID) const {
    const int index = GetDataIndex(dataID);
    const engine::ScrollView* view = scrollView.Get();
    const engine::Panel* panel = view ? view->GetPanel() : nullptr;
    const engine::WrapContent* wrap = wrapContent.Get();
    if (index < 0 || !panel || !wrap) return false;
    const float centre = wrap->Object().LocalPosition().y - GetItemSize() * static_cast<float>(index);
    const engine::Rect2D clip = panel->FinalClipRegion();
    const float half = GetItemSize() / 2;
    return centre + half <= clip.center.y + clip.size.y / 2 + 1e-3f && centre - half >= clip.center.y - clip.size.y / 2 - 1e-3f;
}

void ScrollViewBase::SortToShowPerfectly(int dataID) {
    const int index = GetDataIndex(dataID);
    engine::ScrollView* view = scrollView.Get();
    const engine::Panel* panel = view ? view->GetPanel() : nullptr;
    const engine::WrapContent* wrap = wrapContent.Get();
    if (index < 0 || !panel || !wrap) return;
    const float centre = wrap->Object().LocalPosition().y - GetItemSize() * static_cast<float>(index);
    const engine::Rect2D clip = panel->FinalClipRegion();
    const float half = GetItemSize() / 2;
    const float top = clip.center.y + clip.size.y / 2, bottom = clip.center.y - clip.size.y / 2;
    float move = 0;
    if (centre + half > top)
        move = -(centre + half - top);
    else if (centre - half < bottom)
        move = bottom - (centre - half);
    // Never past the end of the list.
    const float scrolled = GetScrollViewPos().y - scrollBeginPos.y;
    move = std::clamp(scrolled + move, 0.0f, ScrollRange()) - scrolled;
    if (move != 0) MoveDirectly(GetScrollViewPos() + engine::Vector3{0, move, 0});
}

float ScrollViewBase::ScrollRange() const {
    const engine::ScrollView* view = scrollView.Get();
    const engine::Panel* panel = view ? view->GetPanel() : nullptr;
    const float window = panel ? panel->GetViewSize().y : 0;
    return std::max(0.0f, GetItemSize() * static_cast<float>(itemDataList.size()) - window);
}

float ScrollViewBase::GetScrollbarValue() const {
    const float range = ScrollRange();
    return range > 0 ? std::clamp((GetScrollViewPos().y - scrollBeginPos.y) / range, 0.0f, 1.0f) : 0;
}

void ScrollViewBase::SetScrollbarValue(float value) {
    if (engine::ScrollBar* bar = scrollbar.Get()) bar->SetValue(value);
}

void ScrollViewBase::OnUpdate() {
    if (engine::ScrollBar* bar = scrollbar.Get()) {
        const float range = ScrollRange();
        bar->Object().SetActive(range > 0);
        bar->SetValue(GetScrollbarValue());
    }
}
