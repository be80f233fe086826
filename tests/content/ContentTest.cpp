// The shipped assets: the configuration, every template and level, and the game scene load, and hold
// what the game's rules need of authored data.
#include "bonus/ATTR.h"
#include "bonus/AdBanner.h"
#include "bonus/AdsInitializer.h"
#include "bonus/AttributionManager.h"
#include "combat/ExplosivesView.h"
#include "combat/PropViews.h"
#include "core/EffectType.h"
#include "core/Extensions.h"
#include "core/GameConfig.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DecalProjector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/BodyRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"
#include "game/EcsStartup.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedGame.h"
#include "tools/TargetSize.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Prairie;
namespace fs = std::filesystem;

// Root of the asset tree, set by the build. FilesUnder walks it and returns paths relative to it,
// the form in which Place hands them to the loader.
const fs::path Assets = PRAIRIE_SOURCE_ASSETS;

// The shipped game, with ways to reach its configuration, place its files and play its scene.
class ShippedGame : public Testing::ShippedGame {
public:
    using Testing::ShippedGame::ShippedGame;

    // Inside the class Engine is also the name of this function, yet Engine:: still finds the
    // namespace, because the lookup of a name before :: passes over functions.
    Engine::Runtime& Engine() { return Runtime(); }

    // Failure is recorded with EXPECT because the ASSERT macros return without a value and cannot
    // stand in a function that returns one. The caller gets null after a failed load.
    std::shared_ptr<GameConfig> Config() {
        auto config = Runtime().Assets().Load<GameConfig>("config/game.json");
        EXPECT_TRUE(config) << config.GetError().ToString();
        return config ? config.Value() : nullptr;
    }

    // Clones a template file into the current scene; fails the test with the loader's message.
    Engine::SceneObject* Place(const std::string& path) {
        // A failed load ends here with null, so the template is dereferenced only after a
        // successful load. Building the clone can fail separately, and the overload below reports
        // that.
        auto loaded = Runtime().Assets().Load<Engine::Template>(path);
        if (!loaded) {
            ADD_FAILURE() << loaded.GetError().ToString();
            return nullptr;
        }
        return Place(*loaded.Value());
    }
    // Takes a template that is already loaded, such as one held by the configuration, and adds its
    // path to the failure message. The clone goes into the current scene and stays there, so
    // repeated calls in one test gather objects side by side.
    Engine::SceneObject* Place(const Engine::Template& source) {
        auto clone = source.Instantiate(Scene());
        if (!clone) {
            ADD_FAILURE() << source.Path() << ": " << clone.GetError().ToString();
            return nullptr;
        }
        return clone.Value();
    }

    void Step(int frames) {
        // The fixed frame of a sixtieth of a second is what lets StepUntil turn seconds into
        // frames, so the two rates must change together.
        for (int i = 0; i < frames; ++i)
            Runtime().Frame(1.0f / 60.0f);
    }

    // Steps up to `seconds` of game time until `done` holds; says whether it did.
    template <class Done> bool StepUntil(float seconds, Done&& done) {
        // The condition is tested before each frame and once more after the last, so a change made
        // by the final frame still counts. With 30 seconds that is at most 1800 frames and 1801
        // tests; with zero seconds it is one test and no frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done())
                return true;
            Step(1);
        }
        return done();
    }

    // A press and release at a screen point, as a finger would make it.
    void Tap(glm::vec2 point) {
        // The move is queued first so that the pointer is already at the point when the press
        // arrives. Press and release fall in separate frames, so the press is handled before the
        // finger lifts.
        Engine::Input& input = *Services().input;
        input.QueueMove(point);
        input.QueuePress(point);
        Step(1);
        input.QueueRelease();
        Step(1);
    }
    // Taps the middle of a control, once any full-screen advertisement over the game has gone.
    void TapOn(const Engine::SceneObject& control) {
        // An advertisement holds game time still, so the tap waits until time runs again, for at
        // most 3600 frames. If it is still paused then, the failure is recorded and the tap is
        // made all the same.
        EXPECT_TRUE(StepUntil(60.0f, [&] { return !Services().time->Paused(); }));
        // The rectangle is measured after the wait, so the tap goes where the control is now, at
        // the midpoint of its two corners.
        const Engine::ScreenRect rect = Engine::ScreenRectOf(control);
        Tap((rect.min + rect.max) * 0.5f);
    }

    // The game scene as a player finds it, with the stored level index set first.
    EcsStartup& StartScene(int storedLevel) {
        // The index must be stored before the scene loads, because the startup picks its level
        // from it. Two frames then run before the startup is handed out. The reference belongs to
        // this scene, so after a reload the tests ask Startup() again.
        GameState::SetCurrentLevel(*Services().prefs, storedLevel);
        EXPECT_TRUE(Runtime().LoadScene(0));
        Step(2);
        return *Startup();
    }
    // Searches the current scene on every call and gives null when it holds no startup.
    EcsStartup* Startup() { return Scene().FindBehaviour<EcsStartup>(); }
    int StoredLevel() { return GameState::CurrentLevel(*Services().prefs); }
};

