/*
 * Works out on each call which primitive and colour a mesh has and stores nothing, so a change to
 * its fields or to a body's material shows at the next call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/BodyRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

MeshKind MeshRenderer::Kind() const {
    if (mesh == "sphere")
        return MeshKind::Sphere;
    if (mesh == "capsule")
        return MeshKind::Capsule;
    if (mesh == "cylinder")
        return MeshKind::Cylinder;
    if (mesh == "cone")
        return MeshKind::Cone;
    if (mesh == "plane")
        return MeshKind::Plane;
    return MeshKind::Box;
}

SurfaceLook MeshRenderer::Look() const {
    if (const BodyRenderer* body = Object().GetBehaviourInParents<BodyRenderer>(); body && body->material)
        return {body->material->color, body->material->unlit};
    if (material)
        return {material->color, material->unlit};
    // A bare colour has no unlit flag of its own, so it is lit.
    return {color, false};
}

} // namespace Engine
