#pragma once
// Vectors, rotations and colours as the whole engine uses them.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // unit quaternion; glm stores w, x, y, z
using Mat4 = glm::mat4;

// RGBA colour with float channels 0..1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last), as designers expect
// from authored scenes: a rotation of (0, 0, 30) tilts an object 30 degrees about its forward axis.
Quat QuatFromEulerDegrees(const Vec3& degrees);
// Euler angles in degrees (each 0..360) of a rotation, the inverse of QuatFromEulerDegrees.
Vec3 EulerDegreesFromQuat(const Quat& q);

constexpr Vec3 VEC3_UP{0, 1, 0};
constexpr Vec3 VEC3_RIGHT{1, 0, 0};
constexpr Vec3 VEC3_FORWARD{0, 0, 1};

}  // namespace engine
