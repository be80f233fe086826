/*
 * Loads assets through a headless runtime, builds them into short-lived scenes and gathers what is
 * wrong as problems or warnings, going on after a fault instead of stopping at the first.
 * ValidateAssets turns its arguments into file paths and passes them to one Checker, whose
 * CheckFile picks a route by extension and JSON content. Scenes, templates and the levels and
 * effects of the configuration end in the same object rules, so a rule added there holds for them
 * too. The runtime and both lists are shared by the whole run; the lists are emptied and rid of
 * duplicates only at the end.
 */
#include "tools/Validator.h"

#include "combat/ExplosivesView.h"
#include "core/Extensions.h"
#include "core/GameConfig.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/EcsStartup.h"
#include "game/GameTypes.h"
#include "level/LevelCheck.h"
#include "tools/TargetSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>

namespace Prairie {

namespace {

// The path of an object from the root of the file it was built from, for messages.
std::string PathOf(const Engine::SceneObject& object) {
    // Built from the leaf upwards, each parent's name going in front: a node _muzzle under Gun
    // under Bandit gives "/_muzzle", then "/Gun/_muzzle", then "/Bandit/Gun/_muzzle".
    std::string path;
    for (const Engine::SceneNode* node = &object.Node(); node; node = node->Parent())
        path = "/" + node->Name() + path;
    return path;
}

// One instance serves a whole run. The scenes it builds are locals that borrow the services of its
// runtime, so none of them may outlive it.
class Checker {
public:
    // The game's types must be registered before the first file is checked: a data asset's type is
    // looked up by name in this registry, and a name not found there is reported as unknown.
    explicit Checker(const std::filesystem::path& assets) : _runtime(Settings(assets)) {
        RegisterGameTypes(_runtime.Types());
        // Sounds are decoded whole, as a run that is heard decodes them, not only measured.
        Engine::RegisterAudioLoaders(_runtime.Assets(), Engine::SoundContent::Samples);
    }

    // `given` is a path from the working folder or an absolute one, or else a path in the assets folder.
    void CheckFile(const std::string& given) {
        // The result carries the file on disk, the name used in messages and the asset name, by
        // which scenes.json and the effects folder are recognised.
        Engine::Result<Engine::NamedFile> found = _runtime.Assets().FindNamed(given);
        if (!Report(found))
            return;
        const Engine::NamedFile& named = found.Value();
        const std::string& path = named.name;
        // For a sound, loading is the whole check; the clip itself is dropped and only an error is
        // kept.
        if (named.file.extension() == ".ogg" || named.file.extension() == ".wav") {
            Report(_runtime.Assets().LoadNamed<Engine::AudioClip>(named));
            return;
        }
        if (named.file.extension() != ".json")
            return;
        // Read as the game reads it, within the same limits.
        const Engine::Result<nlohmann::json> read = Engine::ReadJsonFile(named.file, path);
        if (!read) {
            _problems.push_back(read.GetError());
            return;
        }
        const nlohmann::json& json = read.Value();
        // The order of these tests decides. The scene list goes by its asset name, then an
        // "objects" member makes a scene, then a string "type" makes a data asset, and whatever is
        // left is tried as a template. A file with both "objects" and "type" is therefore a scene.
        // The parsed JSON only picks the route; the loaders get the named file.
        if (named.asset == "scenes.json")
            CheckSceneList();
        else if (json.is_object() && json.contains("objects"))
            CheckScene(named);
        else if (json.is_object() && json.contains("type") && json["type"].is_string())
            CheckDataAsset(named, json["type"].get<std::string>());
        else
            CheckTemplate(named, named.asset.rfind("effects/", 0) == 0);
    }

