/*
 * Turns a running game into trace lines and statistics by comparing its state before a pipeline
 * run's systems with its state after them. Follow finds the scene's EcsStartup, and Attach hooks
 * Observe into its pipeline; from then on BeforeRun takes a snapshot and AfterSystems reports what
 * differs from it. Observed carries that snapshot and is replaced for each attached run.
 * WatchScreens compares the panels separately, once a frame. Follow must come first, since Write
 * drops events until the runtime is known.
 */
#include "tools/TraceRecorder.h"

#include "combat/ExplosivesView.h"
#include "combat/PropViews.h"
#include "core/Components.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "core/GameState.h"
#include "core/PlayerView.h"
#include "core/PropKinds.h"
#include "ecs/SystemPipeline.h"
#include "ecs/World.h"
#include "enemies/EnemyKillSystem.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/EcsStartup.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>

namespace Prairie {

namespace {
// `damageOf` points to the DamageOf of the prop's kind, so that kinds fixed at compile time can
// share one list. `destroyed` stays set once the loss is written, so it is written once.
struct Prop {
    Ecs::Entity entity;
    std::string kind;
    Engine::Ref<Engine::SceneObject> object;
    int (*damageOf)(Ecs::World&, Ecs::Entity) = nullptr;
    int damage = 0;
    bool destroyed = false;
};

// Has is asked first so that GetOrAdd never has to add a component: the recorder must leave the
// world as it is.
template <size_t Kind> int DamageOf(Ecs::World& world, Ecs::Entity entity) {
    return world.Has<PropDamage<Kind>>(entity) ? world.GetOrAdd<PropDamage<Kind>>(entity).damage : 0;
}

// Every prop of the level, kind by kind in list order.
std::vector<Prop> CollectProps(Engine::Scene& scene, Ecs::World& world) {
    std::vector<Prop> props;
    ForEachPropKind([&]<size_t Kind>() {
        for (PropView<Kind>* view : scene.FindBehaviours<PropView<Kind>>(true))
            if (view->Entity().IsAlive() && view->Entity().Owner() == &world)
                props.push_back({view->Entity(), std::string(PropKinds[Kind].traceName), &view->Object(),
                                 &DamageOf<Kind>, 0, false});
    });
    return props;
}

// The step after which every system has run and no event has been cleared yet: the first clear.
int PositionAfterSystems(const Ecs::SystemPipeline& pipeline) {
    const std::vector<std::string> steps = pipeline.StepNames();
    // Steps "a", "b", "clear x" give 2. Without a clear step the result is the number of steps.
    const auto firstClear = std::find_if(steps.begin(), steps.end(),
                                         [](const std::string& step) { return step.starts_with("clear "); });
    return static_cast<int>(firstClear - steps.begin());
}

// Rounds to thousandths as doubles, because a rounded float would show stray digits once widened
// for JSON.
nlohmann::json Vec(const glm::vec3& v) {
    auto round = [](float x) { return std::round(static_cast<double>(x) * 1000.0) / 1000.0; };
    return nlohmann::json::array({round(v.x), round(v.y), round(v.z)});
}
} // namespace

struct TraceRecorder::Observed {
    Ecs::World* world = nullptr;
    // By entity index: what each enemy was before the frame's systems ran.
    std::vector<EnemyState> enemies;
    // Gathered once in Attach; a prop that appears later in the run is not followed.
    std::vector<Prop> props;
    int afterSystems = 0;
    int health = 0;
    int waypoint = 0;
    bool moving = true;
    bool started = true;
    float bonusTime = 0.0f;
    // Which of the watched panels were shown after the previous frame.
    std::array<bool, 4> panels{};

