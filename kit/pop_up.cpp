// Freezing and releasing the touch areas.
#include "kit/pop_up.h"

#include "engine/collider.h"
#include "engine/world.h"

void PopUp::OnEnabled() {
    if (engine::SceneObject* bg = TransBG.Get()) bg->SetPosition({0, 0, 0});
    SetTouchAreas(false);
}

void PopUp::OnDisabled() {
    if (Object().IsDestroyed()) return;  // the world is taking it down: nobody is left to touch
    if (engine::SceneObject* bg = TransBG.Get()) bg->SetPosition({500, 500, 0});
    SetTouchAreas(true);
}

void PopUp::SetTouchAreas(bool enabled) {
    if (engine::World* world = GetWorld())
        for (engine::Collider2D* area : world->FindComponents<engine::Collider2D>(true)) area->enabled = enabled;
}
