/*
 * Gives each kind of breakable prop a system type of its own by naming a view, a component and a
 * hit effect for the shared base. The classes add no state or behaviour, so a change to how hits
 * are counted or props break belongs in BulletHitPropSystem.
 */
#pragma once

#include "combat/BulletHitPropSystem.h"
#include "combat/PropViews.h"
#include "core/PropComponents.h"

// The nine prop hit systems, in pipeline order. They differ only in the kind they count and, for the
// cactus, in the hit effect.
namespace Prairie {

// The using line stands in the private part of the class, yet an inherited constructor keeps the
// access it has in the base, so code outside can build this class and those below from
// Ecs::Inputs.
class BulletHitCrateSystem : public BulletHitPropSystem<CrateView, Crate, EffectType::PropHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};
class BulletHitBarrelSystem : public BulletHitPropSystem<BarrelView, Barrel, EffectType::PropHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};
class BulletHitCartWheelSystem : public BulletHitPropSystem<CartWheelView, CartWheel, EffectType::PropHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};
class BulletHitCartSystem : public BulletHitPropSystem<CartView, Cart, EffectType::PropHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};
class BulletHitCoffinSystem : public BulletHitPropSystem<CoffinView, Coffin, EffectType::PropHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};
class BulletHitFenceSystem : public BulletHitPropSystem<FenceView, Fence, EffectType::PropHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};
class BulletHitMessageBoardSystem
    : public BulletHitPropSystem<MessageBoardView, MessageBoard, EffectType::PropHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};
class BulletHitRoadSignSystem : public BulletHitPropSystem<RoadSignView, RoadSign, EffectType::PropHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};
class BulletHitCactusSystem : public BulletHitPropSystem<CactusView, Cactus, EffectType::CactusHit> {
    using BulletHitPropSystem::BulletHitPropSystem;
};

} // namespace Prairie
