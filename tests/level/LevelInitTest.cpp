/*
 * Builds small levels by hand, starts them and checks what start-up derives from the scene tree:
 * the entities and their components, the order of the stops, and the enemies listed at each stop.
 * The tree has to be complete before the start, as that is when it is read. Afterwards the tests
 * go from a scene object to its view, from the view to its entity, and from the entity to its
 * components. Objects that are hidden, by themselves or through a parent, must be left out of all
 * of this, and a level with no visible stop must stay idle.
 */
#include "bonus/BonusView.h"
#include "combat/ExplosivesView.h"
#include "combat/PropViews.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "core/PropKinds.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"
#include "engine/physics/Ragdoll.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::SceneObject;
using Testing::GameFixture;
using namespace Prairie;
using CrateView = PropView<PropKindNamed("Crate")>;
using Crate = PropDamage<PropKindNamed("Crate")>;

// The object must carry an EnemyView, as the pointer is used unchecked. The view exists as soon as
// the enemy is added, but its entity is set only when the level starts.
EnemyView& ViewOf(SceneObject& object) {
    return *object.GetBehaviour<EnemyView>();
}

TEST(LevelInit, TwoStopsFourEnemiesTwoCratesGiveSixEntitiesAndTheStopLists) {
    GameFixture game;
    SceneObject& first = game.AddWaypoint({0, 0, 5});
    SceneObject& second = game.AddWaypoint({0, 0, 15});
    // The third walker differs in its last flag, which makes it a tutorial enemy; the health check
    // below relies on that.
    SceneObject* walkers[] = {&game.AddEnemy(first, {-2, 0, 9}), &game.AddEnemy(first, {0, 0, 9}),
                              &game.AddEnemy(first, {2, 0, 9}, false, true)};
    SceneObject& shooter = game.AddEnemy(second, {0, 0, 22}, true);
    SceneObject& crateA = game.AddProp<CrateView>({3, 0.5f, 2});
    SceneObject& crateB = game.AddProp<CrateView>({-3, 0.5f, 2});
    game.Start();

    // Four enemies and two crates make the six entities. The shooter is one of the four: Shooting
    // sits on the same entity as its Enemy component and adds none of its own. The player is
    // counted apart.
    EXPECT_EQ(game.Count<Enemy>(), 4);
    EXPECT_EQ(game.Count<Shooting>(), 1);
    EXPECT_EQ(game.Count<Crate>(), 2);
    // Counts cannot be negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(game.Count<Hostage>() + game.Count<BonusViewRef>() + game.Count<Explosives>(), 0);
    EXPECT_EQ(game.Count<Player>(), 1);

    const LevelData& level = game.LevelData();
    ASSERT_EQ(level.waypoints.size(), 2u);
    EXPECT_EQ(level.waypoints[0].Get(), first.GetBehaviour<Waypoint>());
    EXPECT_EQ(level.waypoints[1].Get(), second.GetBehaviour<Waypoint>());
    const Waypoint& stop = *level.waypoints[0].Get();
    ASSERT_EQ(stop.enemies.size(), 3u);
    // The stop lists its enemies in the order in which they were added under it, so the index
    // matches the walkers array.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(stop.enemies[i].Get(), &ViewOf(*walkers[i]));
    ASSERT_EQ(level.waypoints[1]->enemies.size(), 1u);
    EXPECT_EQ(level.waypoints[1]->enemies[0].Get(), &ViewOf(shooter));

    const int healths[] = {5, 5, 1}; // the third is a tutorial enemy
    for (size_t i = 0; i < 3; ++i) {
        const Ecs::Entity entity = ViewOf(*walkers[i]).Entity();
        ASSERT_TRUE(entity.IsAlive());
        // GetOrAdd would quietly add a missing component, so it proves nothing about presence by
        // itself. The count of four above does that for Enemy, and for Shooting the shooter is
        // tested with Has before its component is read.
        const Enemy& enemy = game.World().GetOrAdd<Enemy>(entity);
        EXPECT_EQ(enemy.view.Get(), &ViewOf(*walkers[i]));
        EXPECT_EQ(enemy.health, healths[i]);
        EXPECT_EQ(enemy.ragdoll.Get(), walkers[i]->GetBehaviour<Engine::Ragdoll>());
        EXPECT_EQ(enemy.animator.Get(), walkers[i]->GetBehaviour<Engine::AnimationController>());
        // The enemy refers to the node of its stop, while the level's list above refers to the
        // Waypoint behaviour on the same object.
        EXPECT_EQ(enemy.waypoint.Get(), &first.Node());
        EXPECT_EQ(enemy.rigidbodies.size(), 5u); // hips, spine, head, two legs
        EXPECT_FALSE(enemy.killed || enemy.reachedPlayer);
        EXPECT_FALSE(game.World().Has<Shooting>(entity));
    }

    const Ecs::Entity shooterEntity = ViewOf(shooter).Entity();
    ASSERT_TRUE(game.World().Has<Shooting>(shooterEntity));
    const Shooting& shooting = game.World().GetOrAdd<Shooting>(shooterEntity);
    // The time may fall anywhere from 4 to 7, so the range is checked and not a value.
    EXPECT_GE(shooting.shootTime, 4.0f);
    EXPECT_LE(shooting.shootTime, 7.0f);
    ASSERT_NE(shooting.muzzle.Get(), nullptr);
    EXPECT_EQ(shooting.muzzle->Name(), "_muzzle");
    EXPECT_EQ(game.World().GetOrAdd<Enemy>(shooterEntity).waypoint.Get(), &second.Node());

    const Ecs::Entity a = crateA.GetBehaviour<CrateView>()->Entity();
    const Ecs::Entity b = crateB.GetBehaviour<CrateView>()->Entity();
    // Two props of one kind must not share an entity, or damage to one crate would count for the
    // other.
    EXPECT_NE(a, b);
    EXPECT_TRUE(game.World().Has<Crate>(a) && game.World().Has<Crate>(b));
    EXPECT_EQ(game.World().GetOrAdd<Crate>(a).damage, 0);
}

