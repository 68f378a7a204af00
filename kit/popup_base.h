// The base of every popup: its type, its opening tweens played forwards to open and backwards to close, and its drawing panels.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/widgets/widget.h"
#include "kit/popup_type.h"

class PopupControl;

// A popup is one object, present from the start and hidden; the popup control opens and
// closes it. Its opening tweens are the first tween of its own object and every tween of
// its direct children: a looping tween there would keep it opening for ever, so motions
// that loop (a spinner) live further down.
class PopupBase : public engine::Component {
public:
    PopupType popupType = PopupType::none;
    std::vector<engine::Ref<engine::Tween>> openingTweeners;
    engine::Ref<engine::Tween> maxDurationTweener;
    std::function<void()> onFinishOpening = [] {};
    std::function<void()> onClose = [] {};
    std::vector<engine::Ref<engine::Panel>> panels;  // by authored depth, ascending
    // The control that opened this popup's list; set by PopupControl::Init before Init, so
    // a popup's buttons can close it the way every other caller does.
    engine::Ref<PopupControl> popupControl;

    // Stores the type, collects the panels and the opening tweens. A closed popup stands
    // where its opening starts.
    virtual void Init(PopupType type);
    // Shows the object and plays the opening tweens forwards; without any, the opening
    // finishes at once.
    virtual void Open(std::function<void()> onFinishOpening, std::function<void()> onClose);
    // With tween, the opening tweens play backwards and the popup hides when the longest
    // is back at its start; without, it hides at once. Either way onClose runs, then
    // CloseEndPanel is dispatched.
    virtual void Close(bool tween);
    // Whether the back key may close this popup.
    virtual bool CanClose() { return true; }
    virtual void OnFinishOpening();

    // Panel i (in panels' order) gets depth + i.
    void SetDepth(int depth);

protected:
    void CollectPanels();
    void CollectOpeningTweens();
    // Runs onClose and dispatches CloseEndPanel.
    void OnCloseEnd();
};
