// Spherical interpolation of rotations.
#include "kit/quaternion.h"

#include <algorithm>

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    float cosine = Dot(from, to);
    if (cosine < 0.0f) {
        to = {-to.x, -to.y, -to.z, -to.w};
        cosine = -cosine;
    }
    float a = 1.0f - k;
    float b = k;
    // Nearly the same rotation: the sine below would be too small to divide by, and a
    // straight blend is as good there.
    if (cosine < 0.9995f) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        a = std::sin((1.0f - k) * angle) / sine;
        b = std::sin(k * angle) / sine;
    }
    Quaternion q{a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z, a * from.w + b * to.w};
    const float length = std::sqrt(Dot(q, q));
    if (length > 0.0f) q = {q.x / length, q.y / length, q.z / length, q.w / length};
    return q;
}
