/*
 * Checks how a pipeline builds, initialises and runs its systems, and where event clearing falls
 * within a run. The small test systems take what they need from Ecs::Inputs in their constructors,
 * and several append lines to a shared Log, so one list comparison shows both what a system saw
 * and when. Each fixture owns a World, a pipeline over it and the objects handed over by
 * reference. The tests follow the order the pipeline demands: add steps and hand over objects,
 * call InitSystems once, call RunSystems as often as needed, then Shutdown once.
 */
#include "ecs/SystemPipeline.h"
#include "ecs/Error.h"
#include "ecs/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct InputEvent {
    int x;
};
struct Rescue {};
struct Hostage {
    int id;
};

// What the test systems saw, in order.
struct Log {
    std::vector<std::string> lines;
};

// Writes how many InputEvents it sees each run.
class CountInputSystem {
public:
    // Fetches the filter once and keeps a reference. Run asks it for its count each time, so
    // events made or cleared since construction are reflected.
    CountInputSystem(Ecs::Inputs& inputs, std::string label)
        : _log(inputs.Get<Log>()), _events(inputs.FilterFor<InputEvent>()), _label(std::move(label)) {}
    void Run() { _log.lines.push_back(_label + " sees " + std::to_string(_events.Count())); }

private:
    Log& _log;
    Ecs::Filter& _events;
    std::string _label;
};

// Makes one InputEvent on an entity of its own each run.
class MakeInputSystem {
public:
    explicit MakeInputSystem(Ecs::Inputs& inputs) : _world(inputs.GetWorld()) {}
    // The new entity holds nothing but its InputEvent, so clearing that type takes its last
    // component and destroys the entity too.
    void Run() { _world.GetOrAdd<InputEvent>(_world.CreateEntity()).x = 1; }

private:
    Ecs::World& _world;
};

// Needs no Inputs and has no Init. It fills a position between other systems, so an event has to
// survive steps that ignore it.
class IdleSystem {
public:
    void Run() {}
};

class EventPipelineTest : public testing::Test {
protected:
    EventPipelineTest() : pipeline(world) {}

    void MakeInputEvent() { world.GetOrAdd<InputEvent>(world.CreateEntity()).x = 7; }

    // Declared before the pipeline, so the World is constructed before the pipeline binds to it
    // and is destroyed after it.
    Ecs::World world;
    Ecs::SystemPipeline pipeline;
    Log log;
};

TEST_F(EventPipelineTest, EventMadeOutsideThePipelineIsSeenByTheWholeNextRunAndGoneAfterIt) {
    pipeline.AddSystem<CountInputSystem>("first");
    pipeline.AddSystem<IdleSystem>();
    pipeline.AddSystem<CountInputSystem>("last");
    // The clear is a step like any other and acts at its place in the order. Added last, it lets
    // both counting systems see the event first.
    pipeline.AddEventClear<InputEvent>();
    pipeline.HandOver(log);
    pipeline.InitSystems();
    Ecs::Filter& events = world.FilterFor<InputEvent>();

    MakeInputEvent();
    // Copy the handle before the run, because the clear step empties the filter and leaves no
    // position 0 to read.
    const Ecs::Entity event = events.EntityAt(0);
    pipeline.RunSystems();
    EXPECT_FALSE(world.IsAlive(event));
    pipeline.RunSystems();

    EXPECT_THAT(log.lines, ElementsAre("first sees 1", "last sees 1", "first sees 0", "last sees 0"));
}

// In each run position 1 counts 0, position 3 makes one event, position 5 counts 1 and the clear
// removes it. Without the clear, position 1 would see the first run's event in the second run.
TEST_F(EventPipelineTest, EventMadeAtPositionThreeIsSeenAtPositionFiveOfTheSameRun) {
    pipeline.AddSystem<CountInputSystem>("position 1");
    pipeline.AddSystem<IdleSystem>();
    pipeline.AddSystem<MakeInputSystem>();
    pipeline.AddSystem<IdleSystem>();
    pipeline.AddSystem<CountInputSystem>("position 5");
    pipeline.AddEventClear<InputEvent>();
    pipeline.HandOver(log);
    pipeline.InitSystems();

    pipeline.RunSystems();
    pipeline.RunSystems();

    EXPECT_THAT(log.lines, ElementsAre("position 1 sees 0", "position 5 sees 1", "position 1 sees 0",
                                       "position 5 sees 1"));
    EXPECT_EQ(world.FilterFor<InputEvent>().Count(), 0);
}

