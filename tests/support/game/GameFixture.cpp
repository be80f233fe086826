/*
 * Builds a complete small game scene in code, lets tests fill its level, starts it and reads back
 * what happened. The constructor prepares the configuration and its templates first, then the
 * camera, ads, screen layout and level, and last the EcsStartup behaviour that is handed all of
 * them. Tests then add stops, enemies, hostages and boxes under the level, call one of the start
 * methods, and step frames. The accessors that go through World() need a started game, since the
 * ECS world belongs to the startup behaviour. Effects are recognised by object name, so the effect
 * templates and the methods that list effects must agree on it.
 */
#include "support/game/GameFixture.h"

#include "bonus/AdInterstitial.h"
#include "bonus/AdRewarded.h"
#include "bonus/RewardedAdBtn.h"
#include "combat/BulletView.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DecalProjector.h"
#include "engine/physics/DecalSettings.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/EcsStartup.h"
#include "game/GameTypes.h"
#include "ui/GameUI.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"

#include <filesystem>
#include <string>

namespace Testing {

namespace {

using Engine::SceneObject;

// Gives nullptr when the file cannot be loaded, so a caller has to check the result.
std::shared_ptr<Engine::Animator> LoadAnimator(Engine::Services& services, const std::string& path) {
    auto loaded = services.assets->Load<Engine::Animator>(path);
    return loaded ? loaded.Value() : nullptr;
}

// A failed load leaves the controller as it was and reports nothing, so the scene can still be
// built without the animation files.
void SetAnimator(Engine::AnimationController& controller, Engine::Services& services,
                 const std::string& path) {
    if (auto animator = LoadAnimator(services, path))
        controller.SetController(animator);
}

// A bullet: a small, fast, gravity-free sphere that reports its contacts.
std::shared_ptr<Engine::Template> BulletTemplate() {
    // Radius, mass and layer match BuildBullet in tests/support/Bullet.h. This one also carries a
    // BulletView, the behaviour by which Bullets() finds it.
    return std::make_shared<Engine::Template>(
        [](Engine::Scene& scene) {
            auto bullet = scene.CreateDetached("Bullet");
            Engine::SphereCollider& collider = bullet->AddBehaviour<Engine::SphereCollider>();
            collider.radius = 0.05f;
            collider.layer = Engine::Layer::Bullet;
            Engine::RigidBody& body = bullet->AddBehaviour<Engine::RigidBody>();
            body.mass = 0.02f;
            body.useGravity = false;
            // At the speed of 50 that PlayerInputTest expects, a bullet covers about 0.83 in a
            // frame of 1/60 s, over eight times its own diameter of 0.1. Without continuous
            // collision it could pass a thin target between two steps.
            body.continuous = true;
            bullet->AddBehaviour<Prairie::BulletView>();
            return bullet;
        },
        "bullet");
}

// An effect that lives for a few frames, named after its index.
std::shared_ptr<Engine::Template> EffectTemplate(int type) {
    // The index is captured by value because the function runs when the template is built into an
    // object, long after the constructor's loop variable is gone.
    return std::make_shared<Engine::Template>(
        [type](Engine::Scene& scene) {
            // EffectsSeen and Effects cut the first six characters off this name and parse the
            // rest, so "Effect7" reads back as 7. A changed prefix must be changed there too.
            auto effect = scene.CreateDetached("Effect" + std::to_string(type));
            Engine::ParticleSystem& particles = effect->AddBehaviour<Engine::ParticleSystem>();
            particles.duration = 0.05f;
            particles.rateOverTime = 0.0f;
            // With a rate of zero, this burst of three at time 0 is the only emission. Its
            // particles live 0.2 s, which is 12 frames at the default step of 1/60 s.
            particles.bursts = {{0.0f, 3}};
            particles.startLifetime = {0.2f, 0.2f};
            return effect;
        },
        "effect");
}

std::shared_ptr<Engine::Template> PlayerTemplate(Engine::Services& services) {
    // The function holds a reference to the services and uses it whenever a player is built, so
    // they must outlive the template.
    return std::make_shared<Engine::Template>(
        [&services](Engine::Scene& scene) {
            auto root = scene.CreateDetached("Player");
            Prairie::PlayerView& view = root->AddBehaviour<Prairie::PlayerView>();
            Engine::CapsuleCollider& body = root->AddBehaviour<Engine::CapsuleCollider>();
            body.layer = Engine::Layer::Player;
            body.center = {0.0f, 0.9f, 0.0f};
            body.radius = 0.3f;
            body.height = 1.8f;

            // Each part is created without a parent, hung below the detached root and only then
            // placed, so that its local position counts from the new parent.
            SceneObject& place = scene.CreateObject("CameraPlace", nullptr);
            place.Node().SetParent(&root->Node(), false);
            place.Node().SetLocalPosition({0.0f, 1.6f, 0.0f});

            auto addArms = [&](const std::string& name, bool active) -> SceneObject& {
                SceneObject& arms = scene.CreateObject(name, nullptr);
                arms.Node().SetParent(&place.Node(), false);
                arms.SetActive(active);
                return arms;
            };
            // Builds the chain arms, gun, recoil, muzzle, with the animator on the gun so that it
            // has the recoil node below it. Only the sideways offset differs between the guns.
            auto addMuzzle = [&](SceneObject& arms, const std::string& name, float x) {
                SceneObject& gun = scene.CreateObject(name + "Gun", nullptr);
                gun.Node().SetParent(&arms.Node(), false);
                SceneObject& recoil = scene.CreateObject("Recoil", nullptr);
                recoil.Node().SetParent(&gun.Node(), false);
                SceneObject& muzzle = scene.CreateObject(name, nullptr);
                muzzle.Node().SetParent(&recoil.Node(), false);
                muzzle.Node().SetLocalPosition({x, -0.15f, 0.5f});
                // The order of the calls below fixes the indices in this list: 0 is Muzzle, 1 is
                // MuzzleL and 2 is MuzzleR.
                view.muzzle.emplace_back(&muzzle.Node());
                // The animator finds the nodes it moves when it is given, so it comes last.
                SetAnimator(gun.AddBehaviour<Engine::AnimationController>(), services, "animation/arms.json");
            };
            SceneObject& arms = addArms("Arms", true);
            addMuzzle(arms, "Muzzle", 0.2f);
            // The second pair of arms starts hidden, but its muzzles are in the view's list from
            // the beginning.
            SceneObject& bonusArms = addArms("BonusArms", false);
            addMuzzle(bonusArms, "MuzzleL", -0.2f);
            addMuzzle(bonusArms, "MuzzleR", 0.2f);
            view.cameraPlace = &place.Node();
            view.arms = &arms.Node();
            view.bonusArms = &bonusArms.Node();
            return root;
        },
        "player");
}

SceneObject& Child(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                   const glm::vec3& local) {
    SceneObject& child = scene.CreateObject(name, &parent.Node());
    child.Node().SetLocalPosition(local);
    return child;
}

Engine::RigidBody& Bone(SceneObject& bone, float mass) {
    Engine::RigidBody& body = bone.AddBehaviour<Engine::RigidBody>();
    body.mass = mass;
    return body;
}

// The joint sits on the child bone and points at its parent's body, so the parent has to be built
// first.
void Join(SceneObject& bone, Engine::RigidBody& parent, Engine::JointType type) {
    Engine::Joint& joint = bone.AddBehaviour<Engine::Joint>();
    joint.connectedBody = &parent;
    joint.type = type;
}

} // namespace

// The base class has already created the engine and an empty scene. No frame is stepped in here,
// so a test can still add to the level before the scene starts.
GameFixture::GameFixture(uint32_t seed) : EngineFixture(seed) {
    Engine::Runtime& runtime = GetEngine();
    Prairie::RegisterGameTypes(runtime.Types());
    Engine::Services& services = Services();
    Engine::Scene& scene = Scene();
    const std::filesystem::path shippedAnimation = std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / "animation";
    // This must come before any animator is loaded from the fixture's folder. The copy creates
    // only the last folder of the target path, so "assets" has to exist already, and files already
    // present are kept. Without the source folder the fixture goes on with controllers that have
    // no animator.
    if (std::filesystem::is_directory(shippedAnimation))
        std::filesystem::copy(shippedAnimation, Folder().Path() / "assets" / "animation",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);

    _config = std::make_shared<Prairie::GameConfig>();
    _config->bulletPrefab = BulletTemplate();
    _config->playerViewPrefab = PlayerTemplate(services);
    // Templates are appended in index order, so the position in EffectPrefabs and the number in
    // the effect's name are the same.
    for (int type = 0; type < Prairie::EffectType::Count; ++type)
        _config->EffectPrefabs.push_back(EffectTemplate(type));
    _config->killedEnemyMaterial = std::make_shared<Engine::Material>();
    _config->hitDecal = std::make_shared<Engine::DecalSettings>();
    // 4410 zero samples at 44100 per second make a tenth of a second of silence.
    _config->sounds.push_back(std::make_shared<Engine::AudioClip>(std::vector<int16_t>(4410, 0), 1, 44100));

    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    _camera = &cameraObject.AddBehaviour<Engine::Camera>();
    Prairie::SceneData& sceneData = scene.CreateObject("SceneData").AddBehaviour<Prairie::SceneData>();
    sceneData.camera = _camera;

    SceneObject& ads = scene.CreateObject("Ads");
    Prairie::AdRewarded& adRewarded = ads.AddBehaviour<Prairie::AdRewarded>();
    Prairie::AdInterstitial& adInterstitial = ads.AddBehaviour<Prairie::AdInterstitial>();

    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<Engine::Canvas>();
    _gameUI = &canvas.AddBehaviour<Prairie::GameUI>();
    _gameUI->_adInterstitial = &adInterstitial;
    // Panels start hidden. Once shown, a panel's image takes the pointer, so a tap on it does not
    // become a shot.
    auto panel = [&](const std::string& name) -> SceneObject& {
        SceneObject& object = scene.CreateObject(name, &canvas.Node());
        object.AddBehaviour<Engine::UiRect>();
        object.AddBehaviour<Engine::Image>().color = {0.17f, 0.1f, 0.05f, 0.85f};
        object.SetActive(false);
        return object;
    };
    SceneObject& startHint = panel("StartHint");
    _gameUI->_startHint = &startHint;
    SceneObject& tutorial = panel("TutorialPanel");
    _gameUI->tutorialPanel = &tutorial.AddBehaviour<Prairie::UI::TutorialPanel>();
    _gameUI->_completePanel = &panel("CompletePanel").AddBehaviour<Prairie::UI::UIPanel>();
    _gameUI->_failPanel = &panel("FailPanel").AddBehaviour<Prairie::UI::UIPanel>();

    SceneObject& flash = scene.CreateObject("DamageFlash", &canvas.Node());
    flash.AddBehaviour<Engine::UiRect>();
    Engine::Image& flashImage = flash.AddBehaviour<Engine::Image>();
    flashImage.color = {0.8f, 0.0f, 0.0f, 0.0f};
    // The flash is present during play even while its alpha is 0. If it took the pointer, it would
    // swallow taps meant for the game.
    flashImage.raycastTarget = false;
    Engine::AnimationController& flashAnimator = flash.AddBehaviour<Engine::AnimationController>();
    SetAnimator(flashAnimator, services, "animation/damage_flash.json");
    _gameUI->_damageIndicator = &flashAnimator;

    SceneObject& bonus = scene.CreateObject("BonusButton", &canvas.Node());
    Engine::UiRect& bonusRect = bonus.AddBehaviour<Engine::UiRect>();
    // Anchors are fractions of the parent, so the button stays near an edge and clear of the
    // centre at 0.5, 0.5 where tests tap.
    bonusRect.anchorMin = {0.8f, 0.05f};
    bonusRect.anchorMax = {0.95f, 0.12f};
    _bonusFill = &bonus.AddBehaviour<Engine::Image>();
    _bonusFill->fillDirection = Engine::FillDirection::Horizontal;
    _bonusFill->fillAmount = 0.0f;
    _bonusButton = &bonus.AddBehaviour<Prairie::RewardedAdBtn>();
    // One image serves as the button's picture and as the fill that BonusFill() returns, and it
    // starts empty.
    _bonusButton->_image = _bonusFill;
    _bonusButton->_adRewarded = &adRewarded;

    // Has to be set before AddBox or AddWaypoint is called, since both hang their objects under
    // it.
    _level = &scene.CreateObject("Level");
    Prairie::LevelData& levelData = _level->AddBehaviour<Prairie::LevelData>();
    SceneObject& spawn = Child(scene, *_level, "Spawn", glm::vec3(0.0f));
    levelData.playerSpawn = &spawn.Node();
    // The box from AddBox is centred at -0.5 and is 1 high, so its top face lies at y = 0, level
    // with the spawn.
    AddBox("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, _level).AddBehaviour<Engine::BoxCollider>();

    // Comes last because it is wired to objects made above. Its OnStart waits until a test calls
    // Start().
    SceneObject& startupObject = scene.CreateObject("Startup");
    _startup = &startupObject.AddBehaviour<Prairie::EcsStartup>();
    _startup->_gameConfig = _config;
    _startup->_sceneData = &sceneData;
    _startup->_levelData = &levelData;
    _startup->_gameUI = _gameUI;
    _startup->_rewardedAdBtn = _bonusButton;
}

GameFixture::~GameFixture() = default;

Prairie::LevelData& GameFixture::LevelData() {
    return *_level->GetBehaviour<Prairie::LevelData>();
}

// The stop and its point share one world position, but only the point gets the yaw. Enemies and
// hostages parented to the stop are therefore not turned with it.
SceneObject& GameFixture::AddWaypoint(const glm::vec3& position, float yawDegrees, float moveSpeed,
                                      float rotateSpeed) {
    Engine::Scene& scene = Scene();
    SceneObject& waypoint = scene.CreateObject("Waypoint", &_level->Node());
    waypoint.Node().SetPosition(position);
    Prairie::Waypoint& behaviour = waypoint.AddBehaviour<Prairie::Waypoint>();
    SceneObject& point = scene.CreateObject("Point", &waypoint.Node());
    point.Node().SetPosition(position);
    point.Node().SetRotation(Engine::Math::FromEuler({0.0f, yawDegrees, 0.0f}));
    behaviour.point = &point.Node();
    behaviour.moveSpeed = moveSpeed;
    behaviour.rotateSpeed = rotateSpeed;
    return waypoint;
}

// Builds five bodies from the hips outward so that each joint finds its parent: hips 15, spine 20,
// head 5 and two upper legs of 10, together 60. There are no arms or lower legs, which makes it
// simpler than the figure from BuildHumanoid.
SceneObject& GameFixture::AddEnemy(SceneObject& waypoint, const glm::vec3& position, bool distant,
                                   bool tutorial) {
    Engine::Scene& scene = Scene();
    SceneObject& root = scene.CreateObject(distant ? "Shooter" : "Walker", &waypoint.Node());
    root.Node().SetPosition(position);
    Prairie::EnemyView& view = root.AddBehaviour<Prairie::EnemyView>();
    view.distant = distant;
    view.tutorial = tutorial;
    view.renderer = &root.AddBehaviour<Engine::BodyRenderer>();
    Engine::CapsuleCollider& presence = root.AddBehaviour<Engine::CapsuleCollider>();
    // This upright capsule on the root is separate from the bone colliders below. Its centre at
    // 0.9 is half its height, so it starts at the feet.
    presence.layer = Engine::Layer::Sensor;
    presence.center = {0.0f, 0.9f, 0.0f};
    presence.radius = 0.3f;
    presence.height = 1.8f;
    root.AddBehaviour<Engine::DecalProjector>();

    SceneObject& hips = Child(scene, root, "Hips", {0.0f, 1.0f, 0.0f});
    hips.AddBehaviour<Engine::BoxCollider>().size = {0.34f, 0.22f, 0.2f};
    Engine::RigidBody& hipBody = Bone(hips, 15.0f);
    SceneObject& spine = Child(scene, hips, "Spine", {0.0f, 0.3f, 0.0f});
    spine.AddBehaviour<Engine::BoxCollider>().size = {0.38f, 0.4f, 0.22f};
    Engine::RigidBody& spineBody = Bone(spine, 20.0f);
    Join(spine, hipBody, Engine::JointType::ConeTwist);
    SceneObject& head = Child(scene, spine, "Head", {0.0f, 0.35f, 0.0f});
    head.AddBehaviour<Engine::SphereCollider>().radius = 0.12f;
    Bone(head, 5.0f);
    Join(head, spineBody, Engine::JointType::ConeTwist);
    // Gives "UpperLeg.L" at x = -0.1 and "UpperLeg.R" at x = 0.1. Each is centred 0.45 below the
    // hips, half the leg's height of 0.9, so its upper end meets them.
    for (const char* side : {"L", "R"}) {
        const float x = side[0] == 'L' ? -0.1f : 0.1f;
        SceneObject& leg = Child(scene, hips, std::string("UpperLeg.") + side, {x, -0.45f, 0.0f});
        Engine::CapsuleCollider& legCollider = leg.AddBehaviour<Engine::CapsuleCollider>();
        legCollider.radius = 0.08f;
        legCollider.height = 0.9f;
        Bone(leg, 10.0f);
        Join(leg, hipBody, Engine::JointType::ConeTwist);
    }
    // Only the distant kind has a muzzle. It hangs on the spine and so moves with it, starting 1.5
    // above the feet and 0.6 ahead.
    if (distant)
        Child(scene, spine, "_muzzle", {0.25f, 0.2f, 0.6f});

    Engine::Ragdoll& ragdoll = root.AddBehaviour<Engine::Ragdoll>();
    ragdoll.hips = &hipBody;
    Engine::AnimationController& animator = root.AddBehaviour<Engine::AnimationController>();
    // The bones must exist by now, because a controller looks up the nodes it moves when it
    // receives its animator.
    SetAnimator(animator, Services(), distant ? "animation/enemy_shooter.json" : "animation/enemy.json");
    ragdoll.animator = &animator;
    return root;
}

// A hostage gets no collider or body here, only a view, an animator and two emotion objects. It
// starts with the cry visible and the smile hidden.
SceneObject& GameFixture::AddHostage(SceneObject& waypoint, const glm::vec3& position) {
    Engine::Scene& scene = Scene();
    SceneObject& root = scene.CreateObject("Hostage", &waypoint.Node());
    root.Node().SetPosition(position);
    Prairie::HostageView& view = root.AddBehaviour<Prairie::HostageView>();
    Engine::AnimationController& animator = root.AddBehaviour<Engine::AnimationController>();
    SetAnimator(animator, Services(), "animation/hostage.json");
    view.animator = &animator;
    SceneObject& smile = Child(scene, root, "Smile", {0.0f, 2.1f, 0.0f});
    smile.SetActive(false);
    view.emotionSmile = &smile;
    view.emotionCry = &Child(scene, root, "Cry", {0.0f, 2.1f, 0.0f});
    return root;
}

// The size goes to the collider and not to the node's scale, so children of a box are not
// stretched. The position is set after parenting and is in world space.
SceneObject& GameFixture::AddBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                 SceneObject* parent) {
    SceneObject& box = Scene().CreateObject(name, &(parent ? parent : _level)->Node());
    box.Node().SetPosition(position);
    box.AddBehaviour<Engine::BoxCollider>().size = size;
    return box;
}

// The frame comes first so that the scene's behaviours have started before the start control is
// used.
void GameFixture::Start() {
    Step();
    _startup->OnStart();
}

// Takes the place of Start(): the tutorial control starts the game as well and leaves its shot
// requests for the first run.
void GameFixture::StartTutorial() {
    Step();
    _startup->TutorialShoot();
}

// The index must be stored before Start() steps its frame, because the scene start already reads
// it there.
void GameFixture::StartAtLevel(int index) {
    Prairie::GameState::SetCurrentLevel(*Services().prefs, index);
    Start();
}

// The startup behaviour has no world until the game is started, so the pointer itself tells the
// state.
bool GameFixture::Started() const {
    return _startup->World() != nullptr;
}

// The move is queued first so that the pointer is at the point when the press arrives. Press and
// release fall in the same frame, and this still counts as one press.
void GameFixture::Tap(const glm::vec2& screenPoint) {
    Engine::Input& input = *Services().input;
    input.QueueMove(screenPoint);
    input.QueuePress(screenPoint);
    input.QueueRelease();
}

// Drops the depth and uses the camera as it stands now, so a result is out of date once the camera
// or the target moves.
glm::vec2 GameFixture::ScreenPointOf(const glm::vec3& world) {
    return glm::vec2(_camera->WorldToScreen(world));
}

// Dereferences without a check. Call it, and whatever relies on it, such as Player(), Count() or
// Strike(), only when Started() is true.
Ecs::World& GameFixture::World() {
    return *_startup->World();
}

Prairie::GameState& GameFixture::State() {
    return *_startup->State();
}

// Takes the first player entity without checking that there is one, so the player must have been
// spawned.
Prairie::Player& GameFixture::Player() {
    Ecs::Filter& players = World().FilterFor<Prairie::Player>();
    return players.ComponentAt<Prairie::Player>(0);
}

Prairie::PlayerView& GameFixture::PlayerView() {
    return *Player().view.Get();
}

// Searches the scene and does not touch the ECS world, so unlike PlayerView() it can be called
// before the start.
Prairie::PlayerView* GameFixture::PlayerViewIfAny() {
    return Scene().FindBehaviour<Prairie::PlayerView>();
}

// Reads the Vfx components that are in the world at this moment. An effect whose root object is
// gone is left out, so a test should look before the effect has ended.
std::vector<int> GameFixture::EffectsSeen() {
    std::vector<int> types;
    Ecs::Filter& effects = World().FilterFor<Prairie::Vfx>();
    for (int i = 0; i < effects.Count(); ++i)
        if (const Engine::SceneObject* root = effects.ComponentAt<Prairie::Vfx>(i).root.Get())
            types.push_back(std::stoi(root->Name().substr(6)));
    return types;
}

// Type and position are copies taken now, while the root is a reference whose Get() can later show
// whether the object still exists.
std::vector<GameFixture::Effect> GameFixture::Effects() {
    std::vector<Effect> effects;
    Ecs::Filter& playing = World().FilterFor<Prairie::Vfx>();
    for (int i = 0; i < playing.Count(); ++i) {
        const Engine::Ref<SceneObject>& root = playing.ComponentAt<Prairie::Vfx>(i).root;
        if (const SceneObject* object = root.Get())
            effects.push_back({std::stoi(object->Name().substr(6)), object->Node().Position(), root});
    }
    return effects;
}

// Writes the contact event straight into the world, without a physics step. The pipeline clears
// these events at the end of its run, so one call counts for one frame and has to be repeated for
// another hit.
void GameFixture::Strike(SceneObject& struck, const glm::vec3& point, SceneObject* bullet) {
    Ecs::World& world = World();
    const Ecs::Entity entity = world.CreateEntity();
    Prairie::BulletHitEvent& hit = world.GetOrAdd<Prairie::BulletHitEvent>(entity);
    hit.Bullet = bullet;
    hit.Collider.object = &struck;
    // This is null when the struck object has no collider of its own, as with a hostage from
    // AddHostage.
    hit.Collider.collider = struck.GetBehaviour<Engine::Collider>();
    hit.Collider.points.push_back({point, glm::vec3(0.0f)});
}

std::vector<Prairie::BulletView*> GameFixture::Bullets() {
    return Scene().FindBehaviours<Prairie::BulletView>();
}

} // namespace Testing
