/*
 * Carries a frame's steps from registration to teardown: InitSystems turns each recorded build
 * function into a live system, RunSystems executes the steps in order and Shutdown destroys them.
 * The state moves from Building to Running to ShutDown, and a call made in the wrong state throws.
 * An entry is either a system or an event clear; a clear has no build function, so its step
 * pointer stays null throughout.
 */
#include "ecs/SystemPipeline.h"

namespace Ecs {

SystemPipeline::~SystemPipeline() = default;

void SystemPipeline::InitSystems() {
    CheckBuilding("InitSystems");
    // Every system gets its inputs before any Init runs; if one input is missing nothing is kept.
    std::vector<std::unique_ptr<Step>> built;
    for (const StepEntry& entry : _steps) {
        if (!entry.build) {
            // The null placeholder for a clear keeps built[i] lined up with _steps[i].
            built.emplace_back();
            continue;
        }
        Inputs inputs(_world, _handOvers, entry.name);
        built.push_back(entry.build(inputs));
    }
    for (std::size_t i = 0; i < _steps.size(); ++i)
        _steps[i].step = std::move(built[i]);
    // Set before the Inits run, so an Init that tries to add a step gets an error instead of
    // growing _steps under the loop below.
    _state = State::Running;
    for (StepEntry& entry : _steps)
        if (entry.inits)
            entry.step->Init();
}

void SystemPipeline::RunSystems() {
    if (_state != State::Running)
        throw Error(_state == State::Building
                        ? "Ecs::SystemPipeline::RunSystems: InitSystems has not run"
                        : "Ecs::SystemPipeline::RunSystems: the pipeline has been shut down");
    if (_observer)
        _observer(0);
    int position = 0;
    for (StepEntry& entry : _steps) {
        if (entry.clear != nullptr)
            entry.clear(_world);
        else if (entry.runs)
            entry.step->Run();
        if (_observer)
            _observer(++position);
    }
}

void SystemPipeline::Shutdown() {
    if (_state == State::ShutDown)
        throw Error("Ecs::SystemPipeline::Shutdown: the pipeline has already been shut down");
    // Later systems go first, as with members of an object. Resetting the null step of a clear, or
    // of a system never built, does nothing. The entries themselves remain, so StepNames still
    // answers afterwards.
    for (auto entry = _steps.rbegin(); entry != _steps.rend(); ++entry)
        entry->step.reset();
    _state = State::ShutDown;
}

std::vector<std::string> SystemPipeline::StepNames() const {
    std::vector<std::string> names;
    names.reserve(_steps.size());
    for (const StepEntry& entry : _steps)
        names.push_back(entry.name);
    return names;
}

void SystemPipeline::CheckBuilding(std::string_view operation) const {
    if (_state == State::Building)
        return;
    throw Error(
        "Ecs::SystemPipeline::" + std::string(operation) +
        (_state == State::Running ? ": InitSystems has already run" : ": the pipeline has been shut down"));
}

// The failed emplace has left the first object registered.
void SystemPipeline::ThrowDuplicateHandOver(std::string_view typeName) const {
    throw Error("Ecs::SystemPipeline::HandOver: an object of type " + std::string(typeName) +
                " was already handed over");
}

} // namespace Ecs
