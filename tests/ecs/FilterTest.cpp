/*
 * Pins down how filters follow a world's entities, with small component types standing for game
 * state. Outside a walk a filter takes in a change at once. During a walk, by range-for, by Each
 * or by a held iterator, that filter holds its changes back until its outermost walk ends, while
 * the world and the other filters move on. Many tests therefore compare three views: the filter,
 * the world, and the filter again after the walk. Handles carry a generation, so a reused index is
 * not mistaken for the entity that had it before.
 */
#include "EcsTestPrinting.h"
#include "ecs/Error.h"
#include "ecs/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using EcsTest::Members;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// In many tests the health serves as a label telling which enemy was read.
struct Enemy {
    int health;
};
struct Shooting {
    float shootTime;
};
struct Ragdoll {};
struct Damage {};
struct Player {
    int lives;
};

// Each test gets a world of its own, so filters and entities do not carry over.
class FilterTest : public testing::Test {
protected:
    // Filters hear of the new enemy when the component is added, which is before its health is
    // written. An enemy made here has one component, so removing Enemy also destroys the entity.
    Ecs::Entity MakeEnemy(int health) {
        const Ecs::Entity entity = world.CreateEntity();
        world.GetOrAdd<Enemy>(entity).health = health;
        return entity;
    }

    Ecs::World world;
};

TEST_F(FilterTest, SameListsShareOneFilterFilledWithTheEntitiesThatAlreadyMatch) {
    const Ecs::Entity walker = MakeEnemy(1);
    const Ecs::Entity shooter = MakeEnemy(2);
    world.GetOrAdd<Shooting>(shooter);
    const Ecs::Entity downedShooter = MakeEnemy(3);
    world.GetOrAdd<Shooting>(downedShooter);
    world.GetOrAdd<Ragdoll>(downedShooter);

    // Both filters are asked for after the entities exist, so they have to be filled from what is
    // already there.
    Ecs::Filter& enemies = world.FilterFor<Enemy>();
    Ecs::Filter& standingShooters = world.FilterFor<Enemy, Shooting>(Ecs::Exclude<Ragdoll>());

    EXPECT_THAT(Members(enemies), UnorderedElementsAre(walker, shooter, downedShooter));
    EXPECT_THAT(Members(standingShooters), ElementsAre(shooter));
    EXPECT_EQ(&world.FilterFor<Enemy>(), &enemies);
    // The order of the include types does not matter to which filter is returned, but the exclude
    // list does: the same includes without Ragdoll give another filter.
    Ecs::Filter& listedTheOtherWay = world.FilterFor<Shooting, Enemy>(Ecs::Exclude<Ragdoll>());
    Ecs::Filter& allShooters = world.FilterFor<Enemy, Shooting>();
    EXPECT_EQ(&listedTheOtherWay, &standingShooters);
    EXPECT_NE(&allShooters, &standingShooters);
    EXPECT_NE(&world.FilterFor<Enemy>(Ecs::Exclude<Ragdoll>()), &enemies);
}

TEST_F(FilterTest, FollowsEveryStructuralChangeAtOnceOutsideAWalk) {
    Ecs::Filter& standing = world.FilterFor<Enemy>(Ecs::Exclude<Ragdoll, Damage>());
    const Ecs::Entity first = MakeEnemy(1);
    const Ecs::Entity second = MakeEnemy(2);
    EXPECT_THAT(Members(standing), ElementsAre(first, second));

    world.GetOrAdd<Ragdoll>(first);
    EXPECT_THAT(Members(standing), ElementsAre(second));
    // Damage goes on before Ragdoll comes off, so there is no moment at which the entity is free
    // of both excluded types.
    world.GetOrAdd<Damage>(first);
    world.Remove<Ragdoll>(first);
    EXPECT_THAT(Members(standing), ElementsAre(second)) << "still excluded by Damage";
    world.Remove<Damage>(first);
    // An entity that matches again joins at the back and does not return to its old position,
    // hence second before first.
    EXPECT_THAT(Members(standing), ElementsAre(second, first));
    world.Remove<Enemy>(second);
    EXPECT_THAT(Members(standing), ElementsAre(first));
    // Destroying needs no component removed beforehand; the filter drops the entity by itself.
    world.Destroy(first);
    EXPECT_THAT(Members(standing), IsEmpty());
}

