// Switches between the screens behind the full-screen transition, and remembers the screen before.
#pragma once

#include <vector>

#include "engine/scene_object.h"
#include "kit/mode_type.h"
#include "kit/popup_control.h"
#include "kit/scene_base.h"
#include "kit/scene_type.h"

// A change has two phases: the request opens the transition at once; the switch (Exit and
// Hide of the current screen, Show and Enter of the new one) runs when the transition has
// covered the screen. While a transition runs, further requests are dropped.
//
// The game manager's scene and popup operations forward to this changer and to the popup
// control; the changer reaches the popup control through its own field, so nothing here
// points up to the game manager.
class SceneChanger : public engine::Component {
public:
    // Element i is the screen of SceneType i; an empty entry has no screen.
    std::vector<engine::Ref<SceneBase>> scenes = std::vector<engine::Ref<SceneBase>>(kSceneTypeCount);
    engine::Ref<SceneBase> prevScene;
    engine::Ref<SceneBase> curScene;
    engine::Ref<PopupControl> popupControl;
    // Texts made a frame while the curtain holds (six frames): the stage list's fifty or
    // so, its rows waiting past the window's edges too, are made before it lifts.
    static constexpr int kTextsUnderCurtainPerFrame = 12;

    // Each screen, in list order: Init, then Hide.
    void Init();
    // A type without a screen is a programming error (std::out_of_range), raised before
    // anything changes.
    void ChangeTo(SceneType type);
    void ChangeToPrev();
    void ChangeToSelectStage(ModeType stageType);
    // Sets the stage, stores the current pack as the user's (ChangeStageType) and enters the
    // game: behind the transition, or at once for a run that starts there (tests and tools,
    // never a change the player makes).
    void ChangeToGame(int stageID, bool atOnce = false);
    void ChangeToDailyPuzzle();
    SceneType GetCurSceneType() const;

    // Loads the engine scene that holds the game manager and every screen.
    static void ChangeToLobby();
    static constexpr const char* LOBBY_SCENE = "PP_Lobby";

private:
    SceneBase& SceneAt(SceneType type) const;
    void Switch(SceneBase& next);
};
