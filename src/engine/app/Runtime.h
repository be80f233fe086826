#pragma once

#include "engine/app/EngineModule.h"
#include "engine/core/Result.h"
#include "engine/core/Services.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;

struct EngineSettings {
    std::filesystem::path assets;
    std::filesystem::path prefsFile;
    uint32_t seed = 1;
    bool headless = true;
    // The local advertising network's behaviour: "KEY=VALUE,..." (see engine/sdk/AdSettings.h).
    std::string adsOptions;
    // No network: the local SDKs see it as not reachable.
    bool offline = false;
};

// One running game: the services, the modules and the current scene, advanced one frame at a time in
// a fixed order (input, physics, begin, frame calls, routines and posts, animation, effects, drawing,
// removals and scene loads).
class Runtime {
public:
    explicit Runtime(EngineSettings settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Services& GetServices() { return _services; }
    const EngineSettings& Settings() const { return _settings; }
    Scene& CurrentScene() { return *_scene; }
    TypeRegistry& Types();
    AssetDatabase& Assets();

    // Modules are owned by the engine and run in the order added.
    EngineModule& AddModule(std::unique_ptr<EngineModule> module);

    // Reads the build's list of scenes and loads the one at `index` at once.
    Status LoadScene(int index);
    void Frame(float dt);

private:
    Status BuildAndSwap(int index);

    EngineSettings _settings;
    Services _services;
    struct Owned;
    std::unique_ptr<Owned> _owned;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    std::unique_ptr<Scene> _scene;
    float _physicsAccumulator = 0.0f;
};

} // namespace Engine