    // Lets ValidateAssets list arguments that never reach CheckFile among the other problems, in
    // the order they came up.
    void AddProblem(Engine::Error problem) { _problems.push_back(std::move(problem)); }
    // Moves the list out, so it is meant to be called once, after the last file.
    std::vector<Engine::Error> TakeProblems() { return std::move(_problems); }
    std::vector<Engine::Error> TakeWarnings() { return std::move(_warnings); }

private:
    // Static because it runs in the constructor's initialiser list, before any member exists.
    static Engine::EngineSettings Settings(const std::filesystem::path& assets) {
        Engine::EngineSettings settings;
        settings.assets = assets;
        // The preferences get a file of their own in the temporary folder, apart from a player's
        // saved progress.
        settings.prefsFile = std::filesystem::temp_directory_path() / "prairie-validate-prefs.json";
        settings.headless = true;
        return settings;
    }

    // True means the value may be used. False means the error is already listed, so a caller has
    // only to return or go on to the next item.
    template <class T> bool Report(const Engine::Result<T>& result) {
        if (result)
            return true;
        _problems.push_back(result.GetError());
        return false;
    }

    // Each listed scene is built here as well as when its own file is checked, so the same problem
    // can be gathered twice; ValidateAssets drops the second.
    void CheckSceneList() {
        Engine::Result<std::vector<std::string>> scenes = _runtime.Assets().SceneList();
        if (!Report(scenes))
            return;
        // An empty list loads without an error, so it has to be caught separately.
        if (scenes.Value().empty())
            _problems.push_back({"scenes.json", "/scenes", "the build has no scene"});
        for (const std::string& scene : scenes.Value())
            CheckScene(scene);
    }

    // Takes a name from the scene list. The scene is fresh for each call and must stay alive until
    // the checks on its objects have returned.
    void CheckScene(const std::string& path) {
        Engine::Scene scene(_runtime.GetServices());
        CheckSceneObjects(path, _runtime.Assets().BuildScene(path, scene));
    }

    // Takes a file that FindNamed has already found, so one outside the assets folder can be built
    // too.
    void CheckScene(const Engine::NamedFile& named) {
        Engine::Scene scene(_runtime.GetServices());
        CheckSceneObjects(named.name, _runtime.Assets().BuildScene(named, scene));
    }

    void CheckSceneObjects(const std::string& path,
                           const Engine::Result<std::vector<std::shared_ptr<Engine::SceneObject>>>& roots) {
        if (!Report(roots))
            return;
        for (const auto& root : roots.Value()) {
            // The false leaves out the rule against looping particles: in a scene they may run on,
            // in an effect they may not.
            CheckObjects(path, *root, false);
            for (const EcsStartup* startup : root->GetBehavioursInChildren<EcsStartup>(true))
                CheckStartup(path, *startup);
        }
    }

    // The references a start hands over to the game's systems; without any of them the game cannot start.
    // The level may be left out: the start then plays the stored level of the configuration.
    void CheckStartup(const std::string& path, const EcsStartup& startup) {
        // Presence is worked out for every row before anything is reported. A further required
        // reference needs only a row here.
        const struct {
            bool present;
            const char* field;
        } references[] = {
            {startup._gameConfig != nullptr, "_gameConfig"},
            {startup._sceneData.IsPresent(), "_sceneData"},
            {startup._gameUI.IsPresent(), "_gameUI"},
            {startup._rewardedAdBtn.IsPresent(), "_rewardedAdBtn"},
        };
        // One problem for each missing reference: a start without _sceneData and _gameUI gives
        // two, so both can be mended in one go.
        for (const auto& reference : references)
            if (!reference.present)
                _problems.push_back({path, PathOf(startup.Object()),
                                     std::string("the entry behaviour EcsStartup has no ") + reference.field +
                                         ", so the game could not start"});
    }

