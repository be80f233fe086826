/*
 * Converts between Euler angles and quaternions and steps rotations, points and scalars towards
 * targets. The stepping functions return the target itself once it is within reach, so repeated
 * calls end exactly on it. Inputs too short to have a direction give a zero vector or the identity
 * instead of a division by zero.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

namespace {
constexpr float DirectionEpsilon = 0.00001f;
} // namespace

glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Up) * glm::angleAxis(r.x, Right) * glm::angleAxis(r.z, Forward);
}

glm::vec3 ToEuler(const glm::quat& rotation) {
    // With R = Ry(yaw) Rx(pitch) Rz(roll): R[1][2] = -sin(pitch), R[0][2] / R[2][2] give yaw and
    // R[1][0] / R[1][1] give roll. glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the element slightly past 1, where asin gives NaN.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis. Roll stays 0 and yaw
        // takes the combined turn: pitch 90, yaw 50, roll 20 comes back as 90, 30, 0.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(pitch, yaw, roll));
    for (int i = 0; i < 3; ++i)
        if (degrees[i] < 0.0f)
            degrees[i] += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, so this second pass keeps results
    // in [0, 360).
    for (int i = 0; i < 3; ++i)
        if (degrees[i] >= 360.0f)
            degrees[i] -= 360.0f;
    return degrees;
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation; the absolute value measures the shorter way round.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    if (d > 1.0f - 0.000001f)
        return 0.0f;
    return 2.0f * std::acos(d) * RadToDeg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    if (angle == 0.0f)
        return to;
    // The share of the turn to make: 30 degrees of a 90 degree gap gives t = 1/3.
    const float t = maxDegrees / angle;
    if (t >= 1.0f)
        return to;
    return glm::normalize(glm::slerp(from, to, t));
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f)
        return to;
    return from + delta / distance * maxStep;
}

float MoveTowards(float from, float to, float maxDelta) {
    if (std::abs(to - from) <= maxDelta)
        return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

glm::vec3 Direction(const glm::vec3& from, const glm::vec3& to) {
    return Normalized(to - from);
}

glm::vec3 Normalized(const glm::vec3& v) {
    const float length = glm::length(v);
    if (length <= DirectionEpsilon)
        return glm::vec3(0.0f);
    return v / length;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = Normalized(forward);
    if (f == glm::vec3(0.0f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 right = glm::cross(up, f);
    // `forward` runs along `up`, so another axis has to stand in. For straight up, Forward is
    // used, giving right = -x and up = +z.
    if (glm::length(right) <= DirectionEpsilon)
        right = glm::cross(std::abs(f.z) < 0.9f ? Forward : Right, f);
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

} // namespace Engine::Math
