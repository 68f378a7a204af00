// What the device back key (escape on a desktop) does on each screen: leave the screen, or close the top popup.
#pragma once

#include <functional>
#include <map>

#include "engine/scene_object.h"

namespace engine {
class World;
}
#include "kit/back_key_receiver.h"
#include "kit/popup_control.h"
#include "kit/scene_type.h"
#include "shell/scene_changer.h"

// Every frame in which the back key went down, the handler of the current screen runs. A
// screen may be left when input is not blocked and no popup is open; otherwise the key
// closes the top popup (at once, and only if it agrees), hands itself to a clear panel, or
// does nothing while blocked.
class BackButtonControl : public engine::Component {
public:
    BackButtonControl(SceneChanger& sceneChanger, PopupControl& popupControl);

    std::map<SceneType, std::function<void()>> backBtnHandlers;
    std::function<void()> backBtnHandler = [] {};
    // The game manager's OpenPausePanel, for the game and daily puzzle screens; set by the
    // owner, nothing until then.
    std::function<void()> openPausePanel = [] {};

    // Selects the handler of sceneType, or one that does nothing for a screen without one.
    void Init(SceneType sceneType);

protected:
    void OnUpdate() override;

private:
    // Whether the middle of the screen is held by a touch area outside the lobby's tree.
    bool CoveredFromOutside(engine::World& world) const;
    bool CanLeaveScreen() const;
    void CloseTopPopup();
    // The handler that does leave, when the screen may be left, and closes the top popup otherwise.
    std::function<void()> Handler(std::function<void()> leave);

    engine::Ref<SceneChanger> sceneChanger_;
    engine::Ref<PopupControl> popupControl_;
};