TEST(LevelInit, TheTreeOrderOfTheStopsIsThePathWhateverTheirNames) {
    GameFixture game;
    SceneObject& near = game.AddWaypoint({0, 0, 1});
    SceneObject& group = game.Scene().CreateObject("A Group", &game.Level().Node());
    SceneObject& far = game.AddWaypoint({0, 0, 3});
    // Under the group, which stands between the other two stops, this one is reached second when
    // the tree is walked depth first, although it is nested one level deeper.
    far.Node().SetParent(&group.Node());
    SceneObject& last = game.AddWaypoint({0, 0, 2});
    // The names and places are chosen so that each wrong rule gives another path: sorting by name
    // would give far, last, near, and sorting by distance near, last, far. Tree order gives near,
    // far, last.
    near.SetName("Waypoint C");
    far.SetName("Waypoint A");
    last.SetName("Waypoint B");
    game.Start();

    const LevelData& level = game.LevelData();
    ASSERT_EQ(level.waypoints.size(), 3u);
    EXPECT_EQ(level.waypoints[0].Get(), near.GetBehaviour<Waypoint>());
    EXPECT_EQ(level.waypoints[1].Get(), far.GetBehaviour<Waypoint>());
    EXPECT_EQ(level.waypoints[2].Get(), last.GetBehaviour<Waypoint>());

    // The body reaches z = 3 before it comes back to z = 2.
    float furthest = 0.0f;
    // The loop ends when the last stop is cleared, which stops the game; the limit of 600 frames
    // keeps a stuck player from hanging the test.
    for (int frame = 0; frame < 60 * 10 && game.State().GameStarted(); ++frame) {
        game.Step();
        furthest = std::max(furthest, game.PlayerView().Node().Position().z);
    }
    EXPECT_FALSE(game.State().GameStarted());
    // The furthest point and the final one are both needed: ending at z = 2 alone would also fit a
    // path that skipped the far stop.
    EXPECT_NEAR(furthest, 3.0f, 1e-4f);
    EXPECT_NEAR(game.PlayerView().Node().Position().z, 2.0f, 1e-4f);
}

// Covers three ways to be hidden: the object itself is inactive, a group above it is, or its whole
// stop is. One visible enemy is added as a control, so the zero counts cannot come from a start-up
// that registered nothing.
TEST(LevelInit, InactiveObjectsGetNoEntityAndKeepADefaultHandle) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 5});
    SceneObject& hiddenEnemy = game.AddEnemy(stop, {0, 0, 9});
    hiddenEnemy.SetActive(false);
    SceneObject& group = game.Scene().CreateObject("Hidden group", &stop.Node());
    group.SetActive(false);
    // This enemy stays active itself and only its new parent is hidden, so a check of the object's
    // own flag would wrongly register it.
    SceneObject& enemyInHiddenGroup = game.AddEnemy(stop, {1, 0, 9});
    enemyInHiddenGroup.Node().SetParent(&group.Node());
    SceneObject& hiddenHostage = game.AddHostage(stop, {2, 0, 9});
    hiddenHostage.SetActive(false);
    SceneObject& marker = game.Scene().CreateObject("Bonus", &stop.Node());
    BonusView& bonus = marker.AddBehaviour<BonusView>();
    marker.SetActive(false);
    SceneObject& hiddenCrate = game.AddProp<CrateView>({3, 0.5f, 2});
    hiddenCrate.SetActive(false);
    SceneObject& hiddenExplosive = game.AddProp<ExplosivesView>({-3, 0.5f, 2});
    hiddenExplosive.SetActive(false);
    // A hidden stop drops out of the path together with what stands under it, which leaves one
    // stop in the level data.
    SceneObject& hiddenStop = game.AddWaypoint({0, 0, 9});
    SceneObject& enemyOfHiddenStop = game.AddEnemy(hiddenStop, {0, 0, 12});
    hiddenStop.SetActive(false);
    SceneObject& shown = game.AddEnemy(stop, {-1, 0, 9});
    game.Start();

    EXPECT_EQ(game.Count<Enemy>(), 1);
    EXPECT_EQ(game.Count<Hostage>() + game.Count<BonusViewRef>() + game.Count<Crate>() +
                  game.Count<Explosives>(),
              0);
    ASSERT_EQ(game.LevelData().waypoints.size(), 1u);
    const Waypoint& waypoint = *game.LevelData().waypoints[0].Get();
    ASSERT_EQ(waypoint.enemies.size(), 1u);
    EXPECT_EQ(waypoint.enemies[0].Get(), &ViewOf(shown));
    EXPECT_TRUE(waypoint.hostages.empty());
    // The element type is spelled out because the views are of different classes and meet only in
    // their base EntityView. A default handle is what a view holds when it was given no entity.
    for (const EntityView* view : std::initializer_list<const EntityView*>{
             &ViewOf(hiddenEnemy), &ViewOf(enemyInHiddenGroup), hiddenHostage.GetBehaviour<HostageView>(),
             &bonus, hiddenCrate.GetBehaviour<CrateView>(), hiddenExplosive.GetBehaviour<ExplosivesView>(),
             &ViewOf(enemyOfHiddenStop)})
        EXPECT_EQ(view->Entity(), Ecs::Entity());
}

