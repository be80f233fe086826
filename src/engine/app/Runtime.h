#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/Result.h"
#include "engine/core/Services.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Scene;

// One running game: the services, the modules and the current scene, advanced one frame at a time in
// a fixed order (input, physics, begin, frame calls, routines and posts, animation, effects, drawing,
// removals and scene loads).
class Runtime final : public ModuleHost {
public:
    explicit Runtime(EngineSettings settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Services& GetServices() override { return _services; }
    const EngineSettings& Settings() const override { return _settings; }
    Scene& CurrentScene() override { return *_scene; }
    TypeRegistry& Types();
    AssetDatabase& Assets();

    EngineModule& AddModule(std::unique_ptr<EngineModule> module) override;

    // Reads the build's list of scenes and loads the one at `index` at once.
    // `replacement`, when given, is the scene file played in place of that entry of the build's list
    // (a reload plays it again).
    Status LoadScene(int index, const std::string& replacement = "");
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
