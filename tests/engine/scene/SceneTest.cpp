/*
 * Checks the scene tree, the lifecycle of behaviours, node placement, routines and the queue of
 * work for the main thread. A test builds a small scene in its own fixture, advances it by whole
 * frames with Step and compares what was recorded with an exact list. Much of it concerns timing
 * within a frame: begin calls come before frame calls, and removal comes after both. Behaviours
 * that record write through a pointer to a vector owned by the test, which has to be set before
 * the calls of interest.
 */
#include "engine/scene/Scene.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::Behaviour;
using Engine::Ref;
using Engine::SceneObject;

// Overrides no lifecycle call, so it serves both as a label to search for and as a behaviour that
// asks for no frame calls.
struct Marker : Behaviour {
    int id = 0;
};

// Writes every lifecycle call it gets into a shared journal.
struct Recorder : Behaviour {
    // While this is null, notes are dropped. Calls made before a test has set it, such as those
    // during AddBehaviour, therefore leave no trace.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void Note(const std::string& what) {
        if (journal)
            journal->push_back(name + ":" + what);
    }
    void EngineCreated() override { Note("created"); }
    void EngineActivated() override { Note("activated"); }
    void EngineDeactivated() override { Note("deactivated"); }
    void EngineBegin() override { Note("begin"); }
    void EngineFrame() override { Note("frame"); }
    void EngineRemoved() override { Note("removed"); }
};

// Creates an object under the parent with one Marker on it, so the ids a search returns spell out
// the order of its walk.
SceneObject& Child(Engine::Scene& scene, SceneObject& parent, const std::string& name, int id) {
    SceneObject& object = scene.CreateObject(name, &parent.Node());
    object.AddBehaviour<Marker>().id = id;
    return object;
}

std::vector<int> Ids(const std::vector<Marker*>& markers) {
    std::vector<int> ids;
    for (const Marker* marker : markers)
        ids.push_back(marker->id);
    return ids;
}

TEST(SceneSearch, WalksDepthFirstInOrderAndSkipsInactiveSubtrees) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    SceneObject& root = scene.CreateObject("Root");
    root.AddBehaviour<Marker>().id = 0;
    SceneObject& a = Child(scene, root, "A", 1);
    Child(scene, a, "A1", 2);
    SceneObject& b = Child(scene, root, "B", 3);
    Child(scene, b, "B1", 4);
    Child(scene, root, "C", 5);
    // Switching off B hides both B (3) and its child B1 (4) from searches that do not ask for
    // inactive objects.
    b.SetActive(false);

    EXPECT_EQ(Ids(root.GetBehavioursInChildren<Marker>()), (std::vector<int>{0, 1, 2, 5}));
    // The argument true includes inactive objects, and they appear at their normal place in the
    // walk.
    EXPECT_EQ(Ids(root.GetBehavioursInChildren<Marker>(true)), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Ids(scene.FindBehaviours<Marker>()), (std::vector<int>{0, 1, 2, 5}));
    EXPECT_EQ(root.GetBehaviourInChildren<Marker>()->id, 0);

    SceneObject* b1 = root.FindByPath("B/B1");
    ASSERT_NE(b1, nullptr);
    // B1's own switch is still on; it is inactive in the scene because its parent is off.
    EXPECT_FALSE(b1->ActiveInScene());
    EXPECT_TRUE(b1->ActiveSelf());
    // The search upwards starts at the object itself, so it finds B1's own marker 4 before B's
    // marker 3.
    EXPECT_EQ(b1->GetBehaviourInParents<Marker>()->id, 4);
    // The first step up leads to B and the second to Root, whose child C is then looked up by
    // name.
    EXPECT_EQ(b1->FindByPath("../../C")->Name(), "C");
    // A leading slash starts at the top level of the scene instead of at the object.
    EXPECT_EQ(b1->FindByPath("/Root/A/A1")->Name(), "A1");
    EXPECT_EQ(b1->FindByPath("../Missing"), nullptr);
}