// Lists the JSON files below a folder, subfolders included. Paths are written with forward slashes
// on every platform, and sorting gives a stable order because a directory walk promises none.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Assets / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), Assets).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// Looks at the object itself and not at its children: an enemy's bones carry colliders of their
// own, which must not pass for the one on the root.
bool HasOwnCollider(const Engine::SceneObject& object) {
    return object.GetBehaviour<Engine::Collider>() != nullptr;
}

// What the enemy rules need of an enemy: a ragdoll whose hip is one of its bones, an animator, a
// decal projector and a body renderer, a collider of its own for explosions, a head part, and a
// muzzle on a shooter.
void ExpectPlayableEnemy(EnemyView& enemy, const std::string& where) {
    // The trace adds the place and the enemy's name to each failure. A failed ASSERT below leaves
    // only this helper, so a caller looping over enemies still goes on to the next.
    SCOPED_TRACE(where + " " + enemy.Object().Name());
    Engine::SceneObject& object = enemy.Object();
    Engine::Ragdoll* ragdoll = object.GetBehaviour<Engine::Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_NE(ragdoll->HipBody(), nullptr);
    const std::vector<Engine::RigidBody*> bones = ragdoll->Bones();
    EXPECT_EQ(bones.size(), 11u);
    // The hip must be one of the listed bones and not merely some body that the ragdoll points to.
    EXPECT_NE(std::find(bones.begin(), bones.end(), ragdoll->HipBody()), bones.end());
    EXPECT_NE(object.GetBehaviour<Engine::AnimationController>(), nullptr);
    EXPECT_NE(object.GetBehaviourInChildren<Engine::DecalProjector>(), nullptr);
    EXPECT_NE(enemy.renderer.Get(), nullptr);
    EXPECT_TRUE(HasOwnCollider(object)) << "explosions would not find it";

    int heads = 0;
    float mass = 0.0f;
    for (Engine::RigidBody* bone : bones) {
        mass += bone->mass;
        EXPECT_NE(bone->Object().GetBehaviour<Engine::Collider>(), nullptr) << bone->Object().Name();
        // A head is recognised by "Head" within the bone's name, and there must be exactly one.
        // Renaming bones in a template therefore breaks this check, and HeadOf searches by the
        // same text.
        if (bone->Object().Name().find("Head") != std::string::npos)
            ++heads;
    }
    EXPECT_EQ(heads, 1);
    // The bone masses together must come to between 65 and 75.
    EXPECT_NEAR(mass, 70.0f, 5.0f);
    // Only an enemy marked distant needs a muzzle; the others pass without one.
    if (enemy.distant) {
        EXPECT_NE(FindRecursively(object.Node(), "_muzzle"), nullptr);
    }
}

TEST(ShippedContent, ConfigurationNamesEveryAssetTheGameReads) {
    ShippedGame game;
    std::shared_ptr<GameConfig> config = game.Config();
    ASSERT_NE(config, nullptr);
    EXPECT_NE(config->bulletPrefab, nullptr);
    EXPECT_NE(config->playerViewPrefab, nullptr);
    EXPECT_NE(config->killedEnemyMaterial, nullptr);
    EXPECT_NE(config->hitDecal, nullptr);
    // The list needs exactly one entry for each effect type, Count being the number of types.
    // Adding a type without a prefab fails here on the size, before the entries are looked at.
    ASSERT_EQ(config->EffectPrefabs.size(), static_cast<size_t>(EffectType::Count));
    for (const auto& effect : config->EffectPrefabs)
        EXPECT_NE(effect, nullptr);
    ASSERT_FALSE(config->sounds.empty());
    EXPECT_NE(config->sounds[0], nullptr);
    // The two EveryLevel suites below write out the same number in their ranges, so adding a level
    // means changing all three places.
    ASSERT_EQ(config->levels.size(), 20u);
    for (const auto& level : config->levels)
        EXPECT_NE(level, nullptr);
}