    void CheckDataAsset(const Engine::NamedFile& named, const std::string& type) {
        const std::string& path = named.name;
        // The two animation types are loaded straight as their classes, before the registry is
        // asked, so they need no entry there to be accepted.
        if (type == "Animator") {
            Report(_runtime.Assets().LoadNamed<Engine::Animator>(named));
            return;
        }
        if (type == "AnimationClip") {
            Report(_runtime.Assets().LoadNamed<Engine::AnimationClip>(named));
            return;
        }
        const Engine::TypeInfo* info = _runtime.Types().Find(type);
        // Behaviours share the registry with data assets but belong on an object, so a file that
        // names one as its type is refused like an unknown name.
        if (!info || info->IsBehaviour()) {
            _problems.push_back({path, "/type", "unknown data asset type '" + type + "'"});
            return;
        }
        Engine::Result<std::shared_ptr<void>> loaded = _runtime.Assets().LoadNamed(info->type, named);
        if (!Report(loaded) || type != "GameConfig")
            return;
        // The loader hands back an untyped pointer. The cast holds only because the type name was
        // compared with GameConfig just above, so it must stay behind that test.
        CheckConfig(path, *std::static_pointer_cast<GameConfig>(loaded.Value()));
    }

    // Follows the configuration's references: effects and levels are built and checked, and their
    // problems are filed under their own paths rather than the configuration's.
    void CheckConfig(const std::string& path, const GameConfig& config) {
        // A short list is one problem by itself; the loop below still checks the effects that are
        // there.
        if (config.EffectPrefabs.size() < 11)
            _problems.push_back({path, "/EffectPrefabs",
                                 "needs eleven effects (indices 0 to 10), has " +
                                     std::to_string(config.EffectPrefabs.size())});
        for (size_t i = 0; i < config.EffectPrefabs.size(); ++i)
            if (!config.EffectPrefabs[i])
                _problems.push_back({path, "/EffectPrefabs/" + std::to_string(i), "effect is missing"});
            else
                CheckBuilt(config.EffectPrefabs[i]->Path(), *config.EffectPrefabs[i], true);
        // The test for an empty list must come first, as sounds[0] does not exist in one.
        if (config.sounds.empty() || !config.sounds[0])
            _problems.push_back({path, "/sounds", "sound 0 (the shot) is missing"});
        if (config.levels.empty())
            _problems.push_back({path, "/levels", "there is no level to play"});
        // A level that is missing or cannot be built is listed and passed over, so one run still
        // tells about the levels after it.
        for (size_t i = 0; i < config.levels.size(); ++i) {
            if (!config.levels[i]) {
                _problems.push_back({path, "/levels/" + std::to_string(i), "level is missing"});
                continue;
            }
            Engine::Scene scene(_runtime.GetServices());
            Engine::Result<Engine::SceneObject*> level = config.levels[i]->Instantiate(scene);
            if (!Report(level))
                continue;
            CheckObjects(config.levels[i]->Path(), *level.Value(), false);
            CheckTargets(config.levels[i]->Path(), *level.Value());
            // CheckLevel names the file and pointer itself, and both are kept as they come.
            if (Engine::Status status = CheckLevel(*level.Value(), config.levels[i]->Path()); !status)
                _problems.push_back(
                    {status.GetError().file, status.GetError().pointer, status.GetError().message});
        }
        // For the bullet and the player only presence is tested here; unlike effects and levels
        // they are not built at this point.
        if (!config.bulletPrefab)
            _problems.push_back({path, "/bulletPrefab", "no bullet template"});
        if (!config.playerViewPrefab)
            _problems.push_back({path, "/playerViewPrefab", "no player template"});
    }

    void CheckTemplate(const Engine::NamedFile& named, bool effect) {
        Engine::Result<std::shared_ptr<Engine::Template>> loaded =
            _runtime.Assets().LoadNamed<Engine::Template>(named);
        if (!Report(loaded))
            return;
        CheckBuilt(named.name, *loaded.Value(), effect);
    }

