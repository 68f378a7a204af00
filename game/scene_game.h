// The game screen: hosts the stage controller, switches touch input with the popups and tutorials, and keeps the screen awake.
#pragma once

#include "engine/scene_object.h"
#include "game/game_controller.h"
#include "kit/scene_base.h"

class PopupControl;

class SceneGame : public SceneBase {
public:
    engine::Ref<GameController> gameController;
    PopupControl* popupControl = nullptr;  // touch input stays on without
    bool tutorialRunning = false;

    SceneType GetSceneType() const override { return SceneType::Game; }
    // Finds its controller among its children and initialises it.
    void Init() override;
    // Keeps the screen awake, enters the controller and lays out GlobalData's stage.
    void Enter() override;
    // Leaves the controller and puts every block away.
    void Exit() override;
    void OnGameEvent(GameEventType e) override;
    // The application came back from the background.
    void OnApplicationResume();

    bool IsEntered() const { return entered_; }

protected:
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    bool entered_ = false;
};
