#pragma once

#include "ecs/Error.h"
#include "ecs/Inputs.h"
#include "ecs/TypeName.h"
#include "ecs/World.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Ecs {

template <class T>
concept InitSystem = requires(T& system) {
    system.Init();
};
template <class T>
concept RunSystem = requires(T& system) {
    system.Run();
};

// The ordered steps of one frame, bound to one World: systems and event clears.
// Systems are built at InitSystems, after every HandOver, from the Inputs they are given: a system
// class takes `Inputs&` (optionally followed by the extra arguments given to AddSystem) or only those
// extra arguments, and has Init(), Run() or both.
class SystemPipeline {
public:
    explicit SystemPipeline(World& world) : _world(world) {}
    ~SystemPipeline();
    SystemPipeline(const SystemPipeline&) = delete;
    SystemPipeline& operator=(const SystemPipeline&) = delete;

    template <class T, class... Args> void AddSystem(Args&&... args);
    // A system step named `name` in place of its class name: one template that serves several kinds.
    template <class T, class... Args> void AddNamedSystem(std::string name, Args&&... args);
    // A step that removes every T at this point of each run.
    template <class T> void AddEventClear();
    // Makes the service an input of the systems that take exactly an S.
    template <class S> void HandOver(S& service);

    // Builds every system from its inputs, then runs the Init() of the init systems in step order.
    void InitSystems();
    // Runs each step in order: Run() of the run systems, and the event clears.
    void RunSystems();
    // Destroys the systems; the pipeline cannot be used afterwards.
    void Shutdown();

    // The step names in order: a system's class name, "clear " and the event's type name for a clear.
    std::vector<std::string> StepNames() const;

    // Lets a tool look at the World during each run without taking part in it: the observer is
    // called with 0 before the first step and with k after the k-th step. It must change nothing.
    using RunObserver = std::function<void(int position)>;
    void Observe(RunObserver observer) { _observer = std::move(observer); }

private:
    class Step {
    public:
        virtual ~Step() = default;
        virtual void Init() {}
        virtual void Run() {}
    };

    template <class T> class SystemStep final : public Step {
    public:
        explicit SystemStep(std::unique_ptr<T> system) : _system(std::move(system)) {}
        void Init() override {
            if constexpr (InitSystem<T>)
                _system->Init();
        }
        void Run() override {
            if constexpr (RunSystem<T>)
                _system->Run();
        }

    private:
        std::unique_ptr<T> _system;
    };

    struct StepEntry {
        std::string name;
        bool runs = false;
        bool inits = false;
        std::function<std::unique_ptr<Step>(Inputs&)> build; // systems only
        void (*clear)(World&) = nullptr;                     // event clears only
        std::unique_ptr<Step> step;
    };

    enum class State { Building, Running, ShutDown };
    RunObserver _observer;

    void CheckBuilding(std::string_view operation) const;
    [[noreturn]] void ThrowDuplicateHandOver(std::string_view typeName) const;

    World& _world;
    std::vector<StepEntry> _steps;
    HandOvers _handOvers;
    State _state = State::Building;
};

template <class T, class... Args> void SystemPipeline::AddSystem(Args&&... args) {
    AddNamedSystem<T>(ShortTypeName(TypeName<T>()), std::forward<Args>(args)...);
}

template <class T, class... Args> void SystemPipeline::AddNamedSystem(std::string name, Args&&... args) {
    static_assert(InitSystem<T> || RunSystem<T>, "a system has Init(), Run() or both");
    CheckBuilding("AddSystem");
    StepEntry entry;
    entry.name = std::move(name);
    entry.inits = InitSystem<T>;
    entry.runs = RunSystem<T>;
    entry.build = [arguments = std::make_tuple(std::forward<Args>(args)...)](Inputs& inputs) mutable {
        return std::apply(
            [&inputs](auto&... extra) -> std::unique_ptr<Step> {
                if constexpr (std::is_constructible_v<T, Inputs&, decltype(extra)...>)
                    return std::make_unique<SystemStep<T>>(std::make_unique<T>(inputs, extra...));
                else
                    return std::make_unique<SystemStep<T>>(std::make_unique<T>(extra...));
            },
            arguments);
    };
    _steps.push_back(std::move(entry));
}

template <class T> void SystemPipeline::AddEventClear() {
    CheckBuilding("AddEventClear");
    StepEntry entry;
    entry.name = "clear " + ShortTypeName(TypeName<T>());
    entry.clear = [](World& world) { world.RemoveAll<T>(); };
    _steps.push_back(std::move(entry));
}

template <class S> void SystemPipeline::HandOver(S& service) {
    static_assert(!std::is_const_v<S>, "hand over a modifiable object");
    CheckBuilding("HandOver");
    if (!_handOvers.emplace(typeid(S), static_cast<void*>(std::addressof(service))).second)
        ThrowDuplicateHandOver(TypeName<S>());
}

} // namespace Ecs