    // Shared by template files and the configuration's effects. The rules look at behaviours on
    // live objects, so the template is first built into a scene of its own.
    void CheckBuilt(const std::string& path, const Engine::Template& templ, bool effect) {
        Engine::Scene scene(_runtime.GetServices());
        Engine::Result<Engine::SceneObject*> built = templ.Instantiate(scene);
        if (!Report(built))
            return;
        CheckObjects(path, *built.Value(), effect);
        // LevelData is looked for on the root object alone; one deeper down does not bring in the
        // level checks.
        if (built.Value()->GetBehaviour<LevelData>()) {
            CheckTargets(path, *built.Value());
            if (Engine::Status status = CheckLevel(*built.Value(), path); !status)
                _problems.push_back({path, "", status.GetError().message});
        }
    }

    // Every enemy, seen from the stop where it acts, must be big enough for a thumb and stand clear of
    // the picture's side edges; one that does not is a warning, as the level still plays.
    void CheckTargets(const std::string& path, const Engine::SceneObject& root) {
        // The reference points into _view, which is filled once and then left alone, so it holds
        // for the whole loop.
        const View& view = EyeView();
        for (const Waypoint* stop : root.GetBehavioursInChildren<Waypoint>()) {
            const Engine::SceneNode* point = stop->point.Get();
            // Without a point there is no place to look from, so the enemies of that stop are not
            // measured.
            if (!point)
                continue;
            PlayerEye eye;
            // The eye's offset turns with the stop. With the default offset, a point at (10, 0, 5)
            // without rotation puts the eye at (10, 1.6, 5); an offset with a sideways part would
            // swing round as the point turns.
            eye.position = point->Position() + point->Rotation() * view.eye;
            eye.fieldOfView = view.fieldOfView;
            const float halfWidth = HalfWidthDegrees(eye);
            for (const EnemyView* enemy : stop->Object().GetBehavioursInChildren<EnemyView>()) {
                const float side = SideAngle(eye, point->Forward(), enemy->Node().Position());
                // Left and right count alike. If halfWidth were 30 and EdgeMargin 5, an enemy at
                // -27 would be warned about with 3.0 degrees to spare, one at 20 would pass, and
                // one at 33, outside the picture, would show -3.0.
                if (std::abs(side) > halfWidth - EdgeMargin) {
                    // snprintf cuts what does not fit, so a longer wording needs a larger array
                    // here.
                    char message[240];
                    std::snprintf(
                        message, sizeof message,
                        "seen from its stop the enemy stands %.1f deg from the picture's side edge, "
                        "less than %.0f: a hit can throw it out of sight, where it cannot be shot; "
                        "bring it nearer the middle",
                        halfWidth - std::abs(side), EdgeMargin);
                    _warnings.push_back({path, PathOf(enemy->Object()), message});
                }
                // Measured even after a warning about the edge, so one enemy can get both.
                const PresentedSize size = PresentedBody(*enemy, eye);
                // Both sides must reach the target: a body tall enough but too narrow is still
                // warned about.
                if (size.width >= ThumbTarget.x && size.height >= ThumbTarget.y)
                    continue;
                char message[200];
                std::snprintf(
                    message, sizeof message,
                    "seen from its stop the enemy's body is %.0f by %.0f px at %.0fx%.0f, less than "
                    "a thumb's %.0f by %.0f: bring it nearer",
                    size.width, size.height, eye.screen.x, eye.screen.y, ThumbTarget.x, ThumbTarget.y);
                _warnings.push_back({path, PathOf(enemy->Object()), message});
            }
        }
    }

