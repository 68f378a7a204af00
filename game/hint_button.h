// The hint button on the game screen: offer a hint, pause hint mode, resume it; the stored hint count beside it.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "kit/game_event_type.h"

class PopupControl;

// Three buttons, one shown at a time. In Normal a press opens the hint popup, whose
// confirmation spends a stored hint and whose reward (a coin purchase or a video) spends
// none; either starts hint mode through onUse. Using pauses hint mode, Pause resumes it
// (resuming spends nothing). Without a hint popup to open, the Normal button is disabled.
class HintButton : public engine::Component {
public:
    enum class State { Normal = 0, Using = 1, Pause = 2 };

    std::array<engine::Ref<engine::Button>, 3> states;
    engine::Ref<engine::Label> lblHintNum;
    engine::Ref<engine::SceneObject> tweener;  // what the attention animation scales
    std::function<void()> onUse = [] {};
    std::function<void()> onPause = [] {};
    PopupControl* popupControl = nullptr;

    State CurrentState() const { return state_; }

    // Takes the controller's actions, wires the three buttons and listens to the bus for the run.
    void Init(std::function<void()> onUse, std::function<void()> onPause);
    void Set();
    void UseHint();
    void SetPause();
    void UpdateHintCount();
    void PlayAni();
    void StopAni();
    bool IsAnimating() const { return animating_; }

    void OnClick_Normal();
    void OnClick_Using();
    void OnClick_Pause();

    void OnGameEvent_NoParam(GameEventType e);

    // The three pill buttons and the count badge under parent at a point of the interface.
    static HintButton& Build(engine::SceneObject& parent, engine::Vector3 at, float width, float height);

protected:
    void OnDestroyed() override;

private:
    void Show(State state);
    State state_ = State::Normal;
    bool subscribed_ = false;
    bool animating_ = false;
};
