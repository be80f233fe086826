/*
 * Reports a bullet's contacts to the world, sounds them, and removes a bullet that has flown too
 * long. Each contact puts a BulletHitEvent on a new entity; the bullet is left alive here, because
 * BulletHitPropSystem destroys it when it reads the event and may take the effect's position from
 * it.
 */
#include "combat/BulletView.h"

#include "core/Events.h"
#include "ecs/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/physics/Contact.h"
#include "engine/scene/SceneObject.h"
#include "fx/SurfaceSound.h"

namespace Prairie {

void BulletView::Init(Ecs::World& world) {
    _world = world.Ref();
}

void BulletView::EngineContactBegin(const Engine::Contact& contact) {
    Ecs::World* world = _world.Get();
    // Without a world the contact is dropped entirely, sound included, so Init must come before
    // the first contact.
    if (world == nullptr)
        return;
    const Ecs::Entity entity = world->CreateEntity();
    BulletHitEvent& hit = world->GetOrAdd<BulletHitEvent>(entity);
    hit.Bullet = &Object();
    hit.Collider = contact;
    SoundImpact(contact);
}

void BulletView::SoundImpact(const Engine::Contact& contact) {
    Engine::AudioSystem* audio = GetServices().audio;
    if (!audio)
        return;
    const Engine::SceneObject* struck = contact.object.Get();
    const SurfaceSound* surface = struck ? struck->GetBehaviourInParents<SurfaceSound>() : nullptr;
    Engine::SoundRequest request;
    request.clip = audio->PickVariant(surface ? surface->impacts : impactSounds);
    request.spatial = true;
    // A contact record may hold no points; the bullet's own position then stands in.
    request.position = contact.points.empty() ? Node().Position() : contact.points[0].point;
    if (surface)
        request.nearDistance = surface->nearDistance;
    audio->PlayOneShot(request);
}

void BulletView::EngineFrame() {
    _flightTime += GetServices().time->DeltaTime();
    if (_flightTime >= MaxFlightTime)
        Object().Destroy();
}

} // namespace Prairie