TEST(ShippedContent, EveryTemplateAndLevelFileBuilds) {
    ShippedGame game;
    // The files are placed into one scene and no frame is stepped, so this checks building alone.
    // EXPECT lets the walk go on after a bad file, so one run reports every file that fails.
    for (const char* folder : {"templates", "levels"})
        for (const std::string& file : FilesUnder(folder)) {
            SCOPED_TRACE(file);
            EXPECT_NE(game.Place(file), nullptr);
        }
}

TEST(ShippedContent, BulletIsASmallFastBodyOnTheBulletLayer) {
    ShippedGame game;
    Engine::SceneObject* bullet = game.Place(*game.Config()->bulletPrefab);
    ASSERT_NE(bullet, nullptr);
    auto* body = bullet->GetBehaviour<Engine::RigidBody>();
    auto* collider = bullet->GetBehaviour<Engine::Collider>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(collider, nullptr);
    // At the 50 units a second seen in the shooting tests, a bullet moves about 0.83 units in one
    // frame. Without continuous collision it could jump over a thin collider between two frames,
    // and with gravity it would drop below the aimed line.
    EXPECT_TRUE(body->continuous);
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(collider->layer, Engine::Layer::Bullet);
}

TEST(ShippedContent, PlayerHasOneActiveMuzzleAndHiddenBonusArms) {
    ShippedGame game;
    Engine::SceneObject* player = game.Place(*game.Config()->playerViewPrefab);
    ASSERT_NE(player, nullptr);
    auto* view = player->GetBehaviour<PlayerView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->cameraPlace.Get(), nullptr);
    ASSERT_NE(view->arms.Get(), nullptr);
    ASSERT_NE(view->bonusArms.Get(), nullptr);
    // The framing test further down puts the eye at this same height above a stop's point, so a
    // change here has to be made there too.
    EXPECT_NEAR(view->cameraPlace->Position().y, 1.6f, 1e-4f);
    EXPECT_TRUE(view->arms->Object().ActiveSelf());
    EXPECT_FALSE(view->bonusArms->Object().ActiveSelf());
    EXPECT_NE(view->arms->Object().GetBehaviourInChildren<Engine::AnimationController>(), nullptr);
    // The bonus arms start hidden, so the search is told to include inactive objects. The two
    // animators it expects go with the two muzzles counted under these arms below.
    EXPECT_EQ(view->bonusArms->Object().GetBehavioursInChildren<Engine::AnimationController>(true).size(),
              2u);

    ASSERT_EQ(view->muzzle.size(), 3u);
    int active = 0, underBonus = 0;
    // A muzzle is counted by whether it is active in the scene, so one under hidden arms does not
    // count. With one active and two of the three under the hidden bonus arms, the active one must
    // belong to the normal arms.
    for (const auto& muzzle : view->muzzle) {
        ASSERT_NE(muzzle.Get(), nullptr);
        active += muzzle->Object().ActiveInScene() ? 1 : 0;
        underBonus += muzzle->IsDescendantOf(*view->bonusArms) ? 1 : 0;
    }
    EXPECT_EQ(active, 1);
    EXPECT_EQ(underBonus, 2);
    auto* body = player->GetBehaviour<Engine::Collider>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layer, Engine::Layer::Player);
}

TEST(ShippedContent, EnemyTemplatesAreArticulatedBodies) {
    for (const char* file : {"templates/enemy_walker.json", "templates/enemy_shooter.json"}) {
        ShippedGame game;
        Engine::SceneObject* enemy = game.Place(file);
        ASSERT_NE(enemy, nullptr);
        auto* view = enemy->GetBehaviour<EnemyView>();
        ASSERT_NE(view, nullptr) << file;
        // The distant flag has to agree with the file's name: true for the shooter, false for the
        // walker. With the flag wrongly off, the helper below would skip its muzzle check.
        EXPECT_EQ(view->distant, std::string(file).find("shooter") != std::string::npos) << file;
        ExpectPlayableEnemy(*view, file);
    }
}

TEST(ShippedContent, HostageHasItsSignsAndAnimator) {
    ShippedGame game;
    Engine::SceneObject* hostage = game.Place("templates/hostage.json");
    ASSERT_NE(hostage, nullptr);
    auto* view = hostage->GetBehaviour<HostageView>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->animator.Get(), nullptr);
    ASSERT_NE(view->emotionCry.Get(), nullptr);
    ASSERT_NE(view->emotionSmile.Get(), nullptr);
    // The template has to start with the crying sign shown and the smile hidden. Both references
    // are asserted first because these lines follow them.
    EXPECT_TRUE(view->emotionCry->ActiveSelf());
    EXPECT_FALSE(view->emotionSmile->ActiveSelf());
}

