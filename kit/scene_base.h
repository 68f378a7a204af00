// The base of every screen: one scene object with its interface root, shown and entered by the scene changer.
#pragma once

#include "engine/scene_object.h"
#include "kit/game_event_type.h"
#include "kit/scene_type.h"

// Whether the device may dim and sleep while a screen is shown.
enum class SleepTimeout { SystemSetting, NeverSleep };

// Screens live for the run: Init once at start-up, then Show/Enter and Exit/Hide any number
// of times. Between Enter and Exit the screen's OnGameEvent hears the bus's events.
// The per-frame hook is the component's OnUpdate (while the screen's object is active).
class SceneBase : public engine::Component {
public:
    engine::Ref<engine::SceneObject> uiRoot;

    virtual SceneType GetSceneType() const = 0;
    virtual void Init();
    virtual void Show();
    virtual void Hide();
    // Screens that extend Enter call the base first and then dispatch ChangeScene.
    virtual void Enter();
    virtual void Exit();
    virtual void OnGameEvent(GameEventType e);

    // The current world's sleep setting, for the front end to apply; the system's until a
    // screen asks otherwise.
    static SleepTimeout GetSleepTimeout();
    static void SetSleepTimeout(SleepTimeout timeout);
};
