// The popup control's bookkeeping around each popup's own opening and closing.
#include "kit/popup_control.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kit/event_bus.h"
#include "kit/game_event_type.h"

using Marlo::EventBusSystem::EventBus;

void PopupControl::Init() {
    for (std::size_t i = 0; i < popups.size(); ++i) {
        PopupBase* popup = popups[i].Get();
        if (!popup) continue;
        popup->popupControl = this;
        popup->Init(static_cast<PopupType>(i));
        popup->Object().SetActive(false);
    }
}

PopupBase& PopupControl::PopupAt(PopupType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(popups.size()))
        throw std::out_of_range("PopupControl: no popup list entry for value " + std::to_string(index));
    PopupBase* popup = popups[static_cast<std::size_t>(index)].Get();
    if (!popup) throw std::out_of_range("PopupControl: no popup for " + std::string(EnumName(type)));
    return *popup;
}

bool PopupControl::IsOpen(PopupType type) const {
    return std::find(openPopups.begin(), openPopups.end(), type) != openPopups.end();
}

PopupBase* PopupControl::Open(PopupType type, std::function<void()> onCloseCallback) {
    if (IsOpen(type)) return nullptr;
    PopupBase& popup = PopupAt(type);
    OpenBlock();
    engine::Ref<PopupControl> self(this);
    popup.Open([self] { if (self) self->CloseBlock(); },
               [self, onCloseCallback] {
                   if (self) self->CloseBlock();
                   if (onCloseCallback) onCloseCallback();
               });
    openPopups.push_back(type);
    UpdateDepths();
    EventBus::Dispatch(GameEventType::OpenPanel, type);
    return &popup;
}

void PopupControl::Close(PopupType type, bool tween) {
    if (!IsOpen(type)) return;
    PopupBase& popup = PopupAt(type);
    OpenBlock();
    openPopups.erase(std::find(openPopups.begin(), openPopups.end(), type));
    popup.Close(tween);
    EventBus::Dispatch(GameEventType::ClosePanel, type);
}

void PopupControl::UpdateDepths() {
    for (std::size_t a = 0; a < openPopups.size(); ++a) {
        const PopupType type = openPopups[a];
        const int depth = type == PopupType::loading      ? DEPTH_LOADING
                          : type == PopupType::transition ? DEPTH_TRANSITION
                                                          : DEPTH_BASE * static_cast<int>(a + 1);
        PopupAt(type).SetDepth(depth);
    }
}

void PopupControl::OpenBlock() {
    if (engine::SceneObject* b = block.Get()) b->SetActive(true);
}

void PopupControl::CloseBlock() {
    if (engine::SceneObject* b = block.Get()) b->SetActive(false);
}

void PopupControl::OpenLoading() { Open(PopupType::loading); }
void PopupControl::CloseLoading() { Close(PopupType::loading, false); }
void PopupControl::OpenLoading_Save() { Open(PopupType::loadingSave); }
void PopupControl::CloseLoading_Save() { Close(PopupType::loadingSave, false); }
void PopupControl::OpenLoading_Load() { Open(PopupType::loadingLoad); }
void PopupControl::CloseLoading_Load() { Close(PopupType::loadingLoad, false); }

PopupType PopupControl::GetTopPopupType() const { return openPopups.empty() ? PopupType::none : openPopups.back(); }

PopupBase* PopupControl::GetOpeningPopup(PopupType type) const { return IsOpen(type) ? &PopupAt(type) : nullptr; }

bool PopupControl::IsBlocked() const {
    const engine::SceneObject* b = block.Get();
    return (b && b->ActiveSelf()) || IsOpen(PopupType::loading) || IsOpen(PopupType::transition);
}
