#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Conventions: one unit is one metre, x right, y up, forward +z. Euler angles are in degrees as
// (pitch about x, yaw about y, roll about z), applied roll first, then pitch, then yaw:
// rotation = yaw * pitch * roll. Positive yaw turns forward towards +x; positive pitch tilts it down.
namespace Engine::Math {

constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
constexpr float RadToDeg = 57.29578f;

glm::quat FromEuler(const glm::vec3& degrees);
glm::vec3 ToEuler(const glm::quat& rotation);

// The angle in degrees between two rotations; differences below about 0.163 degrees count as none.
float AngleBetween(const glm::quat& a, const glm::quat& b);
// Turns `from` towards `to` by at most maxDegrees, landing exactly on `to` when close enough.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// Moves `from` towards `to` by at most maxStep, landing exactly on `to` when the rest is no longer.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep);
// Moves a scalar towards a target by at most maxDelta.
float MoveTowards(float from, float to, float maxDelta);
// Unit vector from `from` to `to`; zero when the points are at most 0.00001 apart.
glm::vec3 Direction(const glm::vec3& from, const glm::vec3& to);
// Unit vector along v; zero when v is at most 0.00001 long.
glm::vec3 Normalized(const glm::vec3& v);
// The rotation that turns forward (+z) onto `forward`, keeping `up` as upright as possible.
// A zero `forward` gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = Up);

} // namespace Engine::Math
