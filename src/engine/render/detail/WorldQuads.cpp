#include "engine/render/detail/WorldQuads.h"

#include "engine/core/Services.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DecalSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
// A blob shadow is this much wider than its mesh's footprint, this dark right under it, and fades out
// completely this high above the ground.
constexpr float ShadowSpread = 1.3f;
constexpr float ShadowDarkness = 0.4f;
constexpr float ShadowFadeHeight = 4.0f;
// Decals fade out over this last part of their lifetime.
constexpr float DecalFadeShare = 0.2f;
// Raised off the surface so it never fights with it for depth.
constexpr float SurfaceLift = 0.02f;

struct FacingQuad {
    float depth;
    glm::vec3 centre;
    glm::vec2 size;
    glm::vec4 color;
    QuadShape shape;
};

QuadShape ShapeOf(BillboardShape shape) {
    switch (shape) {
    case BillboardShape::Circle:
        return QuadShape::Circle;
    case BillboardShape::Tear:
        return QuadShape::Tear;
    case BillboardShape::Smile:
        return QuadShape::Smile;
    case BillboardShape::Quad:
        break;
    }
    return QuadShape::Square;
}
// The height of the ground below a point: the nearest static collider (moving bodies, the
// character's own bones among them, do not count), else the environment's ground height. Drawing only
// peeks at the physics world, so that a run with a window plays out as the same run without one.
float GroundBelow(const glm::vec3& point, const Environment& environment, const PhysicsWorld* physics) {
    if (physics)
        for (const RaycastHit& hit : physics->PeekRaycastAll(point, {0, -1, 0}, ShadowFadeHeight))
            if (hit.collider && !hit.collider->AttachedBody())
                return hit.point.y;
    return environment.groundHeight;
}

void AddDecals(const DecalSystem& decals, QuadBatch& out) {
    for (const Decal& decal : decals.Decals()) {
        const SceneNode* node = decal.node.Get();
        if (!node || !node->Object().ActiveInScene())
            continue;
        glm::vec4 color = decal.color;
        if (decal.lifetime > 0.0f)
            color.a *=
                std::clamp((decal.lifetime - decal.age) / (decal.lifetime * DecalFadeShare), 0.0f, 1.0f);
        const glm::vec3 normal = DecalSystem::WorldNormal(decal);
        out.AddOnSurface(DecalSystem::WorldPoint(decal) + normal * (SurfaceLift * 0.25f), normal, decal.size,
                         color, QuadShape::Circle);
    }
}
} // namespace

void CollectSurfaceQuads(const Scene& scene, const Environment& environment, const Services& services,
                         bool blobShadows, QuadBatch& out) {
    for (const MeshRenderer* mesh :
         blobShadows ? scene.FindBehaviours<MeshRenderer>() : std::vector<MeshRenderer*>{}) {
        if (!mesh->blobShadow)
            continue;
        const SceneNode& node = mesh->Node();
        const glm::vec3 position = node.Position();
        const glm::vec3 extent = glm::abs(mesh->size * node.LossyScale());
        const float ground = GroundBelow(position, environment, services.physics);
        const float height = position.y - ground;
        const float fade = std::clamp(1.0f - height / ShadowFadeHeight, 0.0f, 1.0f);
        if (fade <= 0.0f || height < -SurfaceLift)
            continue;
        out.AddOnSurface({position.x, ground + SurfaceLift, position.z}, {0, 1, 0},
                         std::max(extent.x, extent.z) * ShadowSpread,
                         {0.0f, 0.0f, 0.0f, ShadowDarkness * fade}, QuadShape::SoftDisc);
    }
    if (services.decals)
        AddDecals(*services.decals, out);
}

void CollectFacingQuads(const Scene& scene, const Camera& camera, QuadBatch& out) {
    const SceneNode& eye = camera.Node();
    const glm::vec3 eyePosition = eye.Position();
    const glm::vec3 forward = eye.Forward();
    std::vector<FacingQuad> quads;
    for (const Billboard* sign : scene.FindBehaviours<Billboard>()) {
        const SceneNode& node = sign->Node();
        const glm::vec3 centre = node.Position();
        const glm::vec2 size = sign->size * glm::vec2(node.LossyScale());
        quads.push_back(
            {glm::dot(centre - eyePosition, forward), centre, size, sign->color, ShapeOf(sign->Shape())});
    }
    for (const ParticleSystem* system : scene.FindBehaviours<ParticleSystem>())
        for (const Particle& particle : system->Particles())
            quads.push_back({glm::dot(particle.position - eyePosition, forward), particle.position,
                             glm::vec2(particle.size), particle.color, QuadShape::SoftDisc});
    std::sort(quads.begin(), quads.end(),
              [](const FacingQuad& a, const FacingQuad& b) { return a.depth > b.depth; });
    const glm::vec3 right = eye.Right();
    const glm::vec3 up = eye.Up();
    for (const FacingQuad& quad : quads)
        out.Add(quad.centre, quad.size, right, up, quad.color, quad.shape);
}

} // namespace Engine
