#pragma once

class btCollisionObject;
class btCollisionWorld;

namespace Engine::PhysicsDetail {

// Wakes every simulated body whose bounds touch `leaving`'s, before it leaves the world or shrinks:
// a body asleep on it would otherwise hang where its support was.
void WakeTouching(btCollisionWorld& world, const btCollisionObject& leaving);

} // namespace Engine::PhysicsDetail
