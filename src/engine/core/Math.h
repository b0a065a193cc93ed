/*
 * Small value types for positions, rotations and colours, passed by value and computed component
 * by component. Vector operators build on one another, so distance is the magnitude of a
 * difference and interpolation is a scaled difference added to the start. Rotations are composed
 * by multiplying quaternions and applied by multiplying a quaternion with a vector; both products
 * are defined out of line.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace Engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    // Divides without a check, so `s` must not be 0: a zero vector divided by its own magnitude
    // gives NaN components.
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;

    // Component-wise product.
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // `t` is not clamped: 0 gives `a`, 1 gives `b`, and 1.5 goes half the distance past `b`.
    // Callers that must stop at the ends clamp it first.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
};

// A rotation. Only what transforms need: composition, rotating a vector, Euler angles.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Degrees, applied z, then x, then y (as the editor's Euler angles).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    // Negating the vector part gives the conjugate, which equals the inverse only for a quaternion
    // of length 1.
    [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }

    // The right-hand rotation acts first: `(a * b) * v` turns `v` by `b`, then by `a`, so swapping
    // the operands generally changes the result.
    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

// An 8-bit RGBA colour; templates write it as "#rrggbb" or "#rrggbbaa".
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    friend bool operator==(Color a, Color b) = default;
};

}  // namespace Engine
