#include "engine/core/Math.h"

#include <numbers>

namespace Engine {

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    constexpr float kHalfRadians = std::numbers::pi_v<float> / 360.0f;
    auto axis = [](float angle, Vector3 a) {
        float s = std::sin(angle * kHalfRadians);
        return Quaternion{a.x * s, a.y * s, a.z * s, std::cos(angle * kHalfRadians)};
    };
    // Applied z first, then x, then y.
    return axis(yDegrees, Vector3::Up()) * axis(xDegrees, Vector3::Right()) *
           axis(zDegrees, Vector3::Forward());
}

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u x v) + 2u x (u x v), with u the vector part.
    Vector3 u{q.x, q.y, q.z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vector3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

}  // namespace Engine
