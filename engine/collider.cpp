// Whether a point lies on a 2D touch area.
#include "engine/collider.h"

namespace engine {

bool Collider2D::Contains(Vector3 worldPoint) const {
    const Affine world = Object().WorldMatrix();
    // Put the point in the object's own plane before asking, so a touch area's depth never matters.
    worldPoint.z = world.t.z;
    const Vector3 local = world.Inverse().Apply(worldPoint);
    return rect.Contains({local.x, local.y});
}

}  // namespace engine