// Each view type gives its own function with the same signature, so views of different types fit
// as plain function pointers into one table of cases.
template <class View> bool RootCarries(Engine::SceneObject& object) {
    return object.GetBehaviour<View>() != nullptr;
}

TEST(ShippedContent, PropsCarryTheirViewAndColliderOnTheRoot) {
    struct Case {
        std::string file;
        bool (*hasView)(Engine::SceneObject&);
    };
    // Each prop kind's template, by kind; a kind without one here fails below.
    const std::map<std::string_view, std::string> templates = {
        {"Crate", "templates/crate.json"},        {"Barrel", "templates/barrel.json"},
        {"Cart", "templates/cart.json"},          {"CartWheel", "templates/cart_wheel.json"},
        {"Coffin", "templates/coffin.json"},      {"Fence", "templates/fence.json"},
        {"RoadSign", "templates/road_sign.json"}, {"MessageBoard", "templates/message_board.json"},
        {"Cactus", "templates/cactus.json"},
    };
    std::vector<Case> cases = {{"templates/explosive.json", RootCarries<ExplosivesView>}};
    // The kind comes in as a template argument because PropView needs it at compile time. The
    // ASSERT inside leaves only the lambda, so a kind without a template is reported while the
    // other kinds still get their cases.
    ForEachPropKind([&]<size_t Kind>() {
        const auto found = templates.find(PropKinds[Kind].name);
        ASSERT_NE(found, templates.end()) << PropKinds[Kind].name << " has no template";
        cases.push_back({found->second, RootCarries<PropView<Kind>>});
    });
    for (const Case& c : cases) {
        // A fresh game for each file keeps an earlier prop out of the scene of the next.
        ShippedGame game;
        Engine::SceneObject* prop = game.Place(c.file);
        ASSERT_NE(prop, nullptr) << c.file;
        EXPECT_TRUE(c.hasView(*prop)) << c.file;
        auto* collider = prop->GetBehaviour<Engine::Collider>();
        ASSERT_NE(collider, nullptr) << c.file;
        // The layer is checked on the root's own collider, the object that also carries the view.
        EXPECT_EQ(collider->layer, Engine::Layer::Prop) << c.file;
    }
}

// The parameter is a zero-based index into the configuration's list of levels. The fixture holds
// no state; each test builds its own game.
class ShippedLevel : public testing::TestWithParam<int> {};

