/*
 * Checks prop damage through whole game frames: Strike reports a bullet contact, the next step
 * lets the game handle it, and the result is read from the effects started, the damage kept in the
 * ECS world and whether scene objects are still there. Props are added before StartStanding, and
 * their entities are read after it, since a prop gets its entity at the level's start. The first
 * two hits show an effect at the contact point, while the third and later ones show effect 8 at
 * the prop's own position and remove the prop.
 */
#include "combat/NewEffects.h"
#include "combat/PropViews.h"
#include "core/PropKinds.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::SceneObject;
using Testing::GameFixture;
using namespace Prairie;
using BarrelView = PropView<PropKindNamed("Barrel")>;
using Barrel = PropDamage<PropKindNamed("Barrel")>;
using CrateView = PropView<PropKindNamed("Crate")>;
using Crate = PropDamage<PropKindNamed("Crate")>;
using CartView = PropView<PropKindNamed("Cart")>;
using Cart = PropDamage<PropKindNamed("Cart")>;
using CartWheelView = PropView<PropKindNamed("CartWheel")>;
using CartWheel = PropDamage<PropKindNamed("CartWheel")>;

void StartStanding(GameFixture& game) {
    game.AddWaypoint({0, 0, 50}, 0.0f, 0.0f);
    game.Start();
}

using Seen = Testing::NewEffect;

// Looks the view up unchecked, so the prop must still exist. Tests fetch the entity before the hit
// that breaks the prop.
template <class View> Ecs::Entity EntityOf(SceneObject& prop) {
    return prop.GetBehaviour<View>()->Entity();
}

// The prop's entity outlives its scene object.
template <class Component> int DamageOf(GameFixture& game, Ecs::Entity prop) {
    // A prop that was never hit reads as 0 here instead of failing, which the scenery test relies
    // on.
    return game.World().GetOrAdd<Component>(prop).damage;
}

template <class View, class Component> void ExpectBreaksOnTheThirdHit(int hitEffect) {
    GameFixture game;
    const glm::vec3 at{2, 0.5f, 6};
    SceneObject& prop = game.AddProp<View>(at);
    // The part's centre is at y 0.5 + 0.6 = 1.1 and its front face at z 6 - 0.1 = 5.9, which gives
    // points[1] below.
    SceneObject& part = game.AddBox("Part", at + glm::vec3(0, 0.6f, 0), glm::vec3(0.2f), &prop);
    StartStanding(game);
    const Ecs::Entity propEntity = EntityOf<View>(prop);
    // Once the prop is removed, the reference `prop` must not be used; the handle can still be
    // asked whether the object is there.
    const Engine::Ref<SceneObject> ref = &prop;
    const glm::vec3 points[] = {{2, 0.5f, 5.5f}, {2, 1.1f, 5.9f}, {2.5f, 0.5f, 6}};

    // Each strike gets a step of its own, so the effect of each hit is seen alone.
    game.Strike(prop, points[0]);
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<Seen>{{hitEffect, points[0]}}));
    game.Strike(part, points[1]); // a part below the prop's object counts for the prop
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<Seen>{{hitEffect, points[1]}}));
    ASSERT_TRUE(ref.IsPresent());
    EXPECT_EQ(DamageOf<Component>(game, propEntity), 2);

    game.Strike(prop, points[2]);
    // The breaking hit shows no hit effect, and its effect sits at the prop's position {2, 0.5,
    // 6}, not at the contact {2.5, 0.5, 6}.
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<Seen>{{8, at}}));
    EXPECT_FALSE(ref.IsPresent()); // removed with its parts at the end of that frame
    EXPECT_EQ(game.Scene().FindBehaviour<View>(true), nullptr);
}

TEST(PropHit, EveryKindShowsItsHitEffectTwiceAndBreaksOnTheThirdHit) {
    // PropView and PropDamage are separate types for each kind, so the kind has to arrive as a
    // template argument and not as a plain number.
    ForEachPropKind([]<size_t Kind>() {
        // The cactus alone shows its own hit effect.
        const bool cactus = PropKinds[Kind].name == "Cactus";
        ExpectBreaksOnTheThirdHit<PropView<Kind>, PropDamage<Kind>>(cactus ? EffectType::CactusHit
                                                                           : EffectType::PropHit);
    });
}

// The prop stays until the end of the frame, so the fourth hit still finds it: damage goes from 2
// to 3 and then 4, and both hits are at or over the limit of three.
TEST(PropHit, TwoBulletsOnATwiceHitBarrelInOneFrameBreakItTwice) {
    GameFixture game;
    SceneObject& barrel = game.AddProp<BarrelView>({0, 0.5f, 6});
    StartStanding(game);
    const Ecs::Entity barrelEntity = EntityOf<BarrelView>(barrel);
    game.Strike(barrel, {0, 0.5f, 5.5f});
    game.Strike(barrel, {0, 0.5f, 5.5f});
    game.Step();
    game.Strike(barrel, {0, 0.5f, 5.5f});
    game.Strike(barrel, {0, 0.6f, 5.5f});
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<Seen>{{8, {0, 0.5f, 6}}, {8, {0, 0.5f, 6}}}));
    EXPECT_EQ(DamageOf<Barrel>(game, barrelEntity), 4);
}

