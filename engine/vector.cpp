// Composition, inversion and box mapping of affine transforms.
#include "engine/vector.h"

#include <numbers>

namespace engine {

// Builds affine maps from position, angles and scale, chains them, inverts them and carries boxes
// through them. The linear part lives in m and the translation in t, which the header's Apply adds
// last. Scale multiplies the columns of the rotation, so a point is scaled first, then turned,
// then moved.
Affine Affine::Compose(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    constexpr float kRad = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(eulerDegrees.x * kRad), sx = std::sin(eulerDegrees.x * kRad);
    const float cy = std::cos(eulerDegrees.y * kRad), sy = std::sin(eulerDegrees.y * kRad);
    const float cz = std::cos(eulerDegrees.z * kRad), sz = std::sin(eulerDegrees.z * kRad);
    // R = Ry * Rx * Rz, so z turns first.
    const float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    const float s[3] = {scale.x, scale.y, scale.z};
    Affine a;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * s[j];
    a.t = position;
    return a;
}

Affine Affine::operator*(const Affine& o) const {
    Affine a;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    // The right-hand translation passes through this whole transform, since M1(M2 p + t2) + t1 has
    // M1 t2 + t1 as its constant part.
    a.t = Apply(o.t);
    return a;
}

Affine Affine::Inverse() const {
    const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                      m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                      m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Affine inv;
    // A uniform scale of 0.00005 has determinant 1.25e-13 and already counts as having no inverse.
    if (std::abs(det) < 1e-12f) {
        for (auto& row : inv.m)
            for (float& v : row) v = 0.0f;
        return inv;
    }
    const float k = 1.0f / det;
    inv.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
    inv.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    inv.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    inv.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
    inv.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    inv.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    inv.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
    inv.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    inv.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    // Needs the finished linear part, as p = M⁻¹p' - M⁻¹t. With scale 2 and t.x = 6, this gives
    // -3.
    inv.t = -inv.ApplyVector(t);
    return inv;
}

Bounds Affine::Apply(const Bounds& b) const {
    const float e[3] = {b.extents.x, b.extents.y, b.extents.z};
    float out[3];
    // Absolute values pick the farthest corner per axis: extents (1, 1, 0) turned 45 degrees about
    // z become about (1.41, 1.41, 0).
    for (int i = 0; i < 3; ++i) out[i] = std::abs(m[i][0]) * e[0] + std::abs(m[i][1]) * e[1] + std::abs(m[i][2]) * e[2];
    return {Apply(b.center), {out[0], out[1], out[2]}};
}

}  // namespace engine
