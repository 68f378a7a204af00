// Opens and closes the popups: the list of open ones in opening order, their drawing depths, and the input blocker.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "kit/popup_base.h"
#include "kit/popup_type.h"

class PopupControl : public engine::Component {
public:
    // Element i is the popup of PopupType i; values without a popup hold an empty entry.
    std::vector<engine::Ref<PopupBase>> popups = std::vector<engine::Ref<PopupBase>>(kPopupListSize);
    // A full-screen touch area over everything: active means input is blocked.
    engine::Ref<engine::SceneObject> block;

    const int DEPTH_BASE = 10;
    const int DEPTH_TRANSITION = 1000;
    const int DEPTH_LOADING = 1100;

    std::vector<PopupType> openPopups;  // the last is the top

    // Each popup: Init with its index as its type, then hidden.
    void Init();

    // Opens type unless it is open already (then nothing happens and the answer is null).
    // onClose runs once the popup has closed. A type without a popup is a programming
    // error (std::out_of_range).
    PopupBase* Open(PopupType type, std::function<void()> onClose = {});
    // The same, answered as the popup's own class T. A popup of type that is not a T is a
    // programming error (std::logic_error), raised before anything opens.
    template <class T>
    T* Open(PopupType type, std::function<void()> onClose = {});
    // Closes type if it is open. Depths of the popups left are not recomputed until the
    // next opening.
    void Close(PopupType type, bool tween);

    void OpenBlock();
    void CloseBlock();
    void OpenLoading();
    void CloseLoading();
    void OpenLoading_Save();
    void CloseLoading_Save();
    void OpenLoading_Load();
    void CloseLoading_Load();

    PopupType GetTopPopupType() const;  // none when nothing is open
    PopupBase* GetOpeningPopup(PopupType type) const;
    // The open popup of type as a T; null when it is not open or not a T.
    template <class T>
    T* GetOpeningPopup(PopupType type) const {
        return dynamic_cast<T*>(GetOpeningPopup(type));
    }
    bool IsOpen(PopupType type) const;
    // The blocker is active, or the loading popup or the transition is open.
    bool IsBlocked() const;
    bool IsPopupOpening() const { return !openPopups.empty(); }

    // The popup of type, open or not; std::out_of_range when there is none.
    PopupBase& PopupAt(PopupType type) const;
    // The same as its own class T; std::logic_error when it is not a T.
    template <class T>
    T& PopupAt(PopupType type) const;

private:
    void UpdateDepths();
};

template <class T>
T& PopupControl::PopupAt(PopupType type) const {
    T* popup = dynamic_cast<T*>(&PopupAt(type));
    if (!popup) throw std::logic_error("PopupControl: the popup for " + std::string(EnumName(type)) + " is of another class");
    return *popup;
}

template <class T>
T* PopupControl::Open(PopupType type, std::function<void()> onClose) {
    PopupAt<T>(type);
    return static_cast<T*>(Open(type, std::move(onClose)));
}
