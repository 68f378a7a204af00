// The offer that slides in during play with every second puzzle laid out: a random hint or coin video with a sushi character beside it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "kit/event_bus.h"
#include "kit/game_event_type.h"

class PopupControl;
class RewardAdButton;
class TablePuzzle;

// Listens to the bus while its object is active. Each CreatePuzzle counts (except the first
// stage of beginner; daily puzzles always count), hides the offer and, from COUNT_FOR_SHOWING
// on, shows one variant after a whole number of seconds in [SHOW_TIMING_MIN, SHOW_TIMING_MAX]
// and starts counting again. ClearLevel hides it. A watched video ("ingame_Hint" /
// "ingame_Coin") hides the offer and credits the random amount through the reward popup.
class InGameRewardAdButton : public engine::Component {
public:
    static constexpr int COUNT_FOR_SHOWING = 2;
    static constexpr int SHOW_TIMING_MIN = 0;
    static constexpr int SHOW_TIMING_MAX = 0;

    struct Item {
        engine::Ref<engine::SceneObject> root;
        engine::Ref<RewardAdButton> btn;
        engine::Ref<engine::PositionTween> tweenPos;
        std::vector<engine::Ref<engine::SceneObject>> characters;
    };

    std::vector<Item> items;
    int stagePlayCount = 0;
    PopupControl* popupControl = nullptr;     // no reward popup without
    const TablePuzzle* catalogue = nullptr;  // beginner's first stage id; 1 without

    void Init();
    void HideAll();
    void Show();
    // The variant on screen, or -1.
    int ShownItem() const;

    void OnGameEvent_NoParam(GameEventType e);

    // Two variants under parent: one slides in from the right edge, one drops from above,
    // both at the top right of the game screen, each with three character pictures.
    static InGameRewardAdButton& Build(engine::SceneObject& parent);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Clicked(int rewardType);
    engine::StepHandle pendingShow_;
    bool subscribed_ = false;
    bool initialised_ = false;
};