TEST_F(EventPipelineTest, ClearingRescueLeavesTheHostageAndClearingAnUnusedTypeDoesNothing) {
    pipeline.AddEventClear<Rescue>();
    // No InputEvent exists in this test, so this step meets a type the World has never stored.
    pipeline.AddEventClear<InputEvent>();
    pipeline.InitSystems();
    const Ecs::Entity hostage = world.CreateEntity();
    world.GetOrAdd<Hostage>(hostage).id = 4;
    world.GetOrAdd<Rescue>(hostage);
    const Ecs::Entity loneRescue = world.CreateEntity();
    world.GetOrAdd<Rescue>(loneRescue);
    // Created after the entities, so a count of 1 also shows that a new filter takes in entities
    // that already match. The lone rescue has no Hostage and is left out.
    Ecs::Filter& rescued = world.FilterFor<Hostage, Rescue>();
    ASSERT_EQ(rescued.Count(), 1);

    pipeline.RunSystems();

    EXPECT_TRUE(world.IsAlive(hostage));
    EXPECT_FALSE(world.Has<Rescue>(hostage));
    EXPECT_EQ(world.GetOrAdd<Hostage>(hostage).id, 4);
    EXPECT_FALSE(world.IsAlive(loneRescue));
    EXPECT_EQ(rescued.Count(), 0);
    EXPECT_EQ(world.FilterFor<Hostage>().Count(), 1);
}

TEST_F(EventPipelineTest, ShortLivedEventsDoNotGrowTheWorld) {
    pipeline.AddSystem<MakeInputSystem>();
    pipeline.AddSystem<MakeInputSystem>();
    pipeline.AddEventClear<InputEvent>();
    pipeline.InitSystems();
    for (int frame = 0; frame < 100; ++frame)
        pipeline.RunSystems();

    const Ecs::Entity next = world.CreateEntity();
    // Two events per run over 100 runs make 200 entities, yet they share indices 0 and 1 because
    // each clear frees both. The next index is therefore below 2.
    EXPECT_LT(next.Index(), 2);
}

struct Service {
    int value;
};
// Converts implicitly to Service&, which makes it the case where a lookup by base class could
// wrongly succeed.
struct SpecialService : Service {};

// Records when it was built and what it was given, to show that every input arrives before any Init.
class RecordingSystem {
public:
    RecordingSystem(Ecs::Inputs& inputs, std::string name)
        : _log(inputs.Get<Log>()), _service(inputs.Get<Service>()), _name(std::move(name)) {
        _log.lines.push_back(_name + " built with service " + std::to_string(_service.value));
    }
    // There is no Run in this class, so RunSystems has to pass over it.
    void Init() { _log.lines.push_back(_name + " init"); }

private:
    Log& _log;
    Service& _service;
    std::string _name;
};

class InitAndRunSystem {
public:
    explicit InitAndRunSystem(Ecs::Inputs& inputs) : _log(inputs.Get<Log>()) {}
    void Init() { _log.lines.push_back("both init"); }
    void Run() { _log.lines.push_back("both run"); }

private:
    Log& _log;
};

class SpecialServiceSystem {
public:
    explicit SpecialServiceSystem(Ecs::Inputs& inputs) : _special(inputs.Get<SpecialService>()) {}
    // Writes through the reference into the fixture's own object, so the test can tell that the
    // pipeline handed over the original and not a copy.
    void Run() { ++_special.value; }

private:
    SpecialService& _special;
};

class PipelineTest : public testing::Test {
protected:
    PipelineTest() : pipeline(world) {}

    Ecs::World world;
    Ecs::SystemPipeline pipeline;
    Log log;
    Service service{11};
    SpecialService special{};
};