// A level as the game finds it: stops in path order with their enemies and hostages, explosives
// that can go off.
TEST_P(ShippedLevel, HoldsWhatTheRulesNeed) {
    ShippedGame game;
    std::shared_ptr<GameConfig> config = game.Config();
    ASSERT_NE(config, nullptr);
    // The suite's range is fixed in the code while the list comes from the configuration, so the
    // index is checked before use. A shorter list then fails with a message and is not read past
    // its end.
    ASSERT_LT(static_cast<size_t>(GetParam()), config->levels.size());
    Engine::SceneObject* root = game.Place(*config->levels[static_cast<size_t>(GetParam())]);
    ASSERT_NE(root, nullptr);
    const std::string where = config->levels[static_cast<size_t>(GetParam())]->Path();
    auto* level = root->GetBehaviour<LevelData>();
    ASSERT_NE(level, nullptr) << where;
    EXPECT_NE(level->playerSpawn.Get(), nullptr) << where;

    // Only active waypoints are taken here, since they make up the ride. The loop over waypoints
    // further down passes true and so covers the inactive ones as well.
    const std::vector<Waypoint*> stops = root->GetBehavioursInChildren<Waypoint>();
    EXPECT_GE(stops.size(), 1u) << where << ": no active waypoint";
    // The ride: stops 10 to 30 apart, approached at 3 to 8 and turned to at 30 to 90 degrees a second.
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_GE(stops[i]->moveSpeed, 3.0f) << where;
        EXPECT_LE(stops[i]->moveSpeed, 8.0f) << where;
        EXPECT_GE(stops[i]->rotateSpeed, 30.0f) << where;
        EXPECT_LE(stops[i]->rotateSpeed, 90.0f) << where;
        // The first stop has none before it to measure from. A stop without a point is passed over
        // here and reported by the next loop.
        if (i > 0 && stops[i]->point && stops[i - 1]->point) {
            const float apart = glm::distance(stops[i]->point->Position(), stops[i - 1]->point->Position());
            EXPECT_GE(apart, 10.0f) << where << " " << stops[i]->Object().Name();
            EXPECT_LE(apart, 30.0f) << where << " " << stops[i]->Object().Name();
        }
    }
    for (Waypoint* stop : root->GetBehavioursInChildren<Waypoint>(true)) {
        EXPECT_NE(stop->point.Get(), nullptr) << where << " " << stop->Object().Name();
        // The search starts from the parent so that the stop does not find itself. Nesting matters
        // because enemies are gathered from everything below a stop, and those of an inner stop
        // would then count for the outer one too. A stop without a parent passes.
        const Engine::SceneNode* parent = stop->Node().Parent();
        EXPECT_TRUE(!parent || !parent->Object().GetBehaviourInParents<Waypoint>())
            << where << ": " << stop->Object().Name() << " sits inside another waypoint";
    }

    const std::vector<EnemyView*> enemies = root->GetBehavioursInChildren<EnemyView>();
    EXPECT_FALSE(enemies.empty()) << where;
    for (EnemyView* enemy : enemies) {
        ExpectPlayableEnemy(*enemy, where);
        // An enemy belongs to a stop by sitting somewhere below it in the hierarchy, which is also
        // how the framing test gathers the enemies to check.
        EXPECT_NE(enemy->Object().GetBehaviourInParents<Waypoint>(), nullptr)
            << where << ": " << enemy->Object().Name() << " belongs to no stop";
    }
    for (HostageView* hostage : root->GetBehavioursInChildren<HostageView>()) {
        EXPECT_NE(hostage->Object().GetBehaviourInParents<Waypoint>(), nullptr) << where;
        EXPECT_NE(hostage->animator.Get(), nullptr) << where;
        EXPECT_NE(hostage->emotionSmile.Get(), nullptr) << where;
        EXPECT_NE(hostage->emotionCry.Get(), nullptr) << where;
    }
    // Each explosive can go off, and stands where its blast takes out a group.
    for (ExplosivesView* explosive : root->GetBehavioursInChildren<ExplosivesView>()) {
        EXPECT_TRUE(HasOwnCollider(explosive->Object())) << where << ": an explosive that can never go off";
        int caught = 0;
        // Distance is taken between the two positions and not to the colliders' surfaces, and it
        // must be less than the range: an enemy exactly at the range is not counted.
        for (EnemyView* enemy : enemies)
            caught += glm::distance(enemy->Node().Position(), explosive->Node().Position()) < explosive->range
                          ? 1
                          : 0;
        EXPECT_GE(caught, 2) << where << ": an explosive beside fewer than two bandits";
    }
}

// Returns the first node whose name contains "Head", or null if there is none. The visitor's
// result says whether to go on, so the walk ends at the first match.
const Engine::SceneNode* HeadOf(const EnemyView& enemy) {
    const Engine::SceneNode* head = nullptr;
    enemy.Object().VisitSubtree(false, [&](const Engine::SceneObject& object) {
        if (object.Name().find("Head") != std::string::npos)
            head = &object.Node();
        return head == nullptr;
    });
    return head;
}

// The first thing a shot along the line would strike, past the player's body and sensor volumes
// and past the enemies of the stops in `down`.
const Engine::SceneObject* FirstStruck(Engine::PhysicsWorld& physics, const glm::vec3& from,
                                       const glm::vec3& to, const std::vector<Waypoint*>& down) {
    // The ray runs 0.3 past the target, because the head's position lies within the head and the
    // ray should not end short of its collider. The two points must differ, or there is no
    // direction to normalise. The first hit that is not skipped is returned, so the result depends
    // on the hits coming in order from near to far.
    const glm::vec3 along = to - from;
    for (const Engine::RaycastHit& hit :
         physics.RaycastAll(from, glm::normalize(along), glm::length(along) + 0.3f)) {
        if (hit.collider->layer == Engine::Layer::Sensor || hit.collider->layer == Engine::Layer::Player)
            continue;
        // A bone's collider leads up to its enemy and from there to its stop. Scenery has no enemy
        // above it and so is not skipped, and neither is an enemy that belongs to no stop.
        const EnemyView* owner = hit.collider->Object().GetBehaviourInParents<EnemyView>();
        Waypoint* stop = owner ? owner->Object().GetBehaviourInParents<Waypoint>() : nullptr;
        if (stop && std::find(down.begin(), down.end(), stop) != down.end())
            continue;
        return &hit.collider->Object();
    }
    // Null means that nothing but skipped colliders lay along the line.
    return nullptr;
}

