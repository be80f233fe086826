/*
 * Builds the services, modules and first empty scene, then drives them through the phases of a
 * frame. Services live in Owned and are reached through the pointers in _services, which modules
 * and scenes share. Scene changes asked for during a frame wait until its end, where BuildAndSwap
 * builds the new scene completely before letting go of the old one. LoadScene must have supplied
 * the build list before such a request can succeed.
 */
#include "engine/app/Runtime.h"

#include "engine/app/EngineModules.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Engine {

namespace {
// At most this much game time is caught up with physics steps in one frame.
constexpr float MaxPhysicsCatchUp = 0.1f;
// Repeated float subtraction can leave the accumulator a hair short of a whole step; this margin
// lets that step run now instead of a frame later.
constexpr float StepTolerance = 1e-5f;
} // namespace

// Declaration order matters: routines is constructed from time and assets from types, so each must
// come after what it refers to. Destruction runs in reverse and keeps the same guarantee.
struct Runtime::Owned {
    explicit Owned(const EngineSettings& settings)
        : random(settings.seed), routines(time), prefs(settings.prefsFile), assets(settings.assets, types) {}

    Time time;
    Random random;
    RoutineRunner routines;
    MainThreadQueue mainThread;
    LocalClock clock;
    PrefsStore prefs;
    TypeRegistry types;
    AssetDatabase assets;
    SceneManager scenes;
    FrameProfile profile;
};

// The service pointers are filled before anything receives _services. Types are registered and an
// empty scene exists before the modules are added, so CurrentScene() can already be dereferenced
// while they install themselves.
Runtime::Runtime(EngineSettings settings)
    : _settings(std::move(settings)), _owned(std::make_unique<Owned>(_settings)) {
    _services.time = &_owned->time;
    _services.random = &_owned->random;
    _services.routines = &_owned->routines;
    _services.mainThread = &_owned->mainThread;
    _services.clock = &_owned->clock;
    _services.prefs = &_owned->prefs;
    _services.types = &_owned->types;
    _services.assets = &_owned->assets;
    _services.scenes = &_owned->scenes;
    _services.profile = &_owned->profile;
    RegisterEngineTypes(_owned->types);
    _scene = std::make_unique<Scene>(_services);
    AddCoreModules(*this);
}

// The scene goes while the modules and services still exist, so objects being torn down can still
// reach them. Preferences are saved after that, which includes changes made during teardown, and
// the modules are destroyed last.
Runtime::~Runtime() {
    for (auto& module : _modules)
        module->SceneUnloading();
    _scene->Clear();
    _scene.reset();
    _owned->routines.Clear();
    _owned->mainThread.Clear();
    _owned->prefs.Save();
    _modules.clear();
}

TypeRegistry& Runtime::Types() {
    return _owned->types;
}

AssetDatabase& Runtime::Assets() {
    return _owned->assets;
}

EngineModule& Runtime::AddModule(std::unique_ptr<EngineModule> module) {
    _modules.push_back(std::move(module));
    return *_modules.back();
}

// A replacement is written into the list handed to the scene manager, not just used once, so later
// loads of that index find it too. An index out of range skips the replacement and is reported by
// BuildAndSwap.
Status Runtime::LoadScene(int index, const std::string& replacement) {
    Result<std::vector<std::string>> list = _owned->assets.SceneList();
    if (!list)
        return list.GetError();
    if (!replacement.empty() && index >= 0 && index < static_cast<int>(list.Value().size()))
        list.Value()[static_cast<size_t>(index)] = replacement;
    _owned->scenes.SetBuildList(list.Value());
    return BuildAndSwap(index);
}

Status Runtime::BuildAndSwap(int index) {
    const auto& list = _owned->scenes.BuildList();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return Error{"scenes.json", "", "no scene with build index " + std::to_string(index)};

    // The new scene is built aside, so a failure returns with _scene still in place and no module
    // told of an unload.
    auto next = std::make_unique<Scene>(_services, index);
    Result<std::vector<std::shared_ptr<SceneObject>>> roots = _owned->assets.BuildScene(list[index], *next);
    if (!roots)
        return roots.GetError();

    // Modules hear of the unload while the old scene's objects still exist.
    for (auto& module : _modules)
        module->SceneUnloading();
    _scene->Clear();
    _scene = std::move(next);
    _owned->scenes.SetActiveIndex(index);
    // Roots are attached after the swap, so code run by attaching sees the new scene as current
    // and its index as active.
    for (const auto& root : roots.Value())
        _scene->Attach(root);
    return {};
}

void Runtime::Frame(float dt) {
    Time& time = _owned->time;
    FrameProfile* profile = &_owned->profile;
    time.BeginFrame(dt);

    {
        PhaseScope phase(profile, FramePhase::Input);
        for (auto& module : _modules)
            module->ReadInput();
    }

    {
        PhaseScope phase(profile, FramePhase::Physics);
        // The cap drops time that physics cannot catch up with. With a step of 0.02, for example,
        // a frame of 0.5 seconds is cut to 0.1 and runs five steps rather than twenty-five.
        _physicsAccumulator = std::min(_physicsAccumulator + time.DeltaTime(), MaxPhysicsCatchUp);
        while (_physicsAccumulator + StepTolerance >= Time::FixedStep) {
            // A step let through by the tolerance would leave a tiny negative remainder, so it is
            // held at zero.
            _physicsAccumulator = std::max(0.0f, _physicsAccumulator - Time::FixedStep);
            for (auto& module : _modules)
                module->FixedStep(Time::FixedStep);
        }
    }

    {
        PhaseScope phase(profile, FramePhase::FrameCalls);
        // Pending objects begin before the frame calls, so they take part in this same frame.
        _scene->BeginPending();
        _scene->CallFrame();
        _owned->routines.ResumeDue();
        _owned->mainThread.Drain();
    }

    {
        PhaseScope phase(profile, FramePhase::Animation);
        for (auto& module : _modules)
            module->Animate(time.DeltaTime());
    }
    {
        PhaseScope phase(profile, FramePhase::Effects);
        for (auto& module : _modules)
            module->LateFrame(time.DeltaTime());
    }
    {
        PhaseScope phase(profile, FramePhase::Drawing);
        for (auto& module : _modules)
            module->Draw();
    }

    // This scope lasts to the end of the function, so scene loads and saving are timed as removals
    // too.
    PhaseScope phase(profile, FramePhase::Removals);
    _scene->ProcessRemovals();
    // The swap happens here because no phase above is still walking the scene or the modules' work
    // on it.
    if (_owned->scenes.HasRequest()) {
        const int index = _owned->scenes.TakeRequest();
        if (Status status = BuildAndSwap(index); !status)
            Log::Error("scene load failed, the current scene stays: " + status.GetError().ToString());
    }
    if (_owned->prefs.Dirty())
        _owned->prefs.Save();
}

} // namespace Engine
