// 2D touch areas: a rectangle in its object's space that the gesture kit picks.
#pragma once

#include "engine/camera.h"
#include "engine/scene_object.h"

namespace engine {

// Picking order under a finger, topmost first: the interface camera's colliders over the
// main camera's; then the larger depth (the widget layer sets it from panel and widget
// depth; board objects leave it at 0); then the larger sorting order of the object; then
// the one later in the tree (drawn later). Inactive, destroyed or disabled colliders are
// never picked. An interface collider that shields the interface only stops touches meant
// for the interface: where a main camera's collider lies under the finger, that one is
// picked instead.
class Collider2D : public Component {
public:
    Rect2D rect{{0, 0}, {1, 1}};  // in the object's own space
    View view = View::Main;
    int depth = 0;
    bool enabled = true;
    bool shieldsInterfaceOnly = false;  // for an interface collider; see above

    // Whether the world point lies inside the rectangle as the object's transform places it.
    bool Contains(Vector3 worldPoint) const;
};

}  // namespace engine