// The view type fixes the kind of prop at compile time, while the name serves to find a failing
// kind in the test output. A null parent puts the prop outside the stops.
template <class View> SceneObject& AddNamed(GameFixture& game, const std::string& name, SceneObject* parent) {
    SceneObject& prop = game.AddProp<View>({0, 0.5f, 2}, glm::vec3(0.5f), parent);
    prop.SetName(name);
    return prop;
}

TEST(LevelInit, PropsOfEveryKindAreRegisteredInsideAndOutsideTheStops) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 5});
    SceneObject& explosive = AddNamed<ExplosivesView>(game, "Explosive", nullptr);
    std::vector<SceneObject*> props;
    ForEachPropKind([&]<size_t Kind>() {
        // Every other kind stands under the stop.
        SceneObject* parent = Kind % 2 == 1 ? &stop : nullptr;
        // The props are later looked up as props[Kind], so ForEachPropKind must visit the kinds in
        // rising order from 0, here and below.
        props.push_back(&AddNamed<PropView<Kind>>(game, std::string(PropKinds[Kind].name), parent));
    });
    game.Start();

    const Ecs::Entity explosiveEntity = explosive.GetBehaviour<ExplosivesView>()->Entity();
    ASSERT_TRUE(explosiveEntity.IsAlive());
    const Explosives& explosives = game.World().GetOrAdd<Explosives>(explosiveEntity);
    EXPECT_EQ(explosives.view.Get(), explosive.GetBehaviour<ExplosivesView>());
    EXPECT_EQ(explosives.damage, 0);
    // The kind is a template parameter because each kind has its own view and damage types; an
    // ordinary loop variable could not name them.
    ForEachPropKind([&]<size_t Kind>() {
        const SceneObject& prop = *props[Kind];
        const Ecs::Entity entity = prop.GetBehaviour<PropView<Kind>>()->Entity();
        ASSERT_TRUE(entity.IsAlive()) << prop.Name();
        EXPECT_TRUE(game.World().Has<PropDamage<Kind>>(entity)) << prop.Name();
        EXPECT_EQ(game.World().GetOrAdd<PropDamage<Kind>>(entity).damage, 0) << prop.Name();
        // With one prop of each kind in the level, a count of one shows that no prop was also
        // given the component of another kind.
        EXPECT_EQ(game.Count<PropDamage<Kind>>(), 1) << prop.Name();
    });
}

TEST(LevelInit, ALevelWithoutAnActiveStopGetsNoEntitiesAndStandsStill) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 5});
    game.AddEnemy(stop, {0, 0, 9});
    // The crate is active and does not stand under the hidden stop, yet it must get no entity
    // either: without a stop in the path nothing but the player is registered.
    game.AddProp<CrateView>({3, 0.5f, 2});
    stop.SetActive(false);
    game.StartAtLevel(1);
    ASSERT_TRUE(game.Started());

    EXPECT_TRUE(game.LevelData().waypoints.empty());
    EXPECT_EQ(game.Count<Enemy>() + game.Count<Crate>(), 0);
    EXPECT_EQ(game.Count<Player>(), 1);
    game.Tap({270, 480}); // a shot is fired all the same
    game.Step();
    EXPECT_EQ(game.Bullets().size(), 1u);
    // Two seconds pass with an empty path. An empty list of stops must not count as a finished
    // one, so the game is still running at the end.
    game.Step(120);
    EXPECT_TRUE(game.State().GameStarted());
    // Exact comparison is right here, as the body must not have moved at all from the origin.
    EXPECT_EQ(game.PlayerView().Node().Position(), glm::vec3(0.0f));
    EXPECT_FALSE(game.Player().isMoving);
    EXPECT_FALSE(game.Player().waypoint.IsPresent());
}

} // namespace
