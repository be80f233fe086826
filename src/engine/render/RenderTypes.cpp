/*
 * Ties text names to the render classes and their public fields, so that data can describe them.
 * Each chain opens with a type's name and then pairs field names with member pointers, which carry
 * the class and value type.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Billboard.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

void RegisterRenderTypes(TypeRegistry& types) {
    // Material is an asset and the other types are behaviours, in line with their base classes.
    // These strings are the ones data files write, so renaming one breaks files that use it.
    types.Asset<Material>("Material").Field("color", &Material::color).Field("unlit", &Material::unlit);
    types.Behaviour<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane);
    // The mesh name here and the billboard's shape are plain text; Kind and Shape interpret them,
    // and a misspelt name ends up as a box or a quad.
    types.Behaviour<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("color", &MeshRenderer::color)
        .Field("material", &MeshRenderer::material)
        .Field("blobShadow", &MeshRenderer::blobShadow);
    types.Behaviour<BodyRenderer>("BodyRenderer").Field("material", &BodyRenderer::material);
    types.Behaviour<Billboard>("Billboard")
        .Field("shape", &Billboard::shape)
        .Field("color", &Billboard::color)
        .Field("size", &Billboard::size);
    types.Behaviour<Environment>("Environment")
        .Field("skyTop", &Environment::skyTop)
        .Field("skyHorizon", &Environment::skyHorizon)
        .Field("sunDirection", &Environment::sunDirection)
        .Field("sunColor", &Environment::sunColor)
        .Field("ambientColor", &Environment::ambientColor)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd)
        .Field("groundHeight", &Environment::groundHeight);
}

} // namespace Engine
