// Opening and closing a popup through its tweens.
#include "kit/popup_base.h"

#include <algorithm>

#include "kit/event_bus.h"
#include "kit/game_event_type.h"

void PopupBase::Init(PopupType type) {
    popupType = type;
    CollectPanels();
    CollectOpeningTweens();
}

void PopupBase::CollectPanels() {
    panels.clear();
    std::vector<engine::Panel*> found = Object().GetComponentsInChildren<engine::Panel>(true);
    std::stable_sort(found.begin(), found.end(), [](const engine::Panel* a, const engine::Panel* b) { return a->depth < b->depth; });
    for (engine::Panel* p : found) panels.emplace_back(p);
}

void PopupBase::CollectOpeningTweens() {
    openingTweeners.clear();
    if (engine::Tween* own = Object().GetComponent<engine::Tween>()) openingTweeners.emplace_back(own);
    for (std::size_t i = 0; i < Object().ChildCount(); ++i)
        for (engine::Tween* t : Object().Child(i)->GetComponents<engine::Tween>()) openingTweeners.emplace_back(t);
    engine::Tween* longest = nullptr;
    for (const auto& ref : openingTweeners)
        if (engine::Tween* t = ref.Get(); t && (!longest || t->duration > longest->duration)) longest = t;
    maxDurationTweener = longest;
    for (const auto& ref : openingTweeners)
        if (engine::Tween* t = ref.Get()) t->ResetToBeginning();
}

void PopupBase::Open(std::function<void()> onFinish, std::function<void()> onClosed) {
    onFinishOpening = onFinish ? std::move(onFinish) : [] {};
    onClose = onClosed ? std::move(onClosed) : [] {};
    Object().SetActive(true);
    engine::Tween* longest = maxDurationTweener.Get();
    if (!longest) {
        OnFinishOpening();
        return;
    }
    // Replacing the callback is what lets an opening take over a closing still under way.
    longest->onFinished = [self = engine::Ref<PopupBase>(this)] {
        if (PopupBase* me = self.Get()) me->OnFinishOpening();
    };
    for (const auto& ref : openingTweeners)
        if (engine::Tween* t = ref.Get()) t->PlayForward();
}

void PopupBase::Close(bool tween) {
    engine::Tween* longest = maxDurationTweener.Get();
    if (!tween || !longest) {
        for (const auto& ref : openingTweeners)
            if (engine::Tween* t = ref.Get()) t->ResetToBeginning();
        Object().SetActive(false);
        OnCloseEnd();
        return;
    }
    longest->onFinished = [self = engine::Ref<PopupBase>(this)] {
        if (PopupBase* me = self.Get()) {
            me->Object().SetActive(false);
            me->OnCloseEnd();
        }
    };
    for (const auto& ref : openingTweeners)
        if (engine::Tween* t = ref.Get()) t->PlayReverse();
}

void PopupBase::OnFinishOpening() {
    if (onFinishOpening) onFinishOpening();
}

void PopupBase::OnCloseEnd() {
    if (onClose) onClose();
    Marlo::EventBusSystem::EventBus::Dispatch(GameEventType::CloseEndPanel, popupType);
}

void PopupBase::SetDepth(int depth) {
    int i = 0;
    for (const auto& ref : panels) {
        if (engine::Panel* p = ref.Get()) p->depth = depth + i;
        ++i;
    }
}
