/*
 * Steps a small animator frame by frame and checks its current state, the pose of one arm node,
 * and the events and values that reach the behaviours on the same object. The fixture writes the
 * animator and its flash clip as asset files, builds a body with an "Arm" child, adds two
 * recording behaviours and then hands the loaded animator to the controller. Tests set triggers or
 * bools first and step afterwards, because a transition is taken only during a step. Expected
 * numbers follow from the clip keys and the fixed frame length.
 */
#include "engine/anim/AnimationController.h"
#include "engine/anim/Animatable.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Engine::AnimationController;

// An eighth of a second is exact in binary, so summed frame times carry no rounding: four frames
// are one walk loop, eight are one strike.
constexpr float Frame = 0.125f;

// A walker in small: idle, walk while "IsMoving", a strike on "Attack" whose blow lands 0.6 s in,
// "InterruptAttack" back to idle, and a flash of an Animatable value on "Blink" from any state.
constexpr const char* WalkerAnimator = R"({"type": "Animator",
  "triggers": ["Attack", "InterruptAttack", "Blink", "Cheer"],
  "bools": {"IsMoving": false},
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "loop": true, "clip": {"length": 1, "nodes": [{"path": "Arm", "position": [[0, 0, 0, 0]]}]}},
    {"name": "Walk", "loop": true, "clip": {"length": 0.5, "nodes": [{"path": "Arm", "position": [[0, 0, 0, 0], [0.5, 0, 1, 0]]}],
                                           "events": [{"time": 0, "method": "Step", "arg": 2}]}},
    {"name": "Strike", "clip": {"length": 1, "nodes": [{"path": "Arm", "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]}],
                                "events": [{"time": 0.6, "method": "OnMeleeAttack"}]}},
    {"name": "Flash", "clip": "anim/flash.json"},
    {"name": "Cheer", "clip": {"length": 1, "nodes": [{"path": "Arm", "relative": true, "position": [[0, 0, 1, 0]]}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "bool": "IsMoving"},
    {"from": "Walk", "to": "Idle", "bool": "IsMoving", "value": false},
    {"from": "Idle", "to": "Strike", "trigger": "Attack"},
    {"from": "Walk", "to": "Strike", "trigger": "Attack"},
    {"from": "Strike", "to": "Idle", "trigger": "InterruptAttack", "blend": 0.25},
    {"from": "Strike", "to": "Idle", "atEnd": true},
    {"from": "any", "to": "Flash", "trigger": "Blink"},
    {"from": "Flash", "to": "Idle", "atEnd": true},
    {"from": "Idle", "to": "Cheer", "trigger": "Cheer"}
  ]})";

// The keys fall on frame ends: alpha is 0.6 after one frame, 0.3 after two, half-way down, and 0
// after three.
constexpr const char* FlashClip = R"({"type": "AnimationClip",
  "floats": [{"path": ".", "property": "alpha", "keys": [[0, 0], [0.125, 0.6], [0.375, 0]]}]})";

// Counts the clip events it receives.
class StrikeProbe : public Engine::Behaviour {
public:
    int blows = 0;
    std::vector<int> steps;
    void OnMeleeAttack() { ++blows; }
    void Step(int foot) { steps.push_back(foot); }
};

// Keeps the animated values it is given.
class Fader : public Engine::Behaviour, public Engine::Animatable {
public:
    std::map<std::string, float> values;
    void SetAnimatedValue(const std::string& property, float value) override { values[property] = value; }
};