    // Grows the list on demand, so an enemy that first appears during the systems is compared with
    // a standing, living one. The reference holds only until a later call makes the list grow.
    EnemyState& Before(Ecs::Entity entity) {
        const size_t index = static_cast<size_t>(entity.Index());
        if (index >= enemies.size())
            enemies.resize(index + 1);
        return enemies[index];
    }
};

TraceRecorder::TraceRecorder(const std::string& file) : _observed(std::make_unique<Observed>()) {
    if (!file.empty())
        _out.Open(file);
}

// Defined here because deleting the unique_ptr's Observed needs its full type, which the header
// only declares.
TraceRecorder::~TraceRecorder() = default;

void TraceRecorder::Write(const std::string& event, nlohmann::json details) {
    if (!_out.IsOpen() || !_runtime)
        return;
    // The ordered type keeps frame, time and event in front, in the order they are set. A detail
    // with one of those keys would overwrite it.
    nlohmann::ordered_json line;
    line["frame"] = _runtime->GetServices().time->Frame();
    line["time"] = std::round(_runtime->GetServices().time->Now() * 1000.0) / 1000.0;
    line["event"] = event;
    for (auto& [key, value] : details.items())
        line[key] = value;
    _out.Write(line.dump() + '\n');
}

std::string TraceRecorder::NameOf(const Engine::SceneObject* object) const {
    return object ? object->Name() : std::string("(gone)");
}

// Follow goes first so that WatchScreens looks at the screens of the current scene, not those of
// the one just left.
void TraceRecorder::AfterFrame(Engine::Runtime& runtime) {
    Follow(runtime);
    WatchScreens();
}

void TraceRecorder::Follow(Engine::Runtime& runtime) {
    _runtime = &runtime;
    Engine::Scene& scene = runtime.CurrentScene();
    // Only a change from an earlier scene is a reload; the first scene followed writes no such
    // line.
    if (_scene && _scene != &scene)
        Write("scene reload", {{"index", runtime.GetServices().scenes->ActiveIndex()}});
    if (_scene != &scene) {
        _scene = &scene;
        _startup = nullptr;
        _runAttached = false;
        _observed->panels = {};
    }
    // Once found, the entry is kept until the scene changes. Until then the search is repeated on
    // each call.
    if (_startup)
        return;
    _startup = scene.FindBehaviour<EcsStartup>();
    EcsStartup* startup = _startup.Get();
    if (!startup)
        return;
    // Attached as the run is built, so that its first pipeline run is seen too: the tutorial's shot is
    // fired by the run that the tutorial's control starts, in the same frame.
    startup->WhenStarted([this, startup] { Attach(*_runtime, *startup); });
    // The run may have been built before the callback was set. Attach returns early the second
    // time, so taking both ways does not observe the pipeline twice.
    if (startup->Pipeline())
        Attach(runtime, *startup);
}

void TraceRecorder::Attach(Engine::Runtime& runtime, EcsStartup& startup) {
    if (_runAttached)
        return;
    _runAttached = true;
    Observed& o = *_observed;
    // Drops what was known of the previous run. The world has to be set before the props are
    // collected from it, and `afterSystems` before the observer that compares against it is added.
    o = Observed{};
    o.world = startup.World();
    o.props = CollectProps(runtime.CurrentScene(), *o.world);
    o.afterSystems = PositionAfterSystems(*startup.Pipeline());
    // The observer holds `this`, so the recorder must outlive the pipeline's runs.
    startup.Pipeline()->Observe([this](int position) { Observe(position); });
    Write("game started", {{"level", GameState::CurrentLevel(*runtime.GetServices().prefs)}});
}

void TraceRecorder::Observe(int position) {
    if (position == 0)
        BeforeRun();
    else if (position == _observed->afterSystems)
        AfterSystems();
}

// Takes the values AfterSystems compares with. Being down is read from the Ragdoll component, not
// from a field of Enemy.
void TraceRecorder::BeforeRun() {
    Observed& o = *_observed;
    Ecs::World& world = *o.world;
    Ecs::Filter& enemies = world.FilterFor<Enemy>();
    for (int i = 0; i < enemies.Count(); ++i) {
        const Ecs::Entity entity = enemies.EntityAt(i);
        o.Before(entity) = {world.Has<Ragdoll>(entity), enemies.ComponentAt<Enemy>(i).killed};
    }
    Ecs::Filter& players = world.FilterFor<Player>();
    // Without a player the old values stay, and AfterSystems does not compare them unless a player
    // exists then.
    if (players.Count() > 0) {
        const Player& player = players.ComponentAt<Player>(0);
        o.health = player.health;
        o.waypoint = player.currentWaypoint;
        o.moving = player.isMoving;
        const Ecs::Entity entity = players.EntityAt(0);
        o.bonusTime = world.Has<Bonus>(entity) ? world.GetOrAdd<Bonus>(entity).time : 0.0f;
    }
    if (const EcsStartup* startup = _startup.Get(); startup && startup->State())
        o.started = startup->State()->GameStarted();
    for (Prop& prop : o.props)
        prop.damage = prop.damageOf(world, prop.entity);
}

// Runs before the clear steps because it reads event components that those remove. Hits and
// explosions are gathered ahead of the enemies, since the cause of a kill is worked out from them.
void TraceRecorder::AfterSystems() {
    Observed& o = *_observed;
    Ecs::World& world = *o.world;
    Ecs::Filter& players = world.FilterFor<Player>();
    const Player* player = players.Count() > 0 ? &players.ComponentAt<Player>(0) : nullptr;

    Ecs::Filter& inputs = world.FilterFor<InputEvent>();
    if (inputs.Count() > 0 && player) {
        // Bullets are counted as the muzzles active in the scene. A run counts as one volley
        // however many input events it holds, and the direction comes from the first.
        int bullets = 0;
        if (const PlayerView* view = player->view.Get())
            for (const auto& muzzle : view->muzzle)
                if (muzzle && muzzle->Object().ActiveInScene())
                    ++bullets;
        ++_stats.volleys;
        Write("volley", {{"bullets", bullets}, {"dir", Vec(inputs.ComponentAt<InputEvent>(0).Dir)}});
    }

    // Which enemies bullets struck this frame, and where.
    std::map<int32_t, bool> struckHead;
    Ecs::Filter& hits = world.FilterFor<BulletHitEvent>();
    for (int i = 0; i < hits.Count(); ++i) {
        const BulletHitEvent& hit = hits.ComponentAt<BulletHitEvent>(i);
        const Engine::SceneObject* struck = hit.Collider.object.Get();
        Write("bullet contact", {{"struck", NameOf(struck)}});
        // The collider struck may belong to a bone, so the enemy is looked for up the parents.
        const EnemyView* enemy = struck ? struck->GetBehaviourInParents<EnemyView>() : nullptr;
        if (enemy && enemy->Entity().IsAlive()) {
            ++_stats.hits;
            const bool head = struck->Name().find("Head") != std::string::npos;
            // One head hit is enough: body, head, body in the same frame leaves true.
            struckHead[enemy->Entity().Index()] = struckHead[enemy->Entity().Index()] || head;
        }
    }

    // Kept for the whole frame and not tied to an enemy, so it can explain any kill of this run
    // that has no nearer cause.
    bool explosion = false;
    Ecs::Filter& markers = world.FilterFor<VfxMarker>();
    for (int i = 0; i < markers.Count(); ++i) {
        const VfxMarker& marker = markers.ComponentAt<VfxMarker>(i);
        if (marker.type == EffectType::Explosion) {
            explosion = true;
            Write("explosion", {{"position", Vec(marker.pos)}});
        }
    }

    Ecs::Filter& enemies = world.FilterFor<Enemy>();
    for (int i = 0; i < enemies.Count(); ++i) {
        const Ecs::Entity entity = enemies.EntityAt(i);
        const Enemy& enemy = enemies.ComponentAt<Enemy>(i);
        // Copied, so it stays valid whatever happens to the list.
        const EnemyState before = o.Before(entity);
        const bool down = world.Has<Ragdoll>(entity);
        if (down == before.down && enemy.killed == before.killed)
            continue;
        // The index tells enemies of the same name apart, as in "Name#12".
        const std::string name =
            NameOf(enemy.view ? &enemy.view->Object() : nullptr) + "#" + std::to_string(entity.Index());
        // An enemy knocked down and killed in one frame gets both lines, this one first.
        if (down && !before.down)
            Write("enemy down", {{"enemy", name}});
        if (!down && before.down && !enemy.killed)
            Write("enemy up", {{"enemy", name}});
        // The order decides the cause: a bullet of this frame wins over the hip height, and that
        // over an explosion. A struck enemy that is also below the lowest height is thus "head" or
        // "body", not "fall". If nothing fits, "body" stays.
        if (enemy.killed && !before.killed) {
            std::string cause = "body";
            const Engine::Ragdoll* ragdoll = enemy.ragdoll.Get();
            const Engine::RigidBody* hips = ragdoll ? ragdoll->HipBody() : nullptr;
            // Without a hip body the height counts as 0 in the test against the limits.
            const float hipHeight = hips ? hips->Node().Position().y : 0.0f;
            if (auto found = struckHead.find(entity.Index()); found != struckHead.end())
                cause = found->second ? "head" : "body";
            else if (hipHeight < EnemyKillSystem::LowestHipHeight ||
                     hipHeight > EnemyKillSystem::HighestHipHeight)
                cause = "fall";
            else if (explosion)
                cause = "explosion";
            ++_stats.kills;
            Write("enemy killed", {{"enemy", name}, {"cause", cause}});
        }
    }

    for (Prop& prop : o.props) {
        if (prop.destroyed)
            continue;
        // `hits` is the total so far: damage going from 1 to 3 in a frame writes one line with 3.
        const int damage = prop.damageOf(world, prop.entity);
        if (damage > prop.damage)
            Write("prop hit", {{"prop", NameOf(prop.object.Get())}, {"kind", prop.kind}, {"hits", damage}});
        // The object may already be gone or only marked for removal; either counts, and a missing
        // one is named "(gone)".
        if (const Engine::SceneObject* object = prop.object.Get(); !object || object->IsMarkedForRemoval()) {
            prop.destroyed = true;
            Write("prop destroyed", {{"prop", NameOf(object)}, {"kind", prop.kind}});
        }
    }

    Ecs::Filter& damage = world.FilterFor<PlayerDamage>();
    // Uses `started` from before the systems, so damage in the very frame that ends the game is
    // still written.
    if (damage.Count() > 0 && player && o.started)
        Write("player damage", {{"shots", damage.Count()}, {"health", player->health}});

    Ecs::Filter& rescues = world.FilterFor<Hostage, Rescue>();
    for (int i = 0; i < rescues.Count(); ++i) {
        const HostageView* view = rescues.ComponentAt<Hostage>(i).view.Get();
        Write("hostage rescued", {{"hostage", NameOf(view ? &view->Object() : nullptr)}});
    }

    if (player) {
        if (o.moving && !player->isMoving)
            Write("waypoint reached", {{"waypoint", player->currentWaypoint}});
        // Names the waypoint being left, which is the snapshot's: going from 2 to 3 writes 2.
        if (player->currentWaypoint > o.waypoint)
            Write("waypoint cleared", {{"waypoint", o.waypoint}});
        const Ecs::Entity entity = players.EntityAt(0);
        const float bonusTime = world.Has<Bonus>(entity) ? world.GetOrAdd<Bonus>(entity).time : 0.0f;
        // A start takes precedence over an end, and a bonus earned while one is running writes
        // another start. The end is written only in the frame where the time falls from above zero
        // to zero or less.
        if (world.FilterFor<EarnedBonusEvt>().Count() > 0)
            Write("bonus started", {{"seconds", bonusTime}});
        else if (o.bonusTime > 0.0f && bonusTime <= 0.0f)
            Write("bonus ended");
    }

    const EcsStartup* startup = _startup.Get();
    const GameState* state = startup ? startup->State() : nullptr;
    // True only in the run where the game goes from started to not started, so one ending is
    // counted once. The statistics are updated even when no trace file is open.
    if (state && o.started && !state->GameStarted()) {
        Engine::PrefsStore& prefs = *_runtime->GetServices().prefs;
        const int level = GameState::CurrentLevel(prefs);
        const bool completed = state->Outcome() == LevelOutcome::Completed;
        // Clearing the last stop completes the level without moving on.
        if (player && completed)
            Write("waypoint cleared", {{"waypoint", player->currentWaypoint}});
        _stats.outcome = completed ? "complete" : "failed";
        ++_stats.endings;
        _stats.level = level;
        Write(completed ? "level completed" : "level failed", {{"level", level}});
    }
}

void TraceRecorder::WatchScreens() {
    const EcsStartup* startup = _startup.Get();
    const GameUI* ui = startup ? startup->Screens() : nullptr;
    if (!ui)
        return;
    const std::pair<const char*, const Engine::SceneObject*> panels[] = {
        {"start hint", ui->_startHint.Get()},
        {"tutorial", ui->tutorialPanel ? &ui->tutorialPanel->Object() : nullptr},
        {"complete", ui->_completePanel ? &ui->_completePanel->Object() : nullptr},
        {"fail", ui->_failPanel ? &ui->_failPanel->Object() : nullptr},
    };
    // Panels and their remembered flags are matched by position, so a panel added to the table
    // needs a longer array in Observed too.
    static_assert(std::size(panels) == std::tuple_size_v<decltype(Observed::panels)>);
    for (size_t i = 0; i < std::size(panels); ++i) {
        const auto& [name, object] = panels[i];
        // A missing panel counts as hidden. Hiding writes nothing but resets the flag, so the next
        // showing is written again.
        const bool shown = object && object->ActiveInScene();
        bool& was = _observed->panels[i];
        if (shown && !was)
            Write("panel shown", {{"panel", name}});
        was = shown;
    }
}

} // namespace Prairie
