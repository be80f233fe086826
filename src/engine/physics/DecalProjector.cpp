/*
 * Finds which collider of a body was hit and hands the decal system a mark fixed to that
 * collider's node. A short ray through the point is tried first, as it gives the true surface
 * normal; the collider with the nearest centre is the fallback.
 */
#include "engine/physics/DecalProjector.h"

#include "engine/core/Services.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DecalSettings.h"
#include "engine/physics/DecalSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <limits>

namespace Engine {

namespace {
// The ray that finds the struck part starts this far before the point and ends as far beyond it.
constexpr float ProbeReach = 0.3f;
} // namespace

void DecalProjector::Project(const DecalSettings& settings, const glm::vec3& point,
                             const glm::vec3& direction) {
    DecalSystem* decals = GetServices().decals;
    // Sensor colliders (an enemy's presence for blast queries) are not parts of the body.
    std::vector<Collider*> parts = Object().GetBehavioursInChildren<Collider>();
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [](const Collider* collider) { return collider->layer == Layer::Sensor; }),
                parts.end());
    if (!decals || parts.empty())
        return;

    const glm::vec3 along = Math::Normalized(direction);
    Collider* part = nullptr;
    // Stays in use when the ray misses every part: the mark then faces back along the direction of
    // travel.
    glm::vec3 normal = -along;
    PhysicsWorld* physics = GetServices().physics;
    if (physics && along != glm::vec3(0.0f))
        for (const RaycastHit& hit :
             physics->RaycastAll(point - along * ProbeReach, along, 2.0f * ProbeReach))
            if (std::find(parts.begin(), parts.end(), hit.collider) != parts.end()) {
                part = hit.collider;
                normal = hit.normal;
                break;
            }
    if (!part) {
        float nearest = std::numeric_limits<float>::max();
        for (Collider* candidate : parts) {
            const float distance = glm::distance(candidate->WorldCenter(), point);
            if (distance < nearest) {
                nearest = distance;
                part = candidate;
            }
        }
        // Only a zero direction leaves the normal zero here. It is then taken from the part's
        // centre towards the point, or straight up if that gives nothing either.
        if (normal == glm::vec3(0.0f))
            normal = Math::Direction(part->WorldCenter(), point);
        if (normal == glm::vec3(0.0f))
            normal = Math::Up;
    }

    SceneNode& node = part->Node();
    Decal decal;
    decal.node = &node;
    decal.localPoint = node.InverseTransformPoint(point);
    // Only the rotation is undone, so the node's scale does not bend the normal;
    // DecalSystem::WorldNormal applies the same rotation again.
    decal.localNormal = glm::inverse(node.Rotation()) * normal;
    // The look is copied into the mark, so later changes to the settings leave existing marks as
    // they are.
    decal.size = settings.size;
    decal.color = settings.color;
    decal.lifetime = settings.lifetime;
    decals->Add(*this, std::move(decal), settings.maxCount);
}

} // namespace Engine