TEST(SceneSearch, ListsByTypeInTreeOrderWhateverTheOrderOfCreation) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    SceneObject& first = scene.CreateObject("First");
    // The ids are the places expected in the final tree order, handed out in a different order
    // from creation.
    first.AddBehaviour<Marker>().id = 6;
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& b = Child(scene, root, "B", 4);
    SceneObject& a = Child(scene, root, "A", 1);
    Child(scene, b, "B1", 5);
    SceneObject& a1 = Child(scene, a, "A1", 2);
    // A second marker on the same object: behaviours of one object are listed in the order they
    // were added, here 2 and then 3.
    a1.AddBehaviour<Marker>().id = 3;
    root.AddBehaviour<Marker>().id = 0;
    // A goes before B, and First to the end of the top level.
    b.Node().SetParent(nullptr);
    // Coming back under Root puts B last among its children. The children are now A, B although B
    // was created first.
    b.Node().SetParent(&root.Node());
    // First has no parent already, yet setting none again still moves it behind Root.
    first.Node().SetParent(nullptr);

    EXPECT_EQ(Ids(scene.FindByType<Marker>()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(scene.FindFirstByType<Marker>()->id, 0);
    EXPECT_TRUE(scene.ComesBefore(root, a1));
    EXPECT_FALSE(scene.ComesBefore(a1, root));
    // The order is strict: an object does not come before itself.
    EXPECT_FALSE(scene.ComesBefore(a, a));
    // A whole subtree comes before the next sibling, so A1, a level deeper, precedes B.
    EXPECT_TRUE(scene.ComesBefore(a1, b));
    EXPECT_FALSE(scene.ComesBefore(first, b));
}

TEST(SceneRemoval, TakesEffectAtTheEndOfTheFrameForTheWholeSubtree) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = Child(scene, root, "Child", 1);
    // These references do not keep their targets alive, which lets the test see the moment of
    // removal for an object, a node and a behaviour.
    Ref<SceneObject> rootRef = &root;
    Ref<Engine::SceneNode> childNode = &child.Node();
    Ref<Marker> marker = child.GetBehaviour<Marker>();

    root.Destroy();
    root.Destroy(); // asking twice is harmless
    EXPECT_TRUE(rootRef.IsPresent());
    // Only the root was destroyed, but the mark reaches its descendants at once while they still
    // exist.
    EXPECT_TRUE(child.IsMarkedForRemoval());
    EXPECT_TRUE(marker.IsPresent());

    fixture.Step();
    EXPECT_FALSE(rootRef.IsPresent());
    EXPECT_FALSE(childNode.IsPresent());
    EXPECT_FALSE(marker.IsPresent());
    // Once its target is gone a reference gives null, not a dangling pointer.
    EXPECT_EQ(marker.Get(), nullptr);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST(SceneLifecycle, CallsHooksInFrameOrder) {
    std::vector<std::string> journal; // outlives the fixture, whose teardown still writes to it
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    // The journal is set after AddBehaviour has returned, so hooks that ran inside that call are
    // not recorded.
    auto add = [&](SceneObject& object, const std::string& name) {
        Recorder& recorder = object.AddBehaviour<Recorder>();
        recorder.journal = &journal;
        recorder.name = name;
    };
    SceneObject& first = scene.CreateObject("First");
    add(first, "a");
    SceneObject& second = scene.CreateObject("Second");
    add(second, "b");
    journal.clear();

    fixture.Step();
    // Both begin calls come before the first frame call: a frame is two passes over the
    // behaviours, not begin and frame for one after the other.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:begin", "b:begin", "a:frame", "b:frame"}));

    journal.clear();
    second.SetActive(false);
    fixture.Step();
    // The deactivation is noted ahead of the step's frame calls, and b gets no frame call any
    // more.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:deactivated", "a:frame"}));

    journal.clear();
    first.Destroy();
    fixture.Step();
    // A destroyed object still gets the frame call of its last frame. Deactivation and removal
    // follow at the end of that frame, in this order.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:frame", "a:deactivated", "a:removed"}));
}

TEST(SceneLifecycle, InactiveBehaviourBeginsWhenFirstActive) {
    std::vector<std::string> journal; // outlives the fixture, whose teardown still writes to it
    Testing::EngineFixture fixture;
    SceneObject& object = fixture.Scene().CreateObject("Late");
    object.SetActive(false);
    Recorder& recorder = object.AddBehaviour<Recorder>();
    recorder.journal = &journal;
    recorder.name = "r";
    fixture.Step(3);
    // Three frames pass without a begin or frame call, because the object has been off since
    // before the behaviour was added.
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    fixture.Step();
    // The begin call was held back, not lost: it comes in the first frame after activation and
    // ahead of that frame's frame call.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:activated", "r:begin", "r:frame"}));
}

// Switches another object on when it begins, and adds a recorder to its own object on its first frame.
struct Switcher : Recorder {
    SceneObject* target = nullptr;
    // Lets the extra recorder be added just once; without it another one would join in each frame.
    bool added = false;
    void EngineBegin() override {
        // Noted before the target is switched on, so the journal shows the begin call ahead of the
        // activation it causes.
        Recorder::EngineBegin();
        if (target)
            target->SetActive(true);
    }
    void EngineFrame() override {
        Recorder::EngineFrame();
        if (added)
            return;
        added = true;
        // This adds a behaviour while the frame calls are being made, so the list being walked may
        // grow under the walk.
        Recorder& late = Object().AddBehaviour<Recorder>();
        late.journal = journal;
        late.name = "late";
    }
};

TEST(SceneLifecycle, OnlyWaitingAndFrameCallingBehavioursAreVisitedInCreationOrder) {
    std::vector<std::string> journal; // outlives the fixture, whose teardown still writes to it
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    SceneObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    Recorder& waiting = hidden.AddBehaviour<Recorder>();
    waiting.journal = &journal;
    waiting.name = "waiting";
    SceneObject& quiet = scene.CreateObject("Quiet");
    quiet.AddBehaviour<Marker>(); // no frame call of its own
    SceneObject& active = scene.CreateObject("Active");
    Switcher& switcher = active.AddBehaviour<Switcher>();
    switcher.journal = &journal;
    switcher.name = "switcher";
    // The target was created first, so its recorder stands ahead of the switcher in creation
    // order.
    switcher.target = &hidden;
    journal.clear();

    // The hidden behaviour is switched on by a later one's begin: it begins in the next frame's pass.
    // A behaviour added by a frame call gets its first frame call in the next frame too.
    fixture.Step();
    // The activation is noted from within the switcher's begin call. The new recorder, added in
    // the switcher's frame call, has noted nothing yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"switcher:begin", "waiting:activated", "switcher:frame"}));
    journal.clear();
    fixture.Step();
    // Both passes go by creation order: waiting, then switcher, then late. Being switched on later
    // does not move waiting to the back.
    EXPECT_EQ(journal, (std::vector<std::string>{"waiting:begin", "late:begin", "waiting:frame",
                                                 "switcher:frame", "late:frame"}));
    journal.clear();
    // Removing a single behaviour is put off to the end of the frame too, so waiting still gets
    // one frame call before it goes.
    waiting.Object().RemoveBehaviour(waiting);
    fixture.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"waiting:frame", "switcher:frame", "late:frame",
                                                 "waiting:deactivated", "waiting:removed", "switcher:frame",
                                                 "late:frame"}));
}

