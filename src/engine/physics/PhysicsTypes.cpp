/*
 * Describes the physics behaviours and the decal settings to the type registry by pairing names
 * with member pointers. The strings are what data refers to, so they must stay the same even when
 * a C++ member is renamed. A new field has to be listed here as well as declared in its class.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/anim/AnimationController.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DecalProjector.h"
#include "engine/physics/DecalSettings.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsCodecs.h"

namespace Engine {

namespace {
// The fields every collider kind shares, declared on the base class.
template <class T> TypeBuilder<T> ColliderFields(TypeBuilder<T> builder) {
    builder.Field("center", static_cast<WatchedField<glm::vec3, Collider> T::*>(&Collider::center))
        .Field("layer", static_cast<WatchedField<Layer, Collider> T::*>(&Collider::layer));
    return builder;
}
} // namespace

void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Behaviour<RigidBody>("RigidBody")
        .Field("mass", &RigidBody::mass)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("continuous", &RigidBody::continuous);
    ColliderFields(types.Behaviour<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
    ColliderFields(types.Behaviour<SphereCollider>("SphereCollider"))
        .Field("radius", &SphereCollider::radius);
    ColliderFields(types.Behaviour<CapsuleCollider>("CapsuleCollider"))
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    types.Behaviour<Joint>("Joint")
        .Field("connectedBody", &Joint::connectedBody)
        .Field("jointType", &Joint::type)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("swingAxis", &Joint::swingAxis)
        .Field("swing1", &Joint::swing1)
        .Field("swing2", &Joint::swing2)
        .Field("twist", &Joint::twist)
        .Field("lowLimit", &Joint::lowLimit)
        .Field("highLimit", &Joint::highLimit)
        .Field("enableCollision", &Joint::enableCollision);
    // Connect and Disconnect are registered as methods, so they can be looked up by name like the
    // fields.
    types.Behaviour<Ragdoll>("Ragdoll")
        .Field("hips", &Ragdoll::hips)
        .Field("animator", &Ragdoll::animator)
        .Method("Connect", &Ragdoll::Connect)
        .Method("Disconnect", &Ragdoll::Disconnect);
    // Has no fields of its own: the settings are passed in with each Project call.
    types.Behaviour<DecalProjector>("DecalProjector");
    // Registered as an asset rather than a behaviour, since it is plain data that projectors can
    // share.
    types.Asset<DecalSettings>("DecalSettings")
        .Field("size", &DecalSettings::size)
        .Field("color", &DecalSettings::color)
        .Field("maxCount", &DecalSettings::maxCount)
        .Field("lifetime", &DecalSettings::lifetime);
}

} // namespace Engine
