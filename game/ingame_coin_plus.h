// The floating "+N" that rises and fades over a collected board coin, one of a small pool.
#pragma once

#include "engine/camera.h"
#include "engine/scene_object.h"
#include "engine/tween.h"
#include "engine/widgets/label.h"

// Lives on an interface object. Play places it over a board point (projected through the
// board camera and back through the interface camera), rises MOVE_DISTANCE while it fades,
// and is free again when the fade ends.
class IngameCoinPlus : public engine::Component {
public:
    float MOVE_DISTANCE = 200;  // interface units risen
    engine::Ref<engine::Label> lblDesc;
    engine::Ref<engine::AlphaTween> tweenAlpha;
    engine::Ref<engine::PositionTween> tweenPos;
    engine::Camera* mainCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    bool acting = false;

    // Takes both cameras, stops both tweens, makes the label opaque, hooks the fade's end,
    // gives the rise the fade's duration and hides itself.
    void Init();
    void Play(engine::Vector3 target, int count);
    bool IsActing() const { return acting; }
    void OnFinishAct();

    // The label as the lobby makes it under an interface parent; the caller calls Init.
    static IngameCoinPlus& Build(engine::SceneObject& parent, const std::string& name);
};
