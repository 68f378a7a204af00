// A rotation as a unit quaternion, for the easing helpers' spring toward a target rotation.
#pragma once

#include <cmath>

#include "engine/vector.h"

// (0, 0, 0, 1) is no rotation.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    friend bool operator==(Quaternion, Quaternion) = default;

    // The rotation by angle (radians) about a unit axis.
    static Quaternion AngleAxis(float angle, engine::Vector3 axis) {
        const float s = std::sin(angle * 0.5f);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
    }

    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Spherical interpolation along the shorter arc, k clamped to [0, 1]. q and -q are the
    // same rotation, so the target is flipped when that brings it nearer.
    static Quaternion Slerp(Quaternion from, Quaternion to, float k);
};
