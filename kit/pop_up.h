// An older backdrop component: while it is shown, every 2D touch area of the loaded scenes is switched off.
#pragma once

#include "engine/scene_object.h"

// When its object becomes active, TransBG moves to the origin and every Collider2D in the
// world is disabled; when it becomes inactive, TransBG moves to (500, 500, 0) and every
// Collider2D is enabled again, including ones that were off before.
class PopUp : public engine::Component {
public:
    engine::Ref<engine::SceneObject> TransBG;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void SetTouchAreas(bool enabled);
};