TEST_F(FilterTest, AFilterThatIncludesAndExcludesOneTypeStaysEmpty) {
    Ecs::Filter& never = world.FilterFor<Enemy, Ragdoll>(Ecs::Exclude<Ragdoll>());
    Ecs::Filter& downed = world.FilterFor<Enemy, Ragdoll>();
    const Ecs::Entity enemy = MakeEnemy(1);
    // The second round repeats the add and removal on the same entity, so anything left over from
    // the first would show in the counts. The downed filter proves that the changes really took
    // place.
    for (int round = 0; round < 2; ++round) {
        world.GetOrAdd<Ragdoll>(enemy);
        EXPECT_EQ(never.Count(), 0);
        EXPECT_THAT(Members(downed), ElementsAre(enemy));
        world.Remove<Ragdoll>(enemy);
        EXPECT_EQ(never.Count(), 0);
        EXPECT_THAT(Members(downed), IsEmpty());
    }
    world.GetOrAdd<Ragdoll>(enemy);
    Ecs::Filter& madeLate = world.FilterFor<Ragdoll, Enemy>(Ecs::Exclude<Ragdoll>());
    EXPECT_EQ(madeLate.Count(), 0) << "filled empty when made";
}

// Pools and filters made before, between and after the entity table grows all follow every entity.
TEST_F(FilterTest, PoolsAndFiltersMadeAtAnyTimeFollowEveryEntity) {
    Ecs::Filter& standing = world.FilterFor<Enemy>(Ecs::Exclude<Ragdoll>());
    Ecs::Filter* shooters = nullptr;
    std::vector<Ecs::Entity> made;
    // At i = 100 the shooters filter starts with the 34 matches from 0 to 99 and gains 66 more by
    // the end, 100 in all. Entity 7 gets its Ragdoll at i = 200, long after it was made, which
    // leaves 299 standing.
    for (int i = 0; i < 300; ++i) {
        made.push_back(MakeEnemy(i));
        if (i % 3 == 0)
            world.GetOrAdd<Shooting>(made.back());
        if (i == 100)
            shooters = &world.FilterFor<Enemy, Shooting>();
        if (i == 200)
            world.GetOrAdd<Ragdoll>(made[7]);
    }
    // Player is first used here, when all 300 entities exist, so its storage has to cope with an
    // entity made long before it.
    world.GetOrAdd<Player>(made.back());
    Ecs::Filter& players = world.FilterFor<Player, Enemy>();

    EXPECT_EQ(standing.Count(), 299);
    EXPECT_EQ(shooters->Count(), 100);
    EXPECT_THAT(Members(players), ElementsAre(made.back()));
    // Asks the world about each entity in turn, since a right total could still hide components
    // given to the wrong ones.
    for (int i = 0; i < 300; ++i) {
        const Ecs::Entity entity = made[static_cast<std::size_t>(i)];
        EXPECT_EQ(world.Has<Shooting>(entity), i % 3 == 0) << i;
        EXPECT_EQ(world.Has<Ragdoll>(entity), i == 7) << i;
        EXPECT_EQ(world.Has<Player>(entity), i == 299) << i;
    }
    world.Remove<Ragdoll>(made[7]);
    world.Remove<Player>(made.back());
    EXPECT_EQ(standing.Count(), 300);
    EXPECT_EQ(players.Count(), 0);
}

TEST_F(FilterTest, DestroyingAnExcludedEntityLeavesNoTraceInFilters) {
    Ecs::Filter& standing = world.FilterFor<Enemy>(Ecs::Exclude<Ragdoll>());
    Ecs::Filter& downed = world.FilterFor<Enemy, Ragdoll>();
    const Ecs::Entity upright = MakeEnemy(1);
    const Ecs::Entity fallen = MakeEnemy(2);
    world.GetOrAdd<Ragdoll>(fallen);

    // If Ragdoll were taken off before Enemy, the entity would match the standing filter for a
    // moment. It must not be left there once it is destroyed.
    world.Destroy(fallen);
    EXPECT_THAT(Members(standing), ElementsAre(upright));
    EXPECT_THAT(Members(downed), IsEmpty());
}

