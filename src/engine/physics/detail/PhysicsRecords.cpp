#include "engine/physics/detail/PhysicsRecords.h"

#include "engine/scene/SceneObject.h"

#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

ColliderRecord* ColliderOf(const btCollisionObject* object, int child) {
    if (!object)
        return nullptr;
    switch (static_cast<OwnerKind>(object->getUserIndex())) {
    case OwnerKind::Body: {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        if (body->colliders.empty())
            return nullptr;
        if (body->compound && child >= 0 && child < int(body->colliders.size()))
            return body->colliders[child];
        return body->colliders.front();
    }
    case OwnerKind::Ragdoll: {
        const auto* ragdoll = static_cast<const RagdollRecord*>(object->getUserPointer());
        if (child < 0 || child >= int(ragdoll->bones.size()))
            return nullptr;
        return ragdoll->bones[child]->colliders.front();
    }
    case OwnerKind::StaticCollider:
        return static_cast<ColliderRecord*>(object->getUserPointer());
    case OwnerKind::None:
        break;
    }
    return nullptr;
}

SceneObject& ObjectOf(const ColliderRecord& record) {
    return record.owner ? record.owner->rigidBody->Object() : record.collider->Object();
}

} // namespace Engine::PhysicsDetail
