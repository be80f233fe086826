#pragma once

namespace Engine {

class TypeRegistry;

// Registers the physics behaviours (bodies, colliders, joints, ragdoll, decal projector) and the
// decal settings asset with the loader.
void RegisterPhysicsTypes(TypeRegistry& types);

} // namespace Engine
