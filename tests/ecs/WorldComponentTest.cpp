/*
 * Checks how a World creates, stores and removes components, and how an entity's life hangs on
 * them. Components arrive through GetOrAdd and leave through Remove, RemoveAll, Destroy or
 * Shutdown, and an entity that loses its last one is destroyed with it. Later tests lean on this
 * rule, using reused indices and a shared pointer's use count to show that nothing is left behind.
 */
#include "ecs/Error.h"
#include "ecs/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Enemy {
    int health;
    float speed;
    bool killed;
};
struct Ragdoll {};
struct Tag {};

// A component with owning members, to check that pools construct, move and destroy them properly.
struct Loadout {
    std::string name;
    std::vector<int> ammo;
    std::shared_ptr<int> token;
};

TEST(WorldComponents, GetOrAddValueInitialisesOnceAndThenReturnsTheSameComponent) {
    Ecs::World world;
    const Ecs::Entity entity = world.CreateEntity();
    // Keeps the entity alive when Enemy is removed below; otherwise the handle would be stale by
    // the second GetOrAdd.
    world.GetOrAdd<Tag>(entity);
    Enemy& enemy = world.GetOrAdd<Enemy>(entity);
    EXPECT_EQ(enemy.health, 0);
    EXPECT_EQ(enemy.speed, 0.0f);
    EXPECT_FALSE(enemy.killed);
    // Gives every field a non-zero value, so leftovers in reused storage would show.
    enemy = {5, 2.5f, true};
    EXPECT_EQ(world.GetOrAdd<Enemy>(entity).health, 5);

    // The storage of a removed component is reused; the new one must still start at zero.
    world.Remove<Enemy>(entity);
    const Enemy& again = world.GetOrAdd<Enemy>(entity);
    EXPECT_EQ(again.health, 0);
    EXPECT_EQ(again.speed, 0.0f);
    EXPECT_FALSE(again.killed);
}

TEST(WorldComponents, RemovingTheLastComponentDestroysTheEntity) {
    Ecs::World world;
    const Ecs::Entity entity = world.CreateEntity();
    world.GetOrAdd<Enemy>(entity);
    world.GetOrAdd<Ragdoll>(entity);

    // The entity never had a Tag. Removing an absent component does nothing, as does the second
    // removal of Ragdoll below.
    world.Remove<Tag>(entity);
    world.Remove<Ragdoll>(entity);
    world.Remove<Ragdoll>(entity);
    EXPECT_TRUE(world.IsAlive(entity));
    EXPECT_TRUE(world.Has<Enemy>(entity));
    EXPECT_FALSE(world.Has<Ragdoll>(entity));

    world.Remove<Enemy>(entity);
    EXPECT_FALSE(world.IsAlive(entity));
    const Ecs::Entity next = world.CreateEntity();
    EXPECT_EQ(next.Index(), entity.Index());
    EXPECT_EQ(next.Generation(), entity.Generation() + 1);
}

TEST(WorldComponents, DestroyRemovesEveryComponent) {
    Ecs::World world;
    const Ecs::Entity doomed = world.CreateEntity();
    world.GetOrAdd<Enemy>(doomed).health = 3;
    world.GetOrAdd<Ragdoll>(doomed);
    const Ecs::Entity survivor = world.CreateEntity();
    world.GetOrAdd<Enemy>(survivor).health = 7;

    world.Destroy(doomed);
    const Ecs::Entity reused = world.CreateEntity();
    // Without the same index, the checks below would say nothing about components left over from
    // the destroyed entity.
    ASSERT_EQ(reused.Index(), doomed.Index());
    EXPECT_FALSE(world.Has<Enemy>(reused));
    EXPECT_FALSE(world.Has<Ragdoll>(reused));
    EXPECT_EQ(world.GetOrAdd<Enemy>(survivor).health, 7);
}

TEST(WorldComponents, RemovalInTheMiddleKeepsOwningMembersOfTheOthersIntact) {
    Ecs::World world;
    auto token = std::make_shared<int>(0);
    std::vector<Ecs::Entity> entities;
    for (int i = 0; i < 6; ++i) {
        const Ecs::Entity entity = world.CreateEntity();
        Loadout& loadout = world.GetOrAdd<Loadout>(entity);
        loadout.name = "loadout number " + std::to_string(i) + " with a name too long for small storage";
        // Length and content both depend on i, so mixed-up components are noticed: entity 2 holds
        // three 2s.
        loadout.ammo.assign(static_cast<std::size_t>(i + 1), i);
        loadout.token = token;
        entities.push_back(entity);
    }
    // One reference is held here and one by each of the six components.
    EXPECT_EQ(token.use_count(), 7);

    // Takes out entries from the middle and the front, by both routes, so the storage has to cope
    // with gaps. Three of the seven references go, leaving 4.
    world.Remove<Loadout>(entities[1]);
    world.Destroy(entities[3]);
    world.Remove<Loadout>(entities[0]);
    EXPECT_EQ(token.use_count(), 4);

    for (int i : {2, 4, 5}) {
        const Loadout& loadout = world.GetOrAdd<Loadout>(entities[static_cast<std::size_t>(i)]);
        EXPECT_EQ(loadout.name,
                  "loadout number " + std::to_string(i) + " with a name too long for small storage");
        EXPECT_EQ(loadout.ammo, std::vector<int>(static_cast<std::size_t>(i + 1), i));
        EXPECT_EQ(loadout.token, token);
    }

    // Destroys the three remaining components, which leaves only the local reference.
    world.Shutdown();
    EXPECT_EQ(token.use_count(), 1);
}

TEST(WorldComponents, RemoveAllTakesTheTypeFromEveryEntityAndDestroysTheEmptyOnes) {
    Ecs::World world;
    const Ecs::Entity alone = world.CreateEntity();
    world.GetOrAdd<Tag>(alone);
    const Ecs::Entity shared = world.CreateEntity();
    world.GetOrAdd<Tag>(shared);
    world.GetOrAdd<Enemy>(shared).health = 4;

    world.RemoveAll<Tag>();
    // No entity has a Ragdoll, so this must change nothing.
    world.RemoveAll<Ragdoll>();

    EXPECT_FALSE(world.IsAlive(alone));
    EXPECT_TRUE(world.IsAlive(shared));
    EXPECT_FALSE(world.Has<Tag>(shared));
    EXPECT_EQ(world.GetOrAdd<Enemy>(shared).health, 4);
}

} // namespace