TEST(SceneNode, MovesReachDescendantsThatWereNotLookedAtSinceTheLastMove) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = scene.CreateObject("Child", &root.Node());
    SceneObject& grandchild = scene.CreateObject("Grandchild", &child.Node());
    grandchild.Node().SetLocalPosition({0.0f, 0.0f, 1.0f});
    // The read comes before the moves on purpose: a world position remembered from here would be
    // out of date afterwards, and the later reads would show it.
    EXPECT_EQ(grandchild.Node().Position(), glm::vec3(0.0f, 0.0f, 1.0f));
    // Two moves in a row with nothing read in between, then one of the middle node alone.
    root.Node().SetLocalPosition({1.0f, 0.0f, 0.0f});
    root.Node().SetLocalPosition({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(grandchild.Node().Position(), glm::vec3(2.0f, 0.0f, 1.0f));
    EXPECT_EQ(child.Node().Position(), glm::vec3(2.0f, 0.0f, 0.0f));
    child.Node().SetLocalPosition({0.0f, 3.0f, 0.0f});
    // The child was moved first and the root after it, with no read between. The grandchild has to
    // pick up both: 4 from the root, 3 from the child and 1 of its own.
    root.Node().SetLocalPosition({4.0f, 0.0f, 0.0f});
    EXPECT_EQ(grandchild.Node().Position(), glm::vec3(4.0f, 3.0f, 1.0f));
}

TEST(SceneNode, SettingThePlacementItHasIsNoMove) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    SceneObject& root = scene.CreateObject("Root");
    Engine::SceneNode& child = scene.CreateObject("Child", &root.Node()).Node();
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f));
    child.SetLocalPosition({1.0f, 2.0f, 3.0f});
    child.SetLocalRotation(turn);
    // The world matrix is worked out before the counters are read, so that bringing it up to date
    // cannot be mistaken for a move below.
    child.WorldMatrix();
    const uint64_t moves = child.MoveCount();
    const uint64_t placements = scene.PlacementVersion();

    child.SetLocalPosition({1.0f, 2.0f, 3.0f});
    child.SetLocalRotation(turn);
    child.SetLocalScale(child.LocalScale());
    // The parent is set to its own position as well, since a move of the parent would count as one
    // of the child.
    root.Node().SetLocalPosition(root.Node().LocalPosition());
    EXPECT_EQ(child.MoveCount(), moves);
    EXPECT_EQ(scene.PlacementVersion(), placements);

    // Bit for bit: -0 is a change, as it may be to what is worked out from it.
    root.Node().SetLocalPosition({-0.0f, 0.0f, 0.0f});
    // Only the root was set, but the child's count changes because its world placement depends on
    // the root.
    EXPECT_NE(child.MoveCount(), moves);
    // The sum is unchanged, as 1 + -0 is still 1; the move is counted by the bits that were set,
    // not by the result.
    EXPECT_EQ(child.Position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(SceneNode, ReparentingKeepsWorldPlacement) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    SceneObject& parent = scene.CreateObject("Parent");
    parent.Node().SetPosition({10, 0, 0});
    parent.Node().SetLocalEuler({0, 90, 0});
    SceneObject& object = scene.CreateObject("Object");
    object.Node().SetPosition({10, 0, 5});

    // The argument true keeps the world placement and works out a new local one.
    object.Node().SetParent(&parent.Node(), true);
    EXPECT_NEAR(object.Node().Position().z, 5.0f, 1e-5f);
    // The offset from the parent is (0, 0, 5) in the world. Undoing the parent's quarter turn
    // about y makes it (-5, 0, 0) in the parent's own axes.
    EXPECT_NEAR(object.Node().LocalPosition().x, -5.0f, 1e-5f);
    // An object with a parent leaves the list of roots, and it returns there when the parent is
    // taken away below.
    EXPECT_EQ(scene.Roots().size(), 1u);

    object.Node().SetParent(nullptr, true);
    EXPECT_EQ(scene.Roots().size(), 2u);
    // Without a parent the local position equals the world position, so z is 5 again.
    EXPECT_NEAR(object.Node().LocalPosition().z, 5.0f, 1e-5f);
}