// Standing at a stop, the player sees every enemy of that stop and can reach its head from the gun:
// nothing but the stop's own enemies, or those of earlier stops (all down before the player moves
// on), stands in the way, and the head is well inside the picture.
TEST_P(ShippedLevel, EveryStopFramesItsEnemiesInTheOpen) {
    ShippedGame game;
    std::shared_ptr<GameConfig> config = game.Config();
    ASSERT_NE(config, nullptr);
    ASSERT_LT(static_cast<size_t>(GetParam()), config->levels.size());
    Engine::SceneObject* root = game.Place(*config->levels[static_cast<size_t>(GetParam())]);
    ASSERT_NE(root, nullptr);
    game.Step(1);
    Engine::PhysicsWorld& physics = *game.Engine().GetServices().physics;
    // The eye stands 1.6 above the point; the revolver's muzzle hangs below and to the right of it.
    const glm::vec3 eyeOffset{0.0f, 1.6f, 0.0f}, muzzleOffset{0.12f, -0.2f, 0.58f};
    // The picture the validator measures: the game's 60-degree view on a portrait phone.
    const PlayerEye phone{glm::vec3(0.0f), 60.0f, {1080.0f, 1920.0f}};
    // The half-width is an angle from the middle of the picture to its side edge, turned into
    // radians to compare with atan2. Only the phone's view angle and screen are used again below,
    // where each stop supplies its own eye.
    const float halfWidth = glm::radians(HalfWidthDegrees(phone));
    // Holds the stops already dealt with. It relies on the waypoints coming in path order, so that
    // it contains just those the player has left behind.
    std::vector<Waypoint*> down;
    for (Waypoint* stop : root->GetBehavioursInChildren<Waypoint>()) {
        const Engine::SceneNode& point = *stop->point.Get();
        const glm::vec3 eye = point.Position() + eyeOffset;
        // The muzzle offset has sideways and forward parts, so it must turn with the stop. The eye
        // offset is straight up and is added as it is.
        const glm::vec3 muzzle = eye + point.Rotation() * muzzleOffset;
        for (EnemyView* enemy : stop->Object().GetBehavioursInChildren<EnemyView>()) {
            SCOPED_TRACE(root->Name() + " " + stop->Object().Name() + " " + enemy->Object().Name());
            const Engine::SceneNode* head = HeadOf(*enemy);
            ASSERT_NE(head, nullptr);
            // Undoing the stop's rotation gives the head's place as seen from the eye, with x to
            // the side and z ahead. A head behind the player has a negative z and fails the next
            // check.
            const glm::vec3 seen = glm::inverse(point.Rotation()) * (head->Position() - eye);
            EXPECT_GT(seen.z, 0.0f);
            // Well inside the picture: thrown aside by a hit, it still gets up where it can be shot.
            EXPECT_LT(std::abs(std::atan2(seen.x, seen.z)), halfWidth - glm::radians(EdgeMargin))
                << "too near the picture's side edge";
            // Both lines are tried because the muzzle sits lower and to the side: cover can leave
            // the head in sight from the eye and still stop the shot.
            for (const glm::vec3& from : {eye, muzzle}) {
                const Engine::SceneObject* struck = FirstStruck(physics, from, head->Position(), down);
                ASSERT_NE(struck, nullptr);
                const EnemyView* owner = struck->GetBehaviourInParents<EnemyView>();
                // The struck enemy may be another one of the same stop, since the player can bring
                // that one down first. Scenery, or an enemy of a later stop, fails.
                EXPECT_TRUE(owner && owner->Object().GetBehaviourInParents<Waypoint>() == stop)
                    << "the line to the head first strikes " << struck->Name() << " standing at ("
                    << struck->Node().Position().x << ", " << struck->Node().Position().z << ")";
            }
            // A thumb can hit the body; the head stays the smaller, skilled shot.
            const PresentedSize size = PresentedBody(*enemy, {eye, phone.fieldOfView, phone.screen});
            EXPECT_GE(size.width, ThumbTarget.x);
            EXPECT_GE(size.height, ThumbTarget.y);
            EXPECT_GT(size.head, 0.0f);
            EXPECT_LT(size.head, size.width);
        }
        // Added only after its own enemies were checked, so that they still count as struck while
        // this stop is being looked at.
        down.push_back(stop);
    }
}

