#include "ecs/World.h"

#include <benchmark/benchmark.h>

namespace {

struct InputEvent {
    float x;
    float y;
};
struct Enemy {
    int health;
    bool killed;
};
struct Shooting {
    float shootTime;
};
struct Ragdoll {
    float restTime;
};
struct Damage {
    float time;
};
struct Player {
    int health;
};

// A frame's worth of short-lived events: made, seen through their filter, cleared.
void EventStream(benchmark::State& state) {
    const int eventsPerFrame = static_cast<int>(state.range(0));
    Ecs::World world;
    Ecs::Filter& events = world.FilterFor<InputEvent>();
    for (auto _ : state) {
        for (int i = 0; i < eventsPerFrame; ++i)
            world.GetOrAdd<InputEvent>(world.CreateEntity()).x = static_cast<float>(i);
        benchmark::DoNotOptimize(events.Count());
        world.RemoveAll<InputEvent>();
    }
    state.SetItemsProcessed(state.iterations() * eventsPerFrame);
}
BENCHMARK(EventStream)->Arg(1)->Arg(8)->Arg(64);

// Knocking an enemy down and getting it up again: a filtered component added and removed, with filters
// that include and exclude it.
void AddRemoveFilteredComponent(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Ecs::World world;
    Ecs::Filter& downed = world.FilterFor<Enemy, Ragdoll>(Ecs::Exclude<Damage>());
    Ecs::Filter& standing = world.FilterFor<Enemy, Shooting>(Ecs::Exclude<Ragdoll>());
    for (int i = 0; i < enemies; ++i) {
        const Ecs::Entity entity = world.CreateEntity();
        world.GetOrAdd<Enemy>(entity);
        world.GetOrAdd<Shooting>(entity);
    }
    const Ecs::Entity target = standing.EntityAt(enemies / 2);
    for (auto _ : state) {
        world.GetOrAdd<Ragdoll>(target).restTime = 1.0f;
        world.Remove<Ragdoll>(target);
    }
    benchmark::DoNotOptimize(downed.Count());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(AddRemoveFilteredComponent)->Arg(10)->Arg(100)->Arg(10000);

// A World of enemies with health 0 .. count - 1, for the one-type walks.
void AddEnemies(Ecs::World& world, int count) {
    for (int i = 0; i < count; ++i)
        world.GetOrAdd<Enemy>(world.CreateEntity()).health = i;
}

void WalkOneTypeFilter(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Ecs::World world;
    AddEnemies(world, enemies);
    Ecs::Filter& filter = world.FilterFor<Enemy>();
    for (auto _ : state) {
        int total = 0;
        for (int position : filter)
            total += filter.ComponentAt<Enemy>(position).health;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * enemies);
}
BENCHMARK(WalkOneTypeFilter)->Arg(10)->Arg(100)->Arg(10000);

// The same walk through Each, which reads the pool's array directly.
void WalkOneTypeEach(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Ecs::World world;
    AddEnemies(world, enemies);
    Ecs::Filter& filter = world.FilterFor<Enemy>();
    for (auto _ : state) {
        int total = 0;
        filter.Each<Enemy>([&total](const Enemy& enemy) { total += enemy.health; });
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * enemies);
}
BENCHMARK(WalkOneTypeEach)->Arg(10)->Arg(100)->Arg(10000);

// The walk of the enemy shooting system: two include types, two exclusions. The argument is the number
// of entities in the filter; as many again are left out by the exclusions.
void WalkTwoTypeFilterWithExclusions(benchmark::State& state) {
    const int shooters = static_cast<int>(state.range(0));
    Ecs::World world;
    for (int i = 0; i < shooters * 2; ++i) {
        const Ecs::Entity entity = world.CreateEntity();
        world.GetOrAdd<Enemy>(entity).health = i;
        world.GetOrAdd<Shooting>(entity).shootTime = 1.0f;
        if (i % 4 == 1)
            world.GetOrAdd<Ragdoll>(entity);
        else if (i % 4 == 3)
            world.GetOrAdd<Damage>(entity);
    }
    Ecs::Filter& filter = world.FilterFor<Enemy, Shooting>(Ecs::Exclude<Ragdoll, Damage>());
    for (auto _ : state) {
        float total = 0.0f;
        for (int position : filter) {
            const Enemy& enemy = filter.ComponentAt<Enemy>(position);
            Shooting& shooting = filter.ComponentAt<Shooting>(position);
            shooting.shootTime -= 0.016f;
            total += shooting.shootTime + static_cast<float>(enemy.health);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * filter.Count());
}
BENCHMARK(WalkTwoTypeFilterWithExclusions)->Arg(10)->Arg(100)->Arg(10000);

// How every system that needs the player finds it.
void PlayerAtPositionZero(benchmark::State& state) {
    Ecs::World world;
    for (int i = 0; i < 100; ++i)
        world.GetOrAdd<Enemy>(world.CreateEntity());
    world.GetOrAdd<Player>(world.CreateEntity()).health = 3;
    Ecs::Filter& players = world.FilterFor<Player>();
    for (auto _ : state) {
        Player& player = players.ComponentAt<Player>(0);
        benchmark::DoNotOptimize(player.health);
    }
}
BENCHMARK(PlayerAtPositionZero);

// How the bots find their filters every frame: the same FilterFor again.
void RepeatedFilterFor(benchmark::State& state) {
    Ecs::World world;
    AddEnemies(world, 10);
    world.FilterFor<Enemy, Shooting>(Ecs::Exclude<Ragdoll>());
    for (auto _ : state)
        benchmark::DoNotOptimize(&world.FilterFor<Enemy, Shooting>(Ecs::Exclude<Ragdoll>()));
}
BENCHMARK(RepeatedFilterFor);

} // namespace