TEST_F(FilterTest, PositionZeroOfAOneEntityFilterGivesThePlayer) {
    // An enemy made first keeps the player from being the world's first entity, so the position in
    // the filter is not confused with the entity's index.
    MakeEnemy(4);
    const Ecs::Entity player = world.CreateEntity();
    world.GetOrAdd<Player>(player).lives = 3;
    Ecs::Filter& players = world.FilterFor<Player>();

    ASSERT_EQ(players.Count(), 1);
    EXPECT_EQ(players.EntityAt(0), player);
    // ComponentAt gives a reference to the stored component, so the write is seen through the
    // world too.
    players.ComponentAt<Player>(0).lives = 2;
    EXPECT_EQ(world.GetOrAdd<Player>(player).lives, 2);
}

TEST_F(FilterTest, MisreadsRaiseErrors) {
    MakeEnemy(1);
    Ecs::Filter& enemies = world.FilterFor<Enemy>(Ecs::Exclude<Ragdoll>());
    // With one enemy, position 1 is just past the end and -1 just before the start. Both raise an
    // error instead of reading outside the list.
    EXPECT_THROW(enemies.EntityAt(1), Ecs::Error);
    EXPECT_THROW(enemies.ComponentAt<Enemy>(-1), Ecs::Error);
    try {
        // Position 0 is valid here, so the error has to be about the type. The message is checked
        // because wrong positions raise the same class.
        enemies.ComponentAt<Ragdoll>(0);
        FAIL() << "expected Ecs::Error";
    } catch (const Ecs::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("not an include type"));
    }
}

TEST_F(FilterTest, EntityThatStartsMatchingDuringNestedWalksJoinsWhenTheOutermostEnds) {
    const Ecs::Entity first = MakeEnemy(1);
    const Ecs::Entity second = MakeEnemy(2);
    Ecs::Filter& enemies = world.FilterFor<Enemy>();
    Ecs::Entity latecomer;
    int outerVisits = 0;
    int innerVisits = 0;

    for (int outer : enemies) {
        ++outerVisits;
        for (int inner : enemies) {
            ++innerVisits;
            // True on one of the four inner visits, so exactly one newcomer is made while both
            // walks are open.
            if (outer == 0 && inner == 0)
                latecomer = MakeEnemy(3);
        }
        // Held-back changes wait for the outermost walk, otherwise the outer loop would see its
        // filter grow beneath it. The world does not wait: the newcomer already has its component.
        EXPECT_EQ(enemies.Count(), 2) << "the inner walk ended, but the outer one is still going";
        EXPECT_TRUE(world.Has<Enemy>(latecomer));
    }

    EXPECT_EQ(outerVisits, 2);
    // Two outer visits times two inner ones. A newcomer let in early would raise both numbers.
    EXPECT_EQ(innerVisits, 4);
    EXPECT_THAT(Members(enemies), ElementsAre(first, second, latecomer));
}

TEST_F(FilterTest, ComponentRemovedDuringAWalkIsGoneAtOnceAndCannotBeReadThroughTheFilter) {
    const Ecs::Entity untouched = MakeEnemy(1);
    const Ecs::Entity other = world.CreateEntity();
    world.GetOrAdd<Enemy>(other).health = 2;
    // A second component keeps the entity alive once Enemy is gone. Without it the removal would
    // destroy the entity and the read would fail with a different message.
    world.GetOrAdd<Ragdoll>(other);
    Ecs::Filter& enemies = world.FilterFor<Enemy>();

    for (int position : enemies) {
        if (enemies.EntityAt(position) != other)
            continue;
        world.Remove<Enemy>(other);
        EXPECT_FALSE(world.Has<Enemy>(other));
        EXPECT_TRUE(world.IsAlive(other));
        // The filter still counts the entity until the walk ends, so a position alone does not
        // prove that the component is there.
        EXPECT_EQ(enemies.Count(), 2);
        try {
            enemies.ComponentAt<Enemy>(position);
            ADD_FAILURE() << "expected Ecs::Error";
        } catch (const Ecs::Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("lost this component"));
        }
    }
    EXPECT_THAT(Members(enemies), ElementsAre(untouched));
}

