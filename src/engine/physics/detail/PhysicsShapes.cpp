/*
 * Turns a collider's description and its node's scale into Bullet shapes and the numbers that go
 * with them. The helpers at the top do the scaling and hold sizes above a small minimum. Shape
 * building, volume and inner radius all take their sizes from these helpers, so mass and sweep
 * figures match the shape that really collides. A change to a scaling rule belongs in the helpers,
 * or the three drift apart.
 */
#include "engine/physics/detail/PhysicsShapes.h"

#include "engine/physics/detail/BulletConvert.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace Engine::PhysicsDetail {

namespace {
constexpr float MinExtent = 0.001f;
constexpr float DefaultBoxMargin = 0.04f;

// The capsule's radius is scaled by the larger of the two cross axes, its length by its own axis.
float CapsuleRadius(const ShapeSpec& spec, const glm::vec3& scale) {
    // A mirrored node has a negative scale, which must not give a negative radius. With direction
    // 1, radius 0.5 and scale (2, 3, -4), the cross axes are z and x, so the radius is 0.5 * 4 =
    // 2.
    const glm::vec3 s = glm::abs(scale);
    const int axis = std::clamp(spec.direction, 0, 2);
    const float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return std::max(spec.radius * cross, MinExtent);
}

float CapsuleLength(const ShapeSpec& spec, const glm::vec3& scale) {
    const int axis = std::clamp(spec.direction, 0, 2);
    // Height counts the round ends, so it may not fall below two radii: callers subtract those to
    // get the cylinder, which would otherwise turn negative. A capsule too short for its radius
    // becomes a sphere.
    return std::max(spec.height * std::abs(scale[axis]), 2.0f * CapsuleRadius(spec, scale));
}

glm::vec3 BoxHalfExtents(const ShapeSpec& spec, const glm::vec3& scale) {
    return glm::max(glm::abs(spec.size * scale) * 0.5f, glm::vec3(MinExtent));
}

float SphereRadius(const ShapeSpec& spec, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    return std::max(spec.radius * std::max({s.x, s.y, s.z}), MinExtent);
}
} // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ShapeSpec& spec, const glm::vec3& scale) {
    switch (spec.kind) {
    case ShapeSpec::Kind::Box: {
        const glm::vec3 half = BoxHalfExtents(spec, scale);
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        // The margin lies inside the box; thin boards need a thinner one.
        const float smallest = std::min({half.x, half.y, half.z});
        // A half extent of 0.01 gives a margin of 0.005; from 0.08 upwards the default holds.
        box->setMargin(std::min(DefaultBoxMargin, smallest * 0.5f));
        return box;
    }
    case ShapeSpec::Kind::Sphere:
        return std::make_unique<btSphereShape>(SphereRadius(spec, scale));
    case ShapeSpec::Kind::Capsule: {
        const float radius = CapsuleRadius(spec, scale);
        // Bullet's capsules take the distance between the centres of the two caps, not the full
        // height.
        const float cylinder = CapsuleLength(spec, scale) - 2.0f * radius;
        switch (std::clamp(spec.direction, 0, 2)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    }
    return nullptr;
}

glm::vec3 ScaledCenter(const ShapeSpec& spec, const glm::vec3& scale) {
    // The sign of the scale is kept here, unlike for sizes: mirroring moves the centre to the
    // node's other side.
    return spec.center * scale;
}

float ShapeVolume(const ShapeSpec& spec, const glm::vec3& scale) {
    constexpr float Pi = 3.14159265f;
    switch (spec.kind) {
    case ShapeSpec::Kind::Box: {
        const glm::vec3 half = BoxHalfExtents(spec, scale);
        return 8.0f * half.x * half.y * half.z;
    }
    case ShapeSpec::Kind::Sphere: {
        const float r = SphereRadius(spec, scale);
        return 4.0f / 3.0f * Pi * r * r * r;
    }
    case ShapeSpec::Kind::Capsule: {
        const float r = CapsuleRadius(spec, scale);
        const float cylinder = CapsuleLength(spec, scale) - 2.0f * r;
        return Pi * r * r * cylinder + 4.0f / 3.0f * Pi * r * r * r;
    }
    }
    return 0.0f;
}

float InnerRadius(const ShapeSpec& spec, const glm::vec3& scale) {
    switch (spec.kind) {
    case ShapeSpec::Kind::Box: {
        const glm::vec3 half = BoxHalfExtents(spec, scale);
        return std::min({half.x, half.y, half.z});
    }
    case ShapeSpec::Kind::Sphere:
        return SphereRadius(spec, scale);
    case ShapeSpec::Kind::Capsule:
        // The length is at least two radii, so the radius is what limits the inner sphere.
        return CapsuleRadius(spec, scale);
    }
    return MinExtent;
}

} // namespace Engine::PhysicsDetail
