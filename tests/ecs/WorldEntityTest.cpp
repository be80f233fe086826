/*
 * Checks the rules for entity handles: how indices and generations are reused, which handles count
 * as alive, and what error a bad one raises. A handle is told apart by its index, its generation
 * and the World it came from, and the tests vary one of these while the others match. Asking
 * whether a handle is alive gives a plain answer while the World is running, whereas operations on
 * its components throw Ecs::Error. After Shutdown the World refuses even that question, but
 * handles and WorldRefs can still be asked.
 */
#include "EcsTestPrinting.h"
#include "ecs/Error.h"
#include "ecs/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testing::HasSubstr;

// Appears only in calls that are expected to throw, so no World here ever stores one.
struct Health {
    int value;
};
struct Marker {};

// The Marker lets later checks see whether an entity's components survived or were wrongly
// inherited by the next user of its index.
Ecs::Entity MakeEntity(Ecs::World& world) {
    const Ecs::Entity entity = world.CreateEntity();
    world.GetOrAdd<Marker>(entity);
    return entity;
}

TEST(WorldEntities, ReusesMostRecentlyFreedIndexFirstWithGenerationOneHigher) {
    Ecs::World world;
    const Ecs::Entity first = MakeEntity(world);
    const Ecs::Entity second = MakeEntity(world);
    const Ecs::Entity third = MakeEntity(world);
    EXPECT_EQ(first.Index(), 0);
    EXPECT_EQ(second.Index(), 1);
    EXPECT_EQ(third.Index(), 2);
    EXPECT_EQ(first.Generation(), 1);

    // Freed indices come back last in, first out. Freeing 0 and then 2 makes the next entities
    // take 2, then 0, and only then the new index 3.
    world.Destroy(first);
    world.Destroy(third);
    const Ecs::Entity reusesThird = world.CreateEntity();
    EXPECT_FALSE(world.Has<Marker>(reusesThird)) << "a reused index starts without the old components";
    world.GetOrAdd<Marker>(reusesThird);
    const Ecs::Entity reusesFirst = MakeEntity(world);
    const Ecs::Entity fresh = MakeEntity(world);

    EXPECT_EQ(reusesThird.Index(), 2);
    EXPECT_EQ(reusesThird.Generation(), 2);
    EXPECT_EQ(reusesFirst.Index(), 0);
    EXPECT_EQ(reusesFirst.Generation(), 2);
    EXPECT_EQ(fresh.Index(), 3);
    EXPECT_EQ(fresh.Generation(), 1);
    EXPECT_FALSE(world.IsAlive(third));
    EXPECT_FALSE(third.IsAlive());
    EXPECT_TRUE(reusesThird.IsAlive());
    EXPECT_TRUE(second.IsAlive());
    EXPECT_NE(third, reusesThird);
}

TEST(WorldEntities, GenerationWrapsFromLargestValueToOne) {
    Ecs::World world;
    Ecs::Entity entity = MakeEntity(world);
    // Each pass destroys the entity and takes index 0 again one generation higher, from 1 up to
    // 65535.
    while (entity.Generation() != 65535) {
        world.Destroy(entity);
        entity = MakeEntity(world);
        // Stops the test at once if the index changes, since the generation might then never reach
        // the limit and the loop would not end.
        ASSERT_EQ(entity.Index(), 0);
    }
    world.Destroy(entity);
    const Ecs::Entity wrapped = MakeEntity(world);
    EXPECT_EQ(wrapped.Index(), 0);
    // The generation after 65535 is 1, so 0 is skipped.
    EXPECT_EQ(wrapped.Generation(), 1);
    EXPECT_FALSE(world.IsAlive(entity));
}

TEST(WorldEntities, DefaultHandleNamesNoEntity) {
    Ecs::World world;
    MakeEntity(world);
    const Ecs::Entity none;
    // Asking about a default handle is allowed and answers false; only using it, as below, is an
    // error.
    EXPECT_FALSE(none.IsAlive());
    EXPECT_FALSE(world.IsAlive(none));
    EXPECT_EQ(none, Ecs::Entity());
    try {
        world.GetOrAdd<Health>(none);
        FAIL() << "expected Ecs::Error";
    } catch (const Ecs::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("names no entity"));
    }
}

TEST(WorldEntities, EmptyEntityIsAliveUntilDestroyed) {
    Ecs::World world;
    const Ecs::Entity entity = world.CreateEntity();
    EXPECT_TRUE(world.IsAlive(entity));
    world.Destroy(entity);
    EXPECT_FALSE(world.IsAlive(entity));
    // The destroyed entity had no components, yet its index is freed in the same way and returns
    // at generation 2.
    EXPECT_EQ(world.CreateEntity().Generation(), 2);
}