TEST_F(PipelineTest, EverySystemGetsItsInputsBeforeAnyInitAndRunsSkipInitSystems) {
    pipeline.AddSystem<RecordingSystem>("spawn");
    // This temporary string is gone before InitSystems builds the system, so the pipeline has to
    // keep the constructor arguments itself.
    pipeline.AddSystem<RecordingSystem>(std::string("level"));
    pipeline.AddSystem<InitAndRunSystem>();
    pipeline.HandOver(log);
    pipeline.HandOver(service);
    EXPECT_TRUE(log.lines.empty()) << "systems are built at InitSystems, after every hand-over";

    pipeline.InitSystems();
    pipeline.RunSystems();

    // InitSystems makes two passes in the order of adding: it builds all the systems, then calls
    // Init on them. One pass would put "spawn init" before "level built".
    EXPECT_THAT(log.lines, ElementsAre("spawn built with service 11", "level built with service 11",
                                       "spawn init", "level init", "both init", "both run"));
}

TEST_F(PipelineTest, HandOverMatchesTheExactType) {
    pipeline.AddSystem<SpecialServiceSystem>();
    pipeline.HandOver(special);
    pipeline.InitSystems();
    pipeline.RunSystems();
    EXPECT_EQ(special.value, 1);

    Ecs::SystemPipeline wantsBase(world);
    wantsBase.AddSystem<RecordingSystem>("needs base");
    wantsBase.HandOver(log);
    wantsBase.HandOver(special);
    try {
        wantsBase.InitSystems();
        FAIL() << "expected Ecs::Error";
    } catch (const Ecs::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("RecordingSystem takes a "));
        EXPECT_THAT(error.what(), HasSubstr("Service, but no object of exactly that type"));
        // The check above would also match "SpecialService, but no object", so this one is needed
        // to prove that the message names the requested base type.
        EXPECT_THAT(error.what(), testing::Not(HasSubstr("SpecialService")));
    }
    // The lookup of Service throws in the constructor's initialiser list, before the body can log
    // a line.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PipelineTest, FiltersFromInputsAreTheWorldsSharedFilters) {
    Ecs::Filter* fromInputs = nullptr;
    class FilterSystem {
    public:
        FilterSystem(Ecs::Inputs& inputs, Ecs::Filter** out)
            : _filter(inputs.FilterFor<Hostage>(Ecs::Exclude<Rescue>())) {
            *out = &_filter;
        }
        void Run() {}

    private:
        Ecs::Filter& _filter;
    };
    // The pointer's address is stored now but written through only when InitSystems builds the
    // system.
    pipeline.AddSystem<FilterSystem>(&fromInputs);
    pipeline.InitSystems();
    EXPECT_EQ(fromInputs, &world.FilterFor<Hostage>(Ecs::Exclude<Rescue>()));
}

TEST_F(PipelineTest, StepNamesListTheStepsInOrder) {
    pipeline.AddSystem<MakeInputSystem>();
    pipeline.AddSystem<IdleSystem>();
    // The same class may be added twice; a name of its own tells the second step apart in the
    // list.
    pipeline.AddNamedSystem<IdleSystem>("IdleAgainSystem");
    pipeline.AddEventClear<InputEvent>();
    pipeline.AddEventClear<Rescue>();
    EXPECT_THAT(pipeline.StepNames(), ElementsAre("MakeInputSystem", "IdleSystem", "IdleAgainSystem",
                                                  "clear InputEvent", "clear Rescue"));
}

TEST_F(PipelineTest, MisuseRaisesErrors) {
    pipeline.AddSystem<IdleSystem>();
    pipeline.HandOver(log);
    // A second object of a type already handed over is refused, even when it is the same object.
    EXPECT_THROW(pipeline.HandOver(log), Ecs::Error);
    EXPECT_THROW(pipeline.RunSystems(), Ecs::Error);

    // Still succeeds after the two rejected calls, so a refused call leaves the pipeline usable.
    // From here on its steps and inputs are fixed.
    pipeline.InitSystems();
    EXPECT_THROW(pipeline.InitSystems(), Ecs::Error);
    EXPECT_THROW(pipeline.AddSystem<IdleSystem>(), Ecs::Error);
    EXPECT_THROW(pipeline.AddEventClear<Rescue>(), Ecs::Error);
    EXPECT_THROW(pipeline.HandOver(service), Ecs::Error);

    pipeline.Shutdown();
    EXPECT_THROW(pipeline.RunSystems(), Ecs::Error);
    EXPECT_THROW(pipeline.Shutdown(), Ecs::Error);
}

} // namespace