    // Where the player's eye sits above a stop's point and how wide the camera sees, from the
    // configuration's player and the first scene with a camera; the game's defaults without them.
    struct View {
        glm::vec3 eye{0.0f, 1.6f, 0.0f};
        // Read from a default camera, so it follows the engine's default instead of repeating the
        // number.
        float fieldOfView = Engine::Camera{}.fieldOfView;
    };
    // Worked out on first use and kept, since it builds the player and as many scenes as it takes
    // to find a camera. Failures on the way are not listed here; they only leave a default in
    // place.
    const View& EyeView() {
        if (_view)
            return *_view;
        // The defaults go in first, so each later step overwrites only what it really finds.
        _view = View{};
        Engine::Scene scene(_runtime.GetServices());
        const auto config = _runtime.Assets().Load<GameConfig>("config/game.json");
        if (config && config.Value()->playerViewPrefab) {
            const auto player = config.Value()->playerViewPrefab->Instantiate(scene);
            const Prairie::PlayerView* found =
                player ? player.Value()->GetBehaviour<Prairie::PlayerView>() : nullptr;
            // The difference of the two positions gives the eye relative to the player's root: a
            // root at (2, 0, 0) and a camera place at (2, 1.7, 0.1) give (0, 1.7, 0.1).
            // CheckTargets then adds it to a stop's point.
            if (found && found->cameraPlace.Get())
                _view->eye = found->cameraPlace.Get()->Position() - player.Value()->Node().Position();
        }
        const auto scenes = _runtime.Assets().SceneList();
        // A scene list that fails to load becomes an empty one, so the loop is skipped. The choice
        // yields a temporary that the loop keeps alive until it ends.
        for (const std::string& name : scenes ? scenes.Value() : std::vector<std::string>{}) {
            Engine::Scene built(_runtime.GetServices());
            if (!_runtime.Assets().BuildScene(name, built))
                continue;
            const SceneData* data = built.FindFirstByType<SceneData>();
            if (data && data->camera.Get()) {
                _view->fieldOfView = data->camera.Get()->fieldOfView;
                break;
            }
        }
        return *_view;
    }

    // The root may be a scene's root, a level, an effect or a single enemy. Each rule has its own
    // loop, so an object that breaks two rules is listed for both.
    void CheckObjects(const std::string& path, const Engine::SceneObject& root, bool effect) {
        for (const EnemyView* enemy : root.GetBehavioursInChildren<EnemyView>(true)) {
            const Engine::Ragdoll* ragdoll = enemy->Object().GetBehaviour<Engine::Ragdoll>();
            // The ragdoll must sit on the enemy's own object; one on a child is not found here.
            if (!ragdoll || !ragdoll->hips)
                _problems.push_back({path, PathOf(enemy->Object()),
                                     "an enemy without a ragdoll and its hips could never die"});
            // Only a distant enemy needs the muzzle. The const_cast is there because
            // FindRecursively takes a node that is not const.
            if (enemy->distant && !FindRecursively(const_cast<Engine::SceneNode&>(enemy->Node()), "_muzzle"))
                _problems.push_back(
                    {path, PathOf(enemy->Object()), "a distant enemy has no node named \"_muzzle\""});
        }
        // Only what stands under a stop takes part in a level: the rest is never given an entity.
        auto outsideEveryStop = [](const Engine::SceneObject& object) {
            // Both halves are needed. An enemy below LevelData but below no Waypoint is listed,
            // one below a Waypoint is not, and an enemy template checked by itself has no
            // LevelData above it and passes.
            return object.GetBehaviourInParents<LevelData>() && !object.GetBehaviourInParents<Waypoint>();
        };
        for (const EnemyView* enemy : root.GetBehavioursInChildren<EnemyView>(true))
            if (outsideEveryStop(enemy->Object()))
                _problems.push_back({path, PathOf(enemy->Object()),
                                     "an enemy outside every Waypoint never takes part: it can neither "
                                     "be killed nor counted"});
        for (const HostageView* hostage : root.GetBehavioursInChildren<HostageView>(true))
            if (outsideEveryStop(hostage->Object()))
                _problems.push_back({path, PathOf(hostage->Object()),
                                     "a hostage outside every Waypoint can never be rescued"});
        for (const ExplosivesView* explosive : root.GetBehavioursInChildren<ExplosivesView>(true))
            if (!explosive->Object().GetBehaviour<Engine::Collider>())
                _problems.push_back(
                    {path, PathOf(explosive->Object()),
                     "an explosive needs a collider on its own object, or it could never go off"});
        if (effect)
            for (const Engine::ParticleSystem* particles :
                 root.GetBehavioursInChildren<Engine::ParticleSystem>(true))
                if (particles->looping)
                    _problems.push_back(
                        {path, PathOf(particles->Object()), "a looping effect would never be removed"});
    }