class AnimationControllerTest : public ::testing::Test {
protected:
    AnimationControllerTest() {
        Engine::Log::SetQuiet(true);
        // Clip events name their method as text; this ties the names used in the clips to the
        // probe's functions.
        engine.Services()
            .types->Behaviour<StrikeProbe>("StrikeProbe")
            .Method("OnMeleeAttack", &StrikeProbe::OnMeleeAttack)
            .Method("Step", &StrikeProbe::Step);
        // Both files must exist before the animator is loaded, since its Flash state refers to the
        // second one by path.
        engine.Folder().Write("assets/anim/walker.json", WalkerAnimator);
        engine.Folder().Write("assets/anim/flash.json", FlashClip);

        Engine::SceneObject& body = engine.Scene().CreateObject("Walker");
        // The name matters: the clips address this node by the path "Arm" below the controller's
        // object.
        arm = &engine.Scene().CreateObject("Arm", &body.Node()).Node();
        probe = &body.AddBehaviour<StrikeProbe>();
        fader = &body.AddBehaviour<Fader>();
        controller = &body.AddBehaviour<AnimationController>();
        auto animator = engine.Services().assets->Load<Engine::Animator>("anim/walker.json");
        // A fatal ASSERT cannot be used in a constructor, so a failed load is recorded here and
        // the value is guarded by the check below.
        EXPECT_TRUE(animator) << animator.GetError().ToString();
        if (animator)
            controller->SetController(animator.Value());
    }
    // The quiet setting is shared by the whole process, so it is put back for the tests that
    // follow.
    ~AnimationControllerTest() override { Engine::Log::SetQuiet(false); }

    void Step(int frames = 1) { engine.Step(frames, Frame); }

    Testing::EngineFixture engine;
    Engine::SceneNode* arm = nullptr;
    StrikeProbe* probe = nullptr;
    Fader* fader = nullptr;
    AnimationController* controller = nullptr;
};