TEST_F(FilterTest, IndexReusedDuringAWalkIsNotReadAsTheDestroyedEntity) {
    const Ecs::Entity destroyed = MakeEnemy(1);
    const Ecs::Entity kept = MakeEnemy(2);
    Ecs::Filter& enemies = world.FilterFor<Enemy>();
    Ecs::Entity newcomer;

    for (int position : enemies) {
        if (enemies.EntityAt(position) != destroyed)
            continue;
        world.Destroy(destroyed);
        // Made straight after the destruction so that it takes over the freed index. A read that
        // compared just the index would return this enemy's 9.
        newcomer = MakeEnemy(9);
        ASSERT_EQ(newcomer.Index(), destroyed.Index());
        // The position still gives the old handle, generation included, and that is how the read
        // below can tell the two apart.
        EXPECT_EQ(enemies.EntityAt(position), destroyed);
        try {
            enemies.ComponentAt<Enemy>(position);
            ADD_FAILURE() << "expected Ecs::Error";
        } catch (const Ecs::Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("was destroyed"));
        }
    }
    EXPECT_THAT(Members(enemies), UnorderedElementsAre(kept, newcomer));
    // Reads every member again after the walk: the kept enemy must give 2 and the newcomer 9,
    // whichever position each has.
    for (int position : enemies)
        EXPECT_EQ(enemies.ComponentAt<Enemy>(position).health, enemies.EntityAt(position) == kept ? 2 : 9);
}

