// The title: the logo, the user's sushi character, the play button and the current pack's plate.
#pragma once

#include "engine/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "shell/base/scene_base.h"

// Play leads to the level selection. The options button stays disabled while there is no
// options screen to lead to. Entering runs the daily-puzzle check; leaving stops it.
class SceneTitle : public SceneBase {
public:
    engine::Ref<engine::Button> btnStartPlay, btnOption;
    engine::Ref<engine::Sprite> curPlayer, levelMark;
    engine::Ref<engine::Label> lblLevelMark;

    SceneType GetSceneType() const override { return SceneType::title; }
    void Init() override;
    void Enter() override;
    void Exit() override;

    // The picture of a character by its id (1 for the first); the first for an id without one.
    static std::string PlayerPicture(int playerID);

    static SceneTitle& Build(engine::SceneObject& parent);
};