// Every operation on a handle checks it first and says which handle was stale.
TEST(WorldErrors, StaleHandleIsRejectedByEveryOperation) {
    struct Case {
        const char* operation;
        std::function<void(Ecs::World&, Ecs::Entity)> call;
    };
    const Case cases[] = {
        {"GetOrAdd<", [](Ecs::World& w, Ecs::Entity e) { w.GetOrAdd<Health>(e); }},
        {"Has<", [](Ecs::World& w, Ecs::Entity e) { w.Has<Health>(e); }},
        {"Remove<", [](Ecs::World& w, Ecs::Entity e) { w.Remove<Health>(e); }},
        {"Destroy", [](Ecs::World& w, Ecs::Entity e) { w.Destroy(e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // A new World for each case keeps the numbers in the expected message fixed: entity 0,
        // generation 1, now at 2.
        Ecs::World world;
        const Ecs::Entity stale = MakeEntity(world);
        world.Destroy(stale);
        // Takes over the stale handle's index, so an operation that looked at the index alone
        // would hit this entity. The checks at the end show that it is untouched.
        const Ecs::Entity successor = MakeEntity(world);
        try {
            c.call(world, stale);
            // Records the failure without leaving the test, so the remaining operations are still
            // tried.
            ADD_FAILURE() << "expected Ecs::Error";
        } catch (const Ecs::Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.operation));
            EXPECT_THAT(error.what(), HasSubstr("stale handle, entity 0 generation 1"));
            EXPECT_THAT(error.what(), HasSubstr("now at generation 2"));
        }
        EXPECT_TRUE(world.IsAlive(successor));
        EXPECT_TRUE(world.Has<Marker>(successor));
    }
}

// Whether a stale handle's index is free or taken again is read from the free list, for the message only.
TEST(WorldErrors, StaleHandleSaysWhetherItsIndexIsFreeOrTakenAgain) {
    Ecs::World world;
    const Ecs::Entity kept = MakeEntity(world);
    const Ecs::Entity first = MakeEntity(world);
    const Ecs::Entity second = MakeEntity(world);
    world.Destroy(first);
    world.Destroy(second);
    MakeEntity(world); // takes index 2 again, leaving index 1 free
    const auto message = [&](Ecs::Entity stale) {
        try {
            world.Has<Marker>(stale);
        } catch (const Ecs::Error& error) {
            return std::string(error.what());
        }
        // Reached only if Has did not throw; the text matches neither expected message, so the
        // check fails visibly.
        return std::string("no error");
    };
    EXPECT_THAT(message(first), HasSubstr("entity 1 generation 1 was destroyed (the index is free)"));
    EXPECT_THAT(message(second),
                HasSubstr("entity 2 generation 1 was destroyed (the index is now at generation 2)"));
    EXPECT_TRUE(world.IsAlive(kept));
}

TEST(WorldErrors, HandleOfAnotherWorldIsRejected) {
    Ecs::World world;
    Ecs::World other;
    MakeEntity(world);
    // Both entities have index 0 and generation 1, so only the World they belong to separates
    // them.
    const Ecs::Entity foreign = MakeEntity(other);
    EXPECT_FALSE(world.IsAlive(foreign));
    try {
        world.Has<Marker>(foreign);
        FAIL() << "expected Ecs::Error";
    } catch (const Ecs::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("belongs to another World"));
    }
}

TEST(WorldErrors, ShutDownWorldRejectsEveryOperation) {
    Ecs::World world;
    const Ecs::Entity entity = MakeEntity(world);
    // Has to be fetched before Shutdown, because FilterFor itself is refused afterwards.
    Ecs::Filter& filter = world.FilterFor<Marker>();
    world.Shutdown();
    EXPECT_TRUE(world.IsShutDown());

    // Covers a type the World has stored and one it has not, so neither route may skip the check.
    // A second Shutdown is an error as well.
    const std::function<void()> calls[] = {
        [&] { world.CreateEntity(); },
        [&] { world.GetOrAdd<Health>(entity); },
        [&] { world.GetOrAdd<Marker>(entity); },
        [&] { world.Has<Marker>(entity); },
        [&] { world.Remove<Marker>(entity); },
        [&] { world.Destroy(entity); },
        [&] { world.IsAlive(entity); },
        [&] { world.RemoveAll<Marker>(); },
        [&] { world.FilterFor<Health>(); },
        [&] { world.Shutdown(); },
        [&] { filter.Count(); },
        [&] { filter.ComponentAt<Marker>(0); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "expected Ecs::Error";
        } catch (const Ecs::Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("shut down"));
        }
    }
}

// A handle or WorldRef kept past its World (by a behaviour, say) answers "gone" rather than reading the
// World's memory, also when a new World is made in its place.
TEST(WorldIdentity, HandlesAndRefsOutliveTheirWorld) {
    // Declared outside the inner scope so that both outlive the World they refer to.
    Ecs::Entity entity;
    Ecs::WorldRef ref;
    {
        Ecs::World world;
        entity = MakeEntity(world);
        ref = world.Ref();
        EXPECT_EQ(ref.Get(), &world);
        EXPECT_EQ(entity.Owner(), &world);
        world.Shutdown();
        // The World object still exists here, so Shutdown alone is enough to make its handles and
        // refs answer "gone".
        EXPECT_FALSE(entity.IsAlive());
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_EQ(entity.Owner(), nullptr);
    }
    EXPECT_FALSE(entity.IsAlive());
    EXPECT_EQ(ref.Get(), nullptr);

    Ecs::World successor;
    const Ecs::Entity fresh = MakeEntity(successor);
    // The new entity matches the old handle in index and generation, so the checks below pass only
    // if the World's identity is compared too.
    EXPECT_EQ(fresh.Index(), entity.Index());
    EXPECT_EQ(fresh.Generation(), entity.Generation());
    EXPECT_FALSE(entity.IsAlive());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(successor.IsAlive(entity));
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_TRUE(Ecs::WorldRef().IsNull());
    EXPECT_EQ(Ecs::WorldRef().Get(), nullptr);
}

} // namespace