// The subtree moved under a parent that has not moved for longer follows it, however its nodes were
// looked at before; a removed object keeps the placement it had.
TEST(SceneNode, ASubtreeFollowsItsNewParentAndARemovedOneStaysWhereItWas) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    SceneObject& still = scene.CreateObject("Still");
    still.Node().SetLocalPosition({0.0f, 5.0f, 0.0f});
    SceneObject& moving = scene.CreateObject("Moving");
    SceneObject& object = scene.CreateObject("Object", &moving.Node());
    SceneObject& child = scene.CreateObject("Child", &object.Node());
    child.Node().SetLocalPosition({0.0f, 0.0f, 1.0f});
    moving.Node().SetLocalPosition({3.0f, 0.0f, 0.0f});
    // Both branches are read here so that their placements are up to date before the subtree
    // changes hands.
    EXPECT_EQ(still.Node().Position(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(child.Node().Position(), glm::vec3(3.0f, 0.0f, 1.0f));
    const uint64_t moves = child.Node().MoveCount();

    // The argument false keeps the local placement, so the object takes its place from the new
    // parent. The child goes from (3, 0, 1) to (0, 5, 1).
    object.Node().SetParent(&still.Node(), false);
    EXPECT_NE(child.Node().MoveCount(), moves);
    EXPECT_EQ(child.Node().Position(), glm::vec3(0.0f, 5.0f, 1.0f));

    // Holds the object past the end of the frame, when the scene lets go of it, so that its
    // placement can still be read.
    const std::shared_ptr<SceneObject> kept = object.shared_from_this();
    const uint64_t removedMoves = child.Node().MoveCount();
    object.Destroy();
    fixture.Step();
    // The former parent moves after the removal. Had the removed subtree still been linked to it,
    // the y values below would be 6.
    still.Node().SetLocalPosition({0.0f, 6.0f, 0.0f});
    EXPECT_EQ(object.Node().Position(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(child.Node().Position(), glm::vec3(0.0f, 5.0f, 1.0f));
    EXPECT_EQ(child.Node().MoveCount(), removedMoves);
}

// Owns routines for the routine tests.
struct Waiter : Behaviour {
    // Both routines use this without a null check, so it has to be set before either is started.
    std::vector<int64_t>* firedFrames = nullptr;
    Engine::Routine WaitThenNote(float seconds) {
        co_await Engine::WaitSeconds{seconds};
        firedFrames->push_back(GetServices().time->Frame());
    }
    // Notes the frame before it suspends, so the first entry is made without waiting and the
    // others follow one frame apart.
    Engine::Routine EveryFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            firedFrames->push_back(GetServices().time->Frame());
            co_await Engine::NextFrame{};
        }
    }
};

TEST(Routines, WaitFiresInTheFirstFrameAtOrPastItsTime) {
    Testing::EngineFixture fixture;
    std::vector<int64_t> fired;
    Waiter& waiter = fixture.Scene().CreateObject("Waiter").AddBehaviour<Waiter>();
    waiter.firedFrames = &fired;
    fixture.Step(); // frame 1: t = 1/60
    waiter.StartRoutine(waiter.WaitThenNote(1.0f));
    // The wait began at 1/60 and ends at 61/60. These 59 steps lead to frame 60, one short of it.
    fixture.Step(59);
    EXPECT_TRUE(fired.empty());
    fixture.Step();
    EXPECT_EQ(fired, (std::vector<int64_t>{61}));
}

TEST(Routines, FirstStepRunsInsideTheCallThenOncePerFrame) {
    Testing::EngineFixture fixture;
    std::vector<int64_t> fired;
    Waiter& waiter = fixture.Scene().CreateObject("Waiter").AddBehaviour<Waiter>();
    waiter.firedFrames = &fired;
    fixture.Step();
    waiter.StartRoutine(waiter.EveryFrame(3));
    // The note was made inside StartRoutine, while the clock still stood at frame 1.
    EXPECT_EQ(fired, (std::vector<int64_t>{1}));
    fixture.Step(5);
    // Five frames passed but the loop had only two notes left to make; a finished routine is not
    // resumed.
    EXPECT_EQ(fired, (std::vector<int64_t>{1, 2, 3}));
}

TEST(Routines, DieWithTheirOwner) {
    Testing::EngineFixture fixture;
    std::vector<int64_t> fired;
    SceneObject& object = fixture.Scene().CreateObject("Waiter");
    Waiter& waiter = object.AddBehaviour<Waiter>();
    waiter.firedFrames = &fired;
    waiter.StartRoutine(waiter.WaitThenNote(0.5f));
    // The owner goes at the end of the next frame, long before the half second is over. The 60
    // frames below last a whole second, enough for a surviving routine to fire.
    object.Destroy();
    fixture.Step(60);
    EXPECT_TRUE(fired.empty());
    // The routine has to leave the scheduler as well, not just stay silent.
    EXPECT_EQ(fixture.Services().routines->Count(), 0u);
}

TEST(MainThreadQueue, PostsFromAnotherThreadRunOnTheMainThread) {
    Testing::EngineFixture fixture;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            fixture.Services().mainThread->Post([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // With the worker finished, the empty list shows that Post merely stores the work. Joining
    // also ensures that all three posts are queued before the step.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    // The queue is emptied as part of a frame, on the thread that calls Step.
    fixture.Step();
    ASSERT_EQ(ranOn.size(), 3u);
    for (const auto& id : ranOn)
        EXPECT_EQ(id, mainThread);
}

} // namespace