// The end of the range is left out, so this runs levels 0 to 19, the twenty that the configuration
// test asks for.
INSTANTIATE_TEST_SUITE_P(EveryLevel, ShippedLevel, testing::Range(0, 20));

TEST(ShippedContent, EveryPropKindIsUsedInSomeLevel) {
    ShippedGame game;
    std::shared_ptr<GameConfig> config = game.Config();
    ASSERT_NE(config, nullptr);
    // The extra last slot counts explosives, which are not among the prop kinds. It is reached
    // through back(), so adding a kind does not disturb it.
    std::vector<int> kinds(PropKinds.size() + 1, 0); // the prop kinds, then explosives
    for (const auto& level : config->levels) {
        Engine::SceneObject* root = game.Place(*level);
        ASSERT_NE(root, nullptr);
        ForEachPropKind([&]<size_t Kind>() {
            // The count is taken below this level's root and not over the scene, where the levels
            // placed before it still stand.
            kinds[Kind] += static_cast<int>(root->GetBehavioursInChildren<PropView<Kind>>().size());
        });
        kinds.back() += static_cast<int>(root->GetBehavioursInChildren<ExplosivesView>().size());
    }
    for (size_t kind = 0; kind < PropKinds.size(); ++kind)
        EXPECT_GT(kinds[kind], 0) << PropKinds[kind].name << " is used nowhere";
    EXPECT_GT(kinds.back(), 0) << "explosives are used nowhere";
}

// The Rail Yard hides a keg that reaches two others; High Noon has two kegs that set each other off.
TEST(ShippedContent, ChainLevelsHoldExplosivesWithinReachOfEachOther) {
    ShippedGame game;
    std::shared_ptr<GameConfig> config = game.Config();
    ASSERT_NE(config, nullptr);
    ASSERT_GE(config->levels.size(), 8u);
    // Each pair is a zero-based level index and the number of other explosives that one keg there
    // must reach. The highest index is 7, which is why at least eight levels are asserted above.
    for (const auto& [index, reached] : {std::pair{4, 2}, std::pair{7, 1}}) {
        Engine::SceneObject* root = game.Place(*config->levels[static_cast<size_t>(index)]);
        ASSERT_NE(root, nullptr);
        const std::vector<ExplosivesView*> kegs = root->GetBehavioursInChildren<ExplosivesView>();
        int most = 0;
        for (ExplosivesView* keg : kegs) {
            int inReach = 0;
            // Reach is measured with the range of the keg that goes off, so it can hold one way
            // only: at a distance of 4, a keg of range 5 reaches one of range 3 but is not reached
            // by it. The best keg of the level decides.
            for (ExplosivesView* other : kegs)
                if (other != keg &&
                    glm::distance(other->Node().Position(), keg->Node().Position()) < keg->range)
                    ++inReach;
            most = std::max(most, inReach);
        }
        EXPECT_GE(most, reached) << root->Name();
    }
}

TEST(ShippedContent, GameSceneLoadsAndShowsTheTutorialOnAFreshInstall) {
    ShippedGame game;
    // The scene is loaded directly because StartScene would first store an index. Here none has
    // been written, and the first level has to come up by default.
    ASSERT_TRUE(game.Engine().LoadScene(0));
    game.Step(2);
    auto* startup = game.Scene().FindBehaviour<EcsStartup>();
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(startup->_gameConfig, nullptr);
    ASSERT_NE(startup->Level(), nullptr) << "the stored index picked no level";
    EXPECT_EQ(startup->Level()->Object().Name(), "MainStreet");
    GameUI* ui = startup->_gameUI.Get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->tutorialPanel.Get(), nullptr);
    ASSERT_NE(ui->_startHint.Get(), nullptr);
    ASSERT_NE(ui->_completePanel.Get(), nullptr);
    ASSERT_NE(ui->_failPanel.Get(), nullptr);
    EXPECT_NE(ui->_damageIndicator.Get(), nullptr);
    EXPECT_NE(ui->_adInterstitial.Get(), nullptr);
    EXPECT_NE(startup->_rewardedAdBtn.Get(), nullptr);
    auto* adsInitializer = game.Scene().FindBehaviour<AdsInitializer>();
    ASSERT_NE(adsInitializer, nullptr);
    EXPECT_NE(adsInitializer->Object().GetBehaviour<ATTR>(), nullptr) << "the permission step sits beside it";
    EXPECT_NE(game.Scene().FindBehaviour<AdBanner>(), nullptr);
    EXPECT_NE(game.Scene().FindBehaviour<AttributionManager>(), nullptr);
    // Of these four, only the tutorial panel may be showing before the first tap.
    EXPECT_TRUE(ui->tutorialPanel->Object().ActiveSelf());
    EXPECT_FALSE(ui->_startHint->ActiveSelf());
    EXPECT_FALSE(ui->_completePanel->Object().ActiveSelf());
    EXPECT_FALSE(ui->_failPanel->Object().ActiveSelf());
}