TEST(AnimationParameterHash, IsFnv1aAndStable) {
    // These are known results of 32-bit FNV-1a; the casts are there because the hash is handed out
    // as a signed int.
    EXPECT_EQ(AnimationController::StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(AnimationController::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(AnimationController::StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
    EXPECT_EQ(AnimationController::StringToHash(std::string("Attack")),
              AnimationController::StringToHash("Attack"));
    EXPECT_NE(AnimationController::StringToHash("Attack"), AnimationController::StringToHash("attack"));
}

TEST_F(AnimationControllerTest, TriggerMovesToItsStateAndIsConsumed) {
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
    controller->SetTrigger(AnimationController::StringToHash("Attack"));
    Step();
    EXPECT_EQ(controller->CurrentStateName(), "Strike");
    // The transition is taken before the frame's time is added, so the strike is already 0.125 s
    // into its one second.
    EXPECT_FLOAT_EQ(controller->NormalizedTime(), Frame);
    // The strike ran to its end and went back to idle; the trigger was used up and does not repeat.
    Step(9);
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
    Step(4);
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
}

TEST_F(AnimationControllerTest, TriggerWithoutTransitionWaitsUntilUsedOrReset) {
    // Idle has no transition for this trigger, so it stays set until the strike, which has one, is
    // entered.
    controller->SetTrigger("InterruptAttack");
    Step(3);
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
    controller->SetTrigger("Attack");
    Step();
    // Both triggers were set, yet the strike is still current after this frame: the waiting
    // interrupt is used only in the next one.
    EXPECT_EQ(controller->CurrentStateName(), "Strike");
    Step();
    EXPECT_EQ(controller->CurrentStateName(), "Idle") << "the waiting trigger ends the strike";

    controller->SetTrigger("InterruptAttack");
    controller->ResetTrigger("InterruptAttack");
    controller->SetTrigger("Attack");
    // The second frame is the one in which a waiting interrupt would have ended the strike, as it
    // did above.
    Step(2);
    EXPECT_EQ(controller->CurrentStateName(), "Strike");
    // Unknown names change nothing.
    controller->SetTrigger("NoSuchTrigger");
    controller->SetBool("NoSuchBool", true);
    EXPECT_FALSE(controller->GetBool("NoSuchBool"));
}

TEST_F(AnimationControllerTest, BoolHoldsTheWalk) {
    const int isMoving = AnimationController::StringToHash("IsMoving");
    EXPECT_FALSE(controller->GetBool(isMoving));
    controller->SetBool(isMoving, true);
    EXPECT_TRUE(controller->GetBool(isMoving));
    Step();
    EXPECT_EQ(controller->CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(arm->LocalPosition().y, 0.25f);
    // The walk loops for as long as the bool holds, placing the arm along its keys each frame.
    Step(30);
    EXPECT_EQ(controller->CurrentStateName(), "Walk");
    // Normalized time keeps counting across loops: 31 frames are 3.875 s, or 7.75 loops of 0.5 s.
    // The fraction 0.75 places the arm on its rise from 0 to 1.
    EXPECT_FLOAT_EQ(controller->NormalizedTime(), 31 * Frame / 0.5f);
    EXPECT_FLOAT_EQ(arm->LocalPosition().y, 0.75f);
    controller->SetBool(isMoving, false);
    Step();
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(arm->LocalPosition().y, 0.0f);
}

TEST_F(AnimationControllerTest, CharactersOnOneAnimatorEachPlayTheirOwnTimeAndRest) {
    // A second walker on the same animator asset, so both play the same clip objects; its arm rests higher.
    Engine::SceneObject& other = engine.Scene().CreateObject("Other");
    Engine::SceneNode& otherArm = engine.Scene().CreateObject("Arm", &other.Node()).Node();
    // The walk's keys are absolute and override this height; it shows again only in the relative
    // clip at the end.
    otherArm.SetLocalPosition({0, 5, 0});
    auto& second = other.AddBehaviour<AnimationController>();
    second.SetController(controller->controller);
    const int isMoving = AnimationController::StringToHash("IsMoving");

    // In step, then the first one walks on alone, then both walk out of step: each arm follows its own clip
    // time.
    struct Case {
        bool firstMoves, secondMoves;
        float firstY, secondY;
    };
    // Each row is one frame. In the fourth, the first walker completes 0.5 s, so its arm is back
    // at 0, while the second, which started afresh in the third row, is at 0.25 s and height 0.5.
    // The last row leaves both in Idle, the only state that leads to Cheer.
    const Case cases[] = {{true, true, 0.25f, 0.25f}, {true, false, 0.5f, 0.0f},  {true, true, 0.75f, 0.25f},
                          {true, true, 0.0f, 0.5f},   {false, true, 0.0f, 0.75f}, {false, false, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        controller->SetBool(isMoving, c.firstMoves);
        second.SetBool(isMoving, c.secondMoves);
        Step();
        EXPECT_FLOAT_EQ(arm->LocalPosition().y, c.firstY);
        EXPECT_FLOAT_EQ(otherArm.LocalPosition().y, c.secondY);
    }

    // A relative clip played in step adds the same offset to each one's own resting placement.
    controller->SetTrigger("Cheer");
    second.SetTrigger("Cheer");
    Step();
    // The offset of 1 is added to the resting heights 0 and 5, although the walk and idle clips
    // had meanwhile moved the second arm down to 0.
    EXPECT_FLOAT_EQ(arm->LocalPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(otherArm.LocalPosition().y, 6.0f);
}

TEST_F(AnimationControllerTest, EventFiresOncePerPlayOfItsClip) {
    StrikeProbe& second = arm->Object().GetScene().CreateObject("Other").AddBehaviour<StrikeProbe>();
    // Added after the controller received its animator, and still expected to get the calls.
    StrikeProbe& sibling = controller->Object().AddBehaviour<StrikeProbe>();
    controller->SetTrigger("Attack");
    // Four frames end at 0.5 s; the fifth, ending at 0.625 s, passes the event at 0.6 s.
    Step(4);
    EXPECT_EQ(probe->blows, 0) << "0.5 s into the strike";
    Step();
    EXPECT_EQ(probe->blows, 1) << "the blow at 0.6 s";
    Step(10);
    EXPECT_EQ(probe->blows, 1);
    EXPECT_EQ(controller->CurrentStateName(), "Idle");

    controller->SetTrigger("Attack");
    Step(12);
    EXPECT_EQ(probe->blows, 2) << "a second play, a second blow";
    // Every behaviour of the controller's object that offers the method gets the call; others don't.
    EXPECT_EQ(sibling.blows, 2);
    EXPECT_EQ(second.blows, 0);
}

TEST_F(AnimationControllerTest, LoopingClipFiresItsEventEveryLoopWithItsArgument) {
    controller->SetBool("IsMoving", true);
    // The event sits at time 0 of the clip. Eight frames end exactly at 1 s, where the third loop
    // is about to begin, and its event has not fired yet; the ninth frame goes past that point and
    // brings the third call.
    Step(8);
    EXPECT_EQ(probe->steps, (std::vector<int>{2, 2})) << "two loops of 0.5 s";
    Step();
    EXPECT_EQ(probe->steps.size(), 3u);
    // A frame far longer than the clip plays every loop it passes.
    engine.Step(1, 1.0f);
    EXPECT_EQ(probe->steps.size(), 5u);
}

TEST_F(AnimationControllerTest, InterruptCancelsTheStrikeBeforeItsBlow) {
    controller->SetTrigger("Attack");
    Step(4);
    // The interrupt arrives in the frame whose step would cross the blow.
    controller->SetTrigger("InterruptAttack");
    Step();
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
    Step(20);
    EXPECT_EQ(probe->blows, 0);
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
}

TEST_F(AnimationControllerTest, BlendMixesFromTheLastPose) {
    controller->SetTrigger("Attack");
    // After eight frames the strike stands exactly at its end but is still the current state, so
    // the interrupt below can leave it with its blend of 0.25 s. The transition at the end of the
    // clip has no blend and would not give the half-way pose.
    Step(8);
    const glm::quat struck = arm->LocalRotation();
    EXPECT_NEAR(Engine::Math::AngleBetween(struck, Engine::Math::FromEuler({90, 0, 0})), 0.0f, 0.01f);
    // Half-way through the 0.25 s blend back to idle the arm has turned half-way back.
    controller->SetTrigger("InterruptAttack");
    Step();
    EXPECT_NEAR(Engine::Math::AngleBetween(arm->LocalRotation(), Engine::Math::FromEuler({45, 0, 0})), 0.0f,
                0.01f);
    // Idle has no rotation track, so the blend ends at the arm's resting rotation, which is the
    // identity.
    Step();
    EXPECT_NEAR(Engine::Math::AngleBetween(arm->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.01f);
}

TEST_F(AnimationControllerTest, FrameWithNoGameTimeKeepsThePoseAndPutsBackANodeMovedByCode) {
    controller->SetTrigger("Attack");
    Step(3);
    const glm::quat posed = arm->LocalRotation();
    arm->WorldMatrix();
    const uint64_t moves = arm->MoveCount();
    engine.Step(1, 0.0f);
    EXPECT_EQ(arm->LocalRotation(), posed);
    EXPECT_EQ(arm->MoveCount(), moves) << "the same pose leaves the node where it was";

    // The controller's own pose has not changed since the last frame, but the node has; it must be
    // written again even though no time passes.
    arm->SetLocalRotation(glm::quat(1, 0, 0, 0));
    engine.Step(1, 0.0f);
    EXPECT_EQ(arm->LocalRotation(), posed);
    Step();
    EXPECT_NE(arm->LocalRotation(), posed);
}

TEST(AnimationRelativeTrack, KeysOffsetTheRestingPlacement) {
    Testing::EngineFixture engine;
    engine.Folder().Write("assets/anim/walker.json", WalkerAnimator);
    engine.Folder().Write("assets/anim/flash.json", FlashClip);
    Engine::SceneObject& body = engine.Scene().CreateObject("Hostage");
    Engine::SceneNode& hand = engine.Scene().CreateObject("Arm", &body.Node()).Node();
    // A resting place away from the origin tells an offset from an absolute key: the single key
    // (0, 1, 0) gives (1, 3, 3) here, and an absolute one would give (0, 1, 0).
    hand.SetLocalPosition({1, 2, 3});
    auto& cheering = body.AddBehaviour<AnimationController>();
    auto animator = engine.Services().assets->Load<Engine::Animator>("anim/walker.json");
    ASSERT_TRUE(animator) << animator.GetError().ToString();
    cheering.SetController(animator.Value());
    cheering.SetTrigger("Cheer");
    engine.Step(1, Frame);
    EXPECT_EQ(cheering.CurrentStateName(), "Cheer");
    EXPECT_EQ(hand.LocalPosition(), glm::vec3(1, 3, 3));
}

TEST_F(AnimationControllerTest, StopFreezesNodesAndRestartGoesBackToTheDefaultState) {
    controller->SetBool("IsMoving", true);
    Step(3);
    ASSERT_EQ(controller->CurrentStateName(), "Walk");
    const float time = controller->NormalizedTime();

    controller->Stop();
    EXPECT_TRUE(controller->IsStopped());
    // While stopped the nodes belong to someone else (the ragdoll): the controller leaves them be.
    arm->SetLocalPosition({5, 5, 5});
    // Set while stopped, this trigger must neither act now nor survive the restart below.
    controller->SetTrigger("Attack");
    Step(10);
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(5, 5, 5));
    EXPECT_EQ(controller->CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(controller->NormalizedTime(), time);
    EXPECT_EQ(probe->blows, 0);

    controller->Restart();
    EXPECT_FALSE(controller->IsStopped());
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(controller->NormalizedTime(), 0.0f);
    // No step lies between Restart and this check, so the pose is written within the call itself,
    // replacing the (5, 5, 5) set from outside.
    EXPECT_EQ(arm->LocalPosition(), glm::vec3(0, 0, 0)) << "the default pose is taken at once";
    // The triggers were cleared, the bools kept: back to walking, no strike.
    Step();
    EXPECT_EQ(controller->CurrentStateName(), "Walk");
    // Twelve frames are enough for a strike to start and pass its blow, so a trigger left over
    // from before the restart would show in the count.
    Step(12);
    EXPECT_EQ(probe->blows, 0);
}

TEST_F(AnimationControllerTest, AnimatableValueFollowsItsKeys) {
    controller->SetTrigger("Blink");
    Step();
    EXPECT_FLOAT_EQ(fader->values["alpha"], 0.6f);
    Step();
    EXPECT_FLOAT_EQ(fader->values["alpha"], 0.3f);
    // Blinking again during the flash starts it over.
    controller->SetTrigger("Blink");
    Step();
    EXPECT_FLOAT_EQ(fader->values["alpha"], 0.6f);
    Step(2);
    // At 0.375 s the clip is at its last key and Flash is still current; the return to Idle takes
    // one more frame.
    EXPECT_FLOAT_EQ(fader->values["alpha"], 0.0f);
    Step();
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
}

TEST_F(AnimationControllerTest, InactiveOrRemovedTargetsAreSkipped) {
    // A switched-off controller does not advance.
    controller->SetBool("IsMoving", true);
    // The bool was set before the switch-off and is kept, so the walk starts with the first frame
    // after the object is active again.
    controller->Object().SetActive(false);
    Step(2);
    EXPECT_EQ(controller->CurrentStateName(), "Idle");
    controller->Object().SetActive(true);
    Step();
    EXPECT_EQ(controller->CurrentStateName(), "Walk");
    // A node removed under a running controller is left out from then on.
    arm->Object().Destroy();
    // The arm is the only node the walk moves; the state must go on with nothing left to place.
    // From here on the test no longer touches `arm`.
    Step(3);
    EXPECT_EQ(controller->CurrentStateName(), "Walk");
}

TEST_F(AnimationControllerTest, TemplatesNameTheAnimatorByPath) {
    engine.Folder().Write("assets/templates/walker.json", R"({"name": "Walker",
        "behaviours": [{"type": "AnimationController", "controller": "anim/walker.json"}],
        "children": [{"name": "Arm", "position": [0, 3, 0]}]})");
    engine.Folder().Write("assets/templates/broken.json", R"({"name": "Walker",
        "behaviours": [{"type": "AnimationController", "controller": "anim/missing.json"}]})");
    auto walker = engine.Services().assets->Load<Engine::Template>("templates/walker.json");
    ASSERT_TRUE(walker) << walker.GetError().ToString();
    Engine::SceneObject* clone = walker.Value()->Instantiate(engine.Scene()).Value();
    auto* cloned = clone->GetBehaviour<AnimationController>();
    ASSERT_NE(cloned, nullptr);
    cloned->SetBool("IsMoving", true);
    Step();
    EXPECT_EQ(cloned->CurrentStateName(), "Walk");
    // The template rests the arm at 3, but the walk's keys are absolute, so one frame puts it at
    // 0.25 and not at 3.25.
    EXPECT_FLOAT_EQ(clone->FindByPath("Arm")->Node().LocalPosition().y, 0.25f);

    auto broken = engine.Services().assets->Load<Engine::Template>("templates/broken.json");
    ASSERT_FALSE(broken);
    // The error names the template that holds the bad reference, not the animator file that is
    // absent, and its pointer leads to the field in question: the first behaviour, counted from 0.
    EXPECT_EQ(broken.GetError().file, "templates/broken.json");
    EXPECT_EQ(broken.GetError().pointer, "/behaviours/0/controller");
}

} // namespace