// Changes held back by a walk are replayed in the order they happened.
TEST(FilterWalk, HeldBackChangesApplyInOrder) {
    struct Case {
        const char* name;
        bool shootsBefore;
        bool shootsAfter;
    };
    const Case cases[] = {
        {"joins then leaves", false, false},
        {"leaves then joins", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ecs::World world;
        // This entity matches throughout, so there is a position 0 to walk over while the other
        // one changes.
        const Ecs::Entity walked = world.CreateEntity();
        world.GetOrAdd<Enemy>(walked);
        world.GetOrAdd<Shooting>(walked);
        const Ecs::Entity changed = world.CreateEntity();
        // Enemy stays on this entity throughout, so losing Shooting takes it out of the filter
        // without destroying it.
        world.GetOrAdd<Enemy>(changed);
        if (c.shootsBefore)
            world.GetOrAdd<Shooting>(changed);
        Ecs::Filter& shooters = world.FilterFor<Enemy, Shooting>();

        for (int position : shooters) {
            // The changes are made once, on the first visit, also in the case where two entities
            // are walked.
            if (position != 0)
                continue;
            if (c.shootsBefore) {
                // Applied in order, the leave takes the entity out and the join brings it back. In
                // reverse the join would find it already present and the leave would then drop it.
                world.Remove<Shooting>(changed);
                world.GetOrAdd<Shooting>(changed);
            } else {
                world.GetOrAdd<Shooting>(changed);
                world.Remove<Shooting>(changed);
            }
        }

        if (c.shootsAfter)
            EXPECT_THAT(Members(shooters), UnorderedElementsAre(walked, changed));
        else
            EXPECT_THAT(Members(shooters), ElementsAre(walked));
    }
}

TEST_F(FilterTest, LeavingAWalkEarlyOrByAnExceptionStillAppliesTheHeldBackChanges) {
    MakeEnemy(1);
    MakeEnemy(2);
    Ecs::Filter& enemies = world.FilterFor<Enemy>();

    // The loop's hidden iterator is destroyed on break and on a throw, and that is what ends the
    // walk. The count falls from 2 to 1 here, then to 0 after the exception.
    for (int position : enemies) {
        world.Remove<Enemy>(enemies.EntityAt(position));
        break;
    }
    EXPECT_EQ(enemies.Count(), 1);

    try {
        for (int position : enemies) {
            world.Remove<Enemy>(enemies.EntityAt(position));
            throw std::runtime_error("leave the walk");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(enemies.Count(), 0);
    // With a walk still open this newcomer would be held back and the count would stay at 0.
    MakeEnemy(3);
    EXPECT_EQ(enemies.Count(), 1) << "no walk is left open";
}

TEST_F(FilterTest, AWalkHoldsBackOnlyItsOwnFilter) {
    MakeEnemy(1);
    Ecs::Filter& enemies = world.FilterFor<Enemy>();
    Ecs::Filter& downed = world.FilterFor<Enemy, Ragdoll>();

    for (int position : enemies) {
        // Adding Ragdoll leaves the walked filter's members as they are, while the other filter
        // gains one at once and can already read the new component.
        world.GetOrAdd<Ragdoll>(enemies.EntityAt(position));
        EXPECT_EQ(downed.Count(), 1);
        EXPECT_EQ(&downed.ComponentAt<Ragdoll>(0), &world.GetOrAdd<Ragdoll>(enemies.EntityAt(position)));
    }
}

// Whichever filter over the type a walk holds back, every other one, before or after it among the
// filters that include or exclude the type, hears of the add or removal at once: with one includer and one
// excluder, which the pool holds itself, and with more of each.
TEST(FilterWatches, AChangeOneWalkHoldsBackReachesEveryOtherFilterAtOnce) {
    // Pairs a filter with whether it includes Ragdoll or excludes it, so one formula can give the
    // expected count for both kinds.
    struct Watcher {
        Ecs::Filter* filter;
        bool wantsRagdoll;
    };
    for (const bool more : {false, true}) {
        Ecs::World world;
        std::vector<Watcher> watchers = {{&world.FilterFor<Enemy, Ragdoll>(), true}};
        if (more)
            watchers.push_back({&world.FilterFor<Ragdoll>(), true});
        watchers.push_back({&world.FilterFor<Enemy>(Ecs::Exclude<Ragdoll>()), false});
        if (more)
            watchers.push_back({&world.FilterFor<Enemy>(Ecs::Exclude<Ragdoll, Damage>()), false});
        // Keeps Enemy for the whole test, so taking Ragdoll off does not destroy it and each
        // filter holds either this entity or nothing.
        const Ecs::Entity enemy = world.CreateEntity();
        world.GetOrAdd<Enemy>(enemy);
        for (const Watcher& walked : watchers) {
            // The add comes first and the removal second, which puts the entity back to its
            // starting state for the next walked filter.
            for (const bool adding : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << (more ? "more watches" : "one of each") << ", walked filter "
                             << (&walked - watchers.data()) << ", adding " << adding);
                {
                    // Calling begin opens the walk, even on an empty filter, and the iterator's
                    // end of life closes it. The block around it sets the moment when the
                    // held-back change is applied.
                    const Ecs::Filter::Iterator walk = walked.filter->begin();
                    if (adding) {
                        const Ragdoll& added = world.GetOrAdd<Ragdoll>(enemy);
                        // The filter has not taken in the add yet, but the world has, so asking
                        // again must give the same component and not a second one.
                        EXPECT_EQ(&added, &world.GetOrAdd<Ragdoll>(enemy));
                    } else {
                        world.Remove<Ragdoll>(enemy);
                    }
                    for (const Watcher& watcher : watchers) {
                        const bool changed = watcher.filter != walked.filter;
                        // Whether this filter should currently see the entity as downed. While
                        // adding, the others do and the walked one does not yet; while removing,
                        // the others no longer do and the walked one still does.
                        const bool downedNow = changed == adding;
                        EXPECT_EQ(watcher.filter->Count(), watcher.wantsRagdoll == downedNow ? 1 : 0);
                    }
                }
                for (const Watcher& watcher : watchers)
                    EXPECT_EQ(watcher.filter->Count(), watcher.wantsRagdoll == adding ? 1 : 0);
            }
        }
    }
}

// A one-type filter reads its pool's array by position, so positions and the pool's slots must agree
// after any mix of additions, removals and destructions, inside walks and out.
TEST_F(FilterTest, OneTypeFilterReadsEachEntitysOwnComponentAfterAnyChanges) {
    Ecs::Filter& enemies = world.FilterFor<Enemy>();
    std::vector<Ecs::Entity> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(MakeEnemy(i));
    // Compares three routes to a component: Each, ComponentAt and the world. Addresses are
    // compared, not healths, so a copy or another entity's slot is caught. GetOrAdd adds nothing
    // here, as the filter's members have an Enemy.
    const auto checkEveryPosition = [&] {
        std::vector<Enemy*> visited;
        enemies.Each<Enemy>([&](Enemy& enemy) { visited.push_back(&enemy); });
        ASSERT_EQ(static_cast<int>(visited.size()), enemies.Count());
        for (int position = 0; position < enemies.Count(); ++position) {
            Enemy* own = &world.GetOrAdd<Enemy>(enemies.EntityAt(position));
            EXPECT_EQ(&enemies.ComponentAt<Enemy>(position), own) << "position " << position;
            EXPECT_EQ(visited[static_cast<std::size_t>(position)], own) << "position " << position;
        }
    };

    // One enemy loses its component and another is destroyed, neither of them last, so the array
    // has gaps to close before the first check.
    world.Remove<Enemy>(made[3]);
    world.Destroy(made[0]);
    checkEveryPosition();
    // Ten enemies are walked. Positions 0, 3, 6 and 9 lose theirs while 1, 5 and 9 each add one,
    // so nine remain: 10 - 4 + 3. Position 9 does both in one visit.
    for (int position : enemies) {
        const Ecs::Entity entity = enemies.EntityAt(position);
        if (position % 3 == 0 && world.IsAlive(entity) && world.Has<Enemy>(entity))
            world.Remove<Enemy>(entity);
        if (position % 4 == 1)
            made.push_back(MakeEnemy(100 + position));
    }
    checkEveryPosition();
    // An odd health plus 1000 is odd again, so if newcomers were visited in the same walk they
    // would keep adding more.
    enemies.Each<Enemy>([&](Enemy& enemy) {
        if (enemy.health % 2 == 1)
            made.push_back(MakeEnemy(enemy.health + 1000));
    });
    checkEveryPosition();
    // Empties the storage in one call, then adds one enemy to check that positions and slots start
    // over together.
    world.RemoveAll<Enemy>();
    MakeEnemy(7);
    checkEveryPosition();
}

// A filter of several types reads each include type through that type's pool while nothing is held back;
// once a walk holds a change back, a read of any type checks that the entity still has it.
TEST_F(FilterTest, SeveralTypeFilterReadsEveryIncludeTypeAndCatchesAHeldBackLossOfAny) {
    // The name is what the error message must contain, and the function removes that one type, so
    // a single loop body covers the three types.
    struct Case {
        const char* lost;
        void (*remove)(Ecs::World&, Ecs::Entity);
    };
    const Case cases[] = {
        {"Enemy", [](Ecs::World& w, Ecs::Entity e) { w.Remove<Enemy>(e); }},
        {"Shooting", [](Ecs::World& w, Ecs::Entity e) { w.Remove<Shooting>(e); }},
        {"Player", [](Ecs::World& w, Ecs::Entity e) { w.Remove<Player>(e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        Ecs::World world;
        Ecs::Filter& armed = world.FilterFor<Enemy, Shooting, Player>(Ecs::Exclude<Ragdoll>());
        std::vector<Ecs::Entity> made;
        for (int i = 0; i < 4; ++i) {
            const Ecs::Entity entity = world.CreateEntity();
            world.GetOrAdd<Enemy>(entity).health = i;
            world.GetOrAdd<Shooting>(entity);
            world.GetOrAdd<Player>(entity);
            made.push_back(entity);
        }
        // Taking Player off and putting it back moves the entity to the back of the filter, while
        // its Enemy and Shooting are untouched. A position can then not be used as a slot in each
        // of the pools.
        world.Remove<Player>(made[0]);
        world.GetOrAdd<Player>(made[0]);
        const auto readsOwn = [&](int position) {
            const Ecs::Entity entity = armed.EntityAt(position);
            EXPECT_EQ(&armed.ComponentAt<Enemy>(position), &world.GetOrAdd<Enemy>(entity));
            EXPECT_EQ(&armed.ComponentAt<Shooting>(position), &world.GetOrAdd<Shooting>(entity));
            EXPECT_EQ(&armed.ComponentAt<Player>(position), &world.GetOrAdd<Player>(entity));
        };
        for (int position = 0; position < armed.Count(); ++position)
            readsOwn(position);

        for (int position : armed) {
            if (position != 1)
                continue;
            // The entity keeps its two other components and stays alive, so the expected message
            // speaks of a lost component and not of a destroyed entity.
            c.remove(world, armed.EntityAt(position));
            // Reads of the types still present pass, and the one that was removed throws. When
            // Shooting is lost, for example, the Enemy read succeeds and the second line raises
            // the error.
            try {
                armed.ComponentAt<Enemy>(position);
                armed.ComponentAt<Shooting>(position);
                armed.ComponentAt<Player>(position);
                ADD_FAILURE() << "expected Ecs::Error";
            } catch (const Ecs::Error& error) {
                EXPECT_THAT(error.what(), HasSubstr(std::string(c.lost) + ">: entity"));
                EXPECT_THAT(error.what(), HasSubstr("lost this component"));
            }
            // An entity that lost nothing stays readable at its position while another one's
            // change is held back.
            readsOwn(0);
        }
        // One of the four has left now that the walk is over, and the plain reads must again give
        // each entity its own components.
        EXPECT_EQ(armed.Count(), 3);
        for (int position = 0; position < armed.Count(); ++position)
            readsOwn(position);
    }
}
// The first half adds an enemy from inside a visit, the second removes one that has not been
// visited yet.
TEST_F(FilterTest, EachKeepsTheWalksRulesWhenItsVisitChangesTheFilter) {
    const Ecs::Entity first = MakeEnemy(1);
    const Ecs::Entity second = MakeEnemy(2);
    Ecs::Filter& enemies = world.FilterFor<Enemy>();
    std::vector<int> seen;
    Ecs::Entity latecomer;

    enemies.Each<Enemy>([&](Enemy& enemy) {
        seen.push_back(enemy.health);
        if (enemy.health == 1)
            latecomer = MakeEnemy(3);
    });
    EXPECT_THAT(seen, ElementsAre(1, 2)) << "the newcomer waits for the walk to end";
    EXPECT_THAT(Members(enemies), ElementsAre(first, second, latecomer));

    try {
        enemies.Each<Enemy>([&](Enemy& enemy) {
            // Enemy is this entity's last component, so the removal destroys it. Each hands out
            // references, so on reaching that position it has to throw and not pass on a component
            // that is gone.
            if (enemy.health == 1)
                world.Remove<Enemy>(second);
        });
        ADD_FAILURE() << "expected Ecs::Error";
    } catch (const Ecs::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("was destroyed during the walk"));
    }
    // The exception ended the walk, so the held-back removal has been applied.
    EXPECT_THAT(Members(enemies), UnorderedElementsAre(first, latecomer));
}

TEST_F(FilterTest, EachOverAFilterWithExclusionsOrSeveralTypes) {
    MakeEnemy(1);
    const Ecs::Entity downed = MakeEnemy(2);
    world.GetOrAdd<Ragdoll>(downed);
    world.GetOrAdd<Shooting>(downed).shootTime = 0.5f;
    std::vector<int> standing;
    // The excluded enemy has an Enemy component as well, so running straight through the storage
    // would wrongly report 2 too.
    world.FilterFor<Enemy>(Ecs::Exclude<Ragdoll>()).Each<Enemy>([&](Enemy& e) {
        standing.push_back(e.health);
    });
    std::vector<float> shooting;
    // The visit may ask for just one of the include types. The value 0.5 is exact in binary, so
    // comparing it directly is fine.
    world.FilterFor<Enemy, Shooting>().Each<Shooting>([&](Shooting& s) { shooting.push_back(s.shootTime); });
    EXPECT_THAT(standing, ElementsAre(1));
    EXPECT_THAT(shooting, ElementsAre(0.5f));
}

// Gives a separate component type for each number, a cheap way to use up many type ids.
template <int N> struct Tag { int value; };

// Filters read membership from type bits for the first 64 types and from the pools past them.
TEST_F(FilterTest, TypesPastTheFirstSixtyFourFilterAlike) {
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (world.FilterFor<Tag<N>>(), ...); // gives every Tag a type id, the last ones past 64
    }
    (std::make_integer_sequence<int, 70>());
    // Here the late types stand on both sides, one included and one excluded. The next filter
    // joins an early Tag with a late one, so one match has to draw on both ways of reading
    // membership.
    Ecs::Filter& late = world.FilterFor<Enemy, Tag<69>>(Ecs::Exclude<Tag<68>>());
    Ecs::Filter& mixed = world.FilterFor<Tag<0>, Tag<69>>(Ecs::Exclude<Ragdoll>());
    const Ecs::Entity a = MakeEnemy(1);
    const Ecs::Entity b = MakeEnemy(2);
    for (const Ecs::Entity entity : {a, b}) {
        world.GetOrAdd<Tag<69>>(entity);
        world.GetOrAdd<Tag<0>>(entity);
    }
    // The two entities are excluded from opposite filters: b leaves the late one, a leaves the
    // mixed one. Each filter is thus seen to go by its own exclude list.
    world.GetOrAdd<Tag<68>>(b);
    world.GetOrAdd<Ragdoll>(a);
    EXPECT_THAT(Members(late), ElementsAre(a));
    EXPECT_THAT(Members(mixed), ElementsAre(b));
    world.Remove<Tag<68>>(b);
    world.Remove<Ragdoll>(a);
    EXPECT_THAT(Members(late), UnorderedElementsAre(a, b));
    EXPECT_THAT(Members(mixed), UnorderedElementsAre(a, b));
}

// What a World's filters hold, as index:generation pairs in position order, and what it hands out next.
template <class Removed> std::vector<std::pair<int, int>> AfterRemovingRagdolls(bool oneByOne) {
    // Removes one type from everything, in bulk or one by one, and returns the outcome as plain
    // pairs so that two runs in separate worlds can be compared.
    Ecs::World world;
    Ecs::Filter& downed = world.FilterFor<Enemy, Removed>();
    Ecs::Filter& standing = world.FilterFor<Enemy>(Ecs::Exclude<Removed>());
    Ecs::Filter& removed = world.FilterFor<Removed>();
    Ecs::Filter& never = world.FilterFor<Removed>(Ecs::Exclude<Removed>());
    std::vector<Ecs::Entity> given;
    // Enemy goes to 1, 2, 4 and 5, the removed type to 0, 2 and 4, and 3 gets neither. Entity 0
    // has just the removed type, so losing it destroys the entity.
    for (int i = 0; i < 6; ++i) {
        const Ecs::Entity entity = world.CreateEntity();
        if (i % 3 != 0)
            world.GetOrAdd<Enemy>(entity);
        if (i % 2 == 0) {
            world.GetOrAdd<Removed>(entity);
            given.push_back(entity);
        }
    }
    // Off and on again moves entity 2 to the back of the pool, which then runs 0, 4, 2. Enemy
    // keeps the entity alive in between.
    world.Remove<Removed>(given[1]);
    world.GetOrAdd<Removed>(given[1]);
    // During a walk of one filter, so its changes are held back while the others follow at once.
    for (int position : standing) {
        // Entities 1 and 5 are walked, but the removal is done once, on the first visit.
        if (position != 0)
            continue;
        if (!oneByOne)
            world.RemoveAll<Removed>();
        else // from the back of the pool, which the adds above left in this order
            for (int i : {1, 2, 0})
                world.Remove<Removed>(given[static_cast<std::size_t>(i)]);
    }
    std::vector<std::pair<int, int>> seen;
    for (Ecs::Filter* filter : {&downed, &standing, &removed, &never}) {
        for (const Ecs::Entity entity : Members(*filter))
            seen.emplace_back(entity.Index(), entity.Generation());
        // A marker that no real handle equals closes each filter's part, so an entity moving from
        // one filter to its neighbour changes the result.
        seen.emplace_back(-1, -1);
    }
    // The next handle shows the state of the freed indexes: entity 0 must have been given back in
    // the same way by both removals.
    const Ecs::Entity next = world.CreateEntity();
    seen.emplace_back(next.Index(), next.Generation());
    return seen;
}

TEST_F(FilterTest, RemoveAllLeavesEveryFilterAsRemovingOneByOneWould) {
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (world.FilterFor<Tag<N>>(), ...); // Tag<69> has a type id past 64
    }
    (std::make_integer_sequence<int, 70>());
    // Equal lists mean the same members in the same order, the same generations and the same next
    // handle, so the bulk removal may not take a shortcut that shows.
    EXPECT_EQ(AfterRemovingRagdolls<Ragdoll>(false), AfterRemovingRagdolls<Ragdoll>(true));
    // Repeats the comparison with a late type, whose membership is read from the pool and not from
    // type bits.
    EXPECT_EQ(AfterRemovingRagdolls<Tag<69>>(false), AfterRemovingRagdolls<Tag<69>>(true));
}

} // namespace