// The controls are where the layout says: one tap anywhere on the tutorial panel fires the tutorial's
// shot, which drops its bandit; the level completes and Continue brings up the next level.
TEST(ShippedGameScene, TheTutorialIsWonWithOneTapAndContinueLoadsTheNextLevel) {
    ShippedGame game;
    EcsStartup& startup = game.StartScene(0);
    GameUI& ui = *startup._gameUI.Get();
    ASSERT_TRUE(ui.tutorialPanel->Object().ActiveSelf());
    game.Tap(game.Engine().GetServices().input->ScreenSize() * 0.5f);
    // The world serves as the sign that the game has started, so this shows that the tap reached
    // the control.
    ASSERT_NE(startup.World(), nullptr) << "the tutorial control did not start the game";
    EXPECT_FALSE(ui.tutorialPanel->Object().ActiveSelf());
    ASSERT_TRUE(game.StepUntil(30.0f, [&] { return ui._completePanel->Object().ActiveInScene(); }));
    // The next index is already stored when the panel appears, before Continue is pressed.
    EXPECT_EQ(game.StoredLevel(), 1);

    const Engine::SceneObject* control = nullptr;
    ui._completePanel->Object().VisitSubtree(false, [&](const Engine::SceneObject& object) {
        if (object.Name() == "Continue")
            control = &object;
        return control == nullptr;
    });
    ASSERT_NE(control, nullptr);
    // TapOn is used and not Tap, because an advertisement may be covering the game by now and the
    // tap has to wait for it.
    game.TapOn(*control);
    game.Step(2);
    // Continue loads the scene again, so the startup is looked up anew; startup and ui refer to
    // objects of the scene that was left.
    EcsStartup* next = game.Startup();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->Level(), nullptr);
    EXPECT_EQ(next->Level()->Object().Name(), "DustyRoad");
    // From the second level on, the game waits behind the start hint and not the tutorial panel.
    EXPECT_TRUE(next->_gameUI->_startHint->ActiveSelf());
}

class LevelAfterTheTutorial : public testing::TestWithParam<int> {};

// A player who taps to start and then does nothing is struck down or shot to pieces; Restart plays
// the same level again.
TEST_P(LevelAfterTheTutorial, IsLostByDoingNothing) {
    ShippedGame game;
    EcsStartup& startup = game.StartScene(GetParam());
    GameUI& ui = *startup._gameUI.Get();
    // The name is copied because the level it comes from goes with the scene when Restart loads it
    // again.
    const std::string level = startup.Level()->Object().Name();
    ASSERT_TRUE(ui._startHint->ActiveSelf());
    game.TapOn(*ui._startHint);
    ASSERT_NE(startup.World(), nullptr) << "the start control did not start the game";
    EXPECT_FALSE(ui._startHint->ActiveSelf());
    // Nothing is pressed during these frames, at most 3600 of them, so the loss has to come from
    // the enemies alone.
    ASSERT_TRUE(game.StepUntil(60.0f, [&] { return ui._failPanel->Object().ActiveInScene(); })) << level;
    EXPECT_FALSE(ui._completePanel->Object().ActiveInScene());
    // Losing must leave the stored index as it was, since the reload after Restart picks its level
    // from it.
    EXPECT_EQ(game.StoredLevel(), GetParam());

    const Engine::SceneObject* control = nullptr;
    ui._failPanel->Object().VisitSubtree(false, [&](const Engine::SceneObject& object) {
        if (object.Name() == "Restart")
            control = &object;
        return control == nullptr;
    });
    ASSERT_NE(control, nullptr);
    game.TapOn(*control);
    game.Step(2);
    ASSERT_NE(game.Startup(), nullptr);
    ASSERT_NE(game.Startup()->Level(), nullptr);
    // The level is a new object after the reload, so it is compared by the name kept from before.
    EXPECT_EQ(game.Startup()->Level()->Object().Name(), level);
}

// Runs levels 1 to 19. Level 0 is left out because it opens with the tutorial panel and not the
// start hint this test taps.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelAfterTheTutorial, testing::Range(1, 20));

} // namespace