    // Loaded assets and registered types live here for the whole run.
    Engine::Runtime _runtime;
    std::vector<Engine::Error> _problems;
    std::vector<Engine::Error> _warnings;
    // Empty until EyeView is first called.
    std::optional<View> _view;
};

// The comparison is exact, so "shot.OGG" is not taken. The extensions must match those CheckFile
// handles: one added only here would be accepted and then passed over without a word.
bool IsAssetFile(const std::filesystem::path& file) {
    return file.extension() == ".json" || file.extension() == ".ogg" || file.extension() == ".wav";
}

// The asset files below a folder, as full paths in name order.
std::vector<std::string> AssetFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    // With an error code the iterator does not throw when a folder cannot be opened; it becomes
    // the end iterator, and the walk stops with what it has.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && IsAssetFile(it->path()))
            paths.push_back(it->path().generic_string());
    // Directory order is unspecified, so sorting keeps the order of the report the same from run
    // to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The folder a path names, from the working folder or else in the assets folder; empty for anything else.
std::filesystem::path FolderNamed(const std::string& given, const std::filesystem::path& assets) {
    std::error_code error;
    if (std::filesystem::is_directory(given, error))
        return given;
    // Something that exists from the working folder but is no folder wins over a folder of that
    // name among the assets; the empty result sends the caller on to treat it as a file.
    if (std::filesystem::exists(given, error))
        return {};
    const Engine::Result<std::string> normal = Engine::NormalizeAssetPath(given);
    if (normal && std::filesystem::is_directory(assets / normal.Value(), error))
        return assets / normal.Value();
    return {};
}

} // namespace

std::vector<Engine::Error> ValidateAssets(const std::filesystem::path& assets,
                                          const std::vector<std::string>& files,
                                          std::vector<Engine::Error>* warnings) {
    // A static switch, not one of the checker's, so it must be turned back before leaving: a
    // return added before that would keep the log quiet for the rest of the program.
    Engine::Log::SetQuiet(true);
    Checker checker(assets);
    // With no files given the whole assets folder is walked, and the loop after this one has
    // nothing to do.
    if (files.empty())
        for (const std::string& path : AssetFilesIn(assets))
            checker.CheckFile(path);
    for (const std::string& given : files) {
        // Folders are tried before the extension is looked at, so a folder called "old.json" is
        // walked rather than read.
        if (const std::filesystem::path folder = FolderNamed(given, assets); !folder.empty()) {
            const std::vector<std::string> found = AssetFilesIn(folder);
            // Without this, naming an empty folder would look like a check that passed.
            if (found.empty())
                checker.AddProblem({given, "", "the folder holds no asset file (.json, .ogg or .wav)"});
            for (const std::string& path : found)
                checker.CheckFile(path);
        } else if (!IsAssetFile(given)) {
            // Goes by the extension alone; whether a file with the right one exists is left to
            // CheckFile.
            checker.AddProblem({given, "", "is not an asset file (.json, .ogg or .wav)"});
        } else {
            checker.CheckFile(given);
        }
    }
    Engine::Log::SetQuiet(false);
    // A broken file reached from several places is listed once.
    std::set<std::string> seen;
    // Keeps the first of equal messages and their order. The set is shared by both calls, so a
    // warning worded exactly like a problem, with the same file and pointer, is dropped.
    auto once = [&seen](std::vector<Engine::Error> all) {
        std::vector<Engine::Error> unique;
        for (Engine::Error& problem : all)
            if (seen.insert(problem.ToString()).second)
                unique.push_back(std::move(problem));
        return unique;
    };
    std::vector<Engine::Error> problems = once(checker.TakeProblems());
    // Replaces what the caller's list held. Without a list the warnings are simply discarded.
    if (warnings)
        *warnings = once(checker.TakeWarnings());
    return problems;
}

} // namespace Prairie
