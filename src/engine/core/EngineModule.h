#pragma once

#include <memory>

namespace Engine {

class Scene;
struct EngineSettings;
struct Services;

// One engine subsystem's share of the frame. The frame loop calls each stage of every module in the
// order the modules were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    // Stage 1: platform events become this frame's input; the UI hit-tests the pointer.
    virtual void ReadInput() {}
    // Stage 2: one fixed physics step (called zero or more times per frame).
    virtual void FixedStep(float /*dt*/) {}
    // Stage 6: animation controllers advance and fire clip events.
    virtual void Animate(float /*dt*/) {}
    // Stage 7: particles, decals and audio bookkeeping.
    virtual void LateFrame(float /*dt*/) {}
    // Stage 8: drawing and requested screen captures.
    virtual void Draw() {}
    // Before the current scene's objects are all removed (a scene load or shutdown).
    virtual void SceneUnloading() {}
};

// What a module receives from the running game: its services (the clock among them), the current
// scene, the run's settings, and the frame order to join. A module keeps the host, never the scene
// itself, because a scene load replaces the current scene.
class ModuleHost {
public:
    virtual Services& GetServices() = 0;
    virtual Scene& CurrentScene() = 0;
    virtual const EngineSettings& Settings() const = 0;
    // Modules are owned by the host and run in the order added.
    virtual EngineModule& AddModule(std::unique_ptr<EngineModule> module) = 0;

protected:
    ~ModuleHost() = default;
};

} // namespace Engine