TEST(PropHit, OneBulletWithTwoContactsCountsTwiceAndIsRemoved) {
    GameFixture game;
    SceneObject& crate = game.AddProp<CrateView>({0, 0.5f, 6});
    StartStanding(game);
    const Ecs::Entity crateEntity = EntityOf<CrateView>(crate);
    SceneObject& bullet = game.Scene().CreateObject("Bullet");
    const Engine::Ref<SceneObject> bulletRef = &bullet;
    game.Strike(crate, {0, 0.5f, 5.5f}, &bullet);
    game.Strike(crate, {0.2f, 0.5f, 5.5f}, &bullet);
    // Contacts are counted, not bullets: each of the two shows its own effect and adds one to the
    // damage.
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game),
              (std::vector<Seen>{{2, {0, 0.5f, 5.5f}}, {2, {0.2f, 0.5f, 5.5f}}}));
    EXPECT_EQ(DamageOf<Crate>(game, crateEntity), 2);
    EXPECT_FALSE(bulletRef.IsPresent());
}

TEST(PropHit, ABulletOnSceneryThatIsNoPropIsRemovedWithoutAPropEffect) {
    GameFixture game;
    SceneObject& crate = game.AddProp<CrateView>({0, 0.5f, 6});
    SceneObject& wall = game.AddBox("Wall", {0, 1, 12}, {4, 2, 0.5f});
    StartStanding(game);
    const Ecs::Entity crateEntity = EntityOf<CrateView>(crate);
    SceneObject& bullet = game.Scene().CreateObject("Bullet");
    const Engine::Ref<SceneObject> bulletRef = &bullet;
    game.Strike(wall, {0, 1, 11.75f}, &bullet);
    // StepAndSeeNewEffects drops the impact effect of type 9, so an empty list means that no prop
    // effect was started, not that nothing was shown.
    EXPECT_TRUE(Testing::StepAndSeeNewEffects(game).empty());
    EXPECT_FALSE(bulletRef.IsPresent());
    EXPECT_EQ(DamageOf<Crate>(game, crateEntity), 0);
}

TEST(PropHit, AWheelUnderACartCountsForBothAndGoesWithTheCart) {
    GameFixture game;
    SceneObject& cart = game.AddProp<CartView>({0, 1, 6}, {2, 1, 3});
    SceneObject& wheel = game.AddProp<CartWheelView>({1.1f, 0.4f, 5}, {0.2f, 0.8f, 0.8f}, &cart);
    StartStanding(game);
    const Ecs::Entity cartEntity = EntityOf<CartView>(cart);
    const Ecs::Entity wheelEntity = EntityOf<CartWheelView>(wheel);
    const Engine::Ref<SceneObject> wheelRef = &wheel;

    game.Strike(wheel, {1.2f, 0.4f, 5});
    // The wheel's system runs before the cart's: its effect comes first.
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game),
              (std::vector<Seen>{{2, {1.2f, 0.4f, 5}}, {2, {1.2f, 0.4f, 5}}}));
    EXPECT_EQ(DamageOf<CartWheel>(game, wheelEntity), 1);
    EXPECT_EQ(DamageOf<Cart>(game, cartEntity), 1);

    game.Strike(cart, {0, 1, 4.5f});
    game.Strike(cart, {0, 1, 4.5f});
    // With one hit already taken through the wheel, the first strike makes 2 and shows the hit
    // effect, and the second makes 3 and breaks the cart at its centre.
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<Seen>{{2, {0, 1, 4.5f}}, {8, {0, 1, 6}}}));
    EXPECT_FALSE(wheelRef.IsPresent()); // removing the cart removes what is under it
    // Hits count upwards only: striking the cart left the wheel's damage at 1.
    EXPECT_EQ(DamageOf<CartWheel>(game, wheelEntity), 1);
}

TEST(PropHit, APropSwitchedOnAfterTheLevelStartedTakesNoHits) {
    GameFixture game;
    SceneObject& late = game.AddProp<CrateView>({0, 0.5f, 6});
    // It has to be inactive before the level starts, because that is when props get their
    // entities.
    late.SetActive(false);
    SceneObject& crate = game.AddProp<CrateView>({2, 0.5f, 6});
    StartStanding(game);
    const Ecs::Entity crateEntity = EntityOf<CrateView>(crate);
    late.SetActive(true);
    game.Step();
    ASSERT_EQ(late.GetBehaviour<CrateView>()->Entity(), Ecs::Entity());

    game.Strike(late, {0, 0.5f, 5.5f});
    // The second crate is the control: its effect shows that hits were handled in this frame, so
    // the silence of the late crate means something.
    game.Strike(crate, {2, 0.5f, 5.5f});
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<Seen>{{2, {2, 0.5f, 5.5f}}}));
    EXPECT_EQ(DamageOf<Crate>(game, crateEntity), 1);
}

} // namespace
