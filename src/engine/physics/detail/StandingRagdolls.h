#pragma once

#include "engine/physics/detail/PhysicsRecords.h"

#include <vector>

class btCollisionWorld;
class btPersistentManifold;

// The one kinematic body of a standing ragdoll, and what the physics world needs to tell its parts
// apart.
namespace Engine::PhysicsDetail {

// Builds the record's shape (a part per bone, each bone's collider shape where the bone's own body
// stands) and its kinematic body at the origin, not yet in any world.
void BuildStandingBody(RagdollRecord& record);
// Bounds of the parts again after some moved.
void RefreshStandingBounds(RagdollRecord& record);
// Continuous collision's look-ahead points do not say which part of a compound body they struck;
// names it on each point that struck a standing ragdoll: the part nearest to where the fast body's
// swept sphere met it.
void NameStruckParts(btCollisionWorld& world, const std::vector<btPersistentManifold*>& lookAhead);

} // namespace Engine::PhysicsDetail
