/*
 * Copies the project's animation assets into the fixture's folder and plays the controllers on
 * small object trees, in steps of a sixtieth of a second. Humanoid builds a body, Animate puts a
 * controller on it and checks its tracks against the nodes, and Seconds lets time pass. The tests
 * then set parameters and look at the state name, the node transforms or a probe behaviour. Time
 * moves only when the engine is stepped, so an expectation depends on the triggers and waits
 * before it.
 */
#include "engine/anim/Animatable.h"
#include "engine/anim/AnimationController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Math.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Engine::AnimationController;

constexpr float Frame = 1.0f / 60.0f;

// Nothing here calls OnMeleeAttack directly. The count rises when the animation reaches the method
// through its registered name.
class BlowProbe : public Engine::Behaviour {
public:
    int blows = 0;
    void OnMeleeAttack() { ++blows; }
};

class Indicator : public Engine::Behaviour, public Engine::Animatable {
public:
    // Starts outside the values the test expects, so a track that never writes cannot pass for an
    // alpha of 0.
    float alpha = -1.0f;
    void SetAnimatedValue(const std::string& property, float value) override {
        if (property == "alpha")
            alpha = value;
    }
};

// The shipped controllers on stand-ins of the characters, built with the agreed node names.
class ShippedAnimationTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs, although it is declared last. The
    // recursive option brings subfolders along, and the assets folder must already exist, since
    // the copy creates just the last directory of its target path.
    ShippedAnimationTest() {
        std::filesystem::copy(std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / "animation",
                              engine.Folder().Path() / "assets" / "animation",
                              std::filesystem::copy_options::recursive);
        engine.Services()
            .types->Behaviour<BlowProbe>("BlowProbe")
            .Method("OnMeleeAttack", &BlowProbe::OnMeleeAttack);
    }

    // The names and nesting form the paths that clip tracks use, such as "Hips/UpperLeg.L".
    // Renaming or moving a node makes the lookup in Animate fail.
    Engine::SceneObject& Humanoid(const std::string& name) {
        Engine::Scene& scene = engine.Scene();
        Engine::SceneObject& root = scene.CreateObject(name);
        Engine::SceneNode& hips = scene.CreateObject("Hips", &root.Node()).Node();
        hips.SetLocalPosition({0, 1, 0});
        Engine::SceneNode& spine = scene.CreateObject("Spine", &hips).Node();
        scene.CreateObject("Head", &spine);
        // Each pass adds one arm below the spine and one leg below the hips, giving for example
        // "Hips/Spine/UpperArm.L/LowerArm.L".
        for (const char* side : {"L", "R"}) {
            Engine::SceneNode& upperArm = scene.CreateObject(std::string("UpperArm.") + side, &spine).Node();
            scene.CreateObject(std::string("LowerArm.") + side, &upperArm);
            Engine::SceneNode& upperLeg = scene.CreateObject(std::string("UpperLeg.") + side, &hips).Node();
            scene.CreateObject(std::string("LowerLeg.") + side, &upperLeg);
        }
        return root;
    }

    // A failed load is recorded as a test failure, and the controller is still returned, without
    // an animator set. Track paths are looked up from the object that holds the controller.
    AnimationController& Animate(Engine::SceneObject& object, const std::string& path) {
        auto& controller = object.AddBehaviour<AnimationController>();
        auto animator = engine.Services().assets->Load<Engine::Animator>(path);
        EXPECT_TRUE(animator) << animator.GetError().ToString();
        if (animator) {
            controller.SetController(animator.Value());
            for (const Engine::AnimatorState& state : animator.Value()->states)
                for (const Engine::NodeTrack& track : state.clip->nodes)
                    EXPECT_NE(object.FindByPath(track.path), nullptr) << path << ": " << track.path;
        }
        return controller;
    }

    // Adding a half rounds to the nearest frame. 0.5 s is 30 frames, and a quotient of 29.9999
    // would otherwise be cut to 29.
    void Seconds(float seconds) { engine.Step(static_cast<int>(seconds / Frame + 0.5f), Frame); }

    Testing::EngineFixture engine;
};

TEST_F(ShippedAnimationTest, WalkerWalksStrikesOnceAndIsInterruptedBeforeTheBlow) {
    Engine::SceneObject& walker = Humanoid("Walker");
    BlowProbe& probe = walker.AddBehaviour<BlowProbe>();
    AnimationController& animator = Animate(walker, "animation/enemy.json");
    Engine::SceneNode& leg = walker.FindByPath("Hips/UpperLeg.L")->Node();

    animator.SetBool(AnimationController::StringToHash("IsMoving"), true);
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    // The quaternion with w = 1 is no rotation at all, so the angle shows how far the leg has
    // turned from rest.
    EXPECT_GT(Engine::Math::AngleBetween(leg.LocalRotation(), glm::quat(1, 0, 0, 0)), 5.0f)
        << "the legs swing";

    // The blow lands about 0.6 s into the strike, once.
    animator.SetTrigger(AnimationController::StringToHash("Attack"));
    int frames = 0;
    // Stepping single frames measures when the blow lands: 36 frames are 0.6 s, and the tolerance
    // below allows about three frames either way. The limit of 120 frames makes a missing blow
    // fail instead of looping forever.
    while (probe.blows == 0 && frames < 120) {
        engine.Step(1, Frame);
        ++frames;
    }
    EXPECT_EQ(probe.blows, 1);
    EXPECT_NEAR(frames * Frame, 0.6f, 0.05f);
    // Long enough for a repeated blow to show. IsMoving is still true, yet the walker stays in
    // Ready until it is interrupted.
    Seconds(3.0f);
    EXPECT_EQ(probe.blows, 1);
    EXPECT_EQ(animator.CurrentStateName(), "Ready");

    // A hit interrupts the next strike before its blow and sends the walker back to walking.
    animator.SetTrigger("InterruptAttack");
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    animator.SetTrigger("Attack");
    // Stops short of the blow at about 0.6 s. The full second after the interrupt would reveal a
    // blow that still landed.
    Seconds(0.4f);
    animator.SetTrigger("InterruptAttack");
    Seconds(1.0f);
    EXPECT_EQ(probe.blows, 1);
    EXPECT_EQ(animator.CurrentStateName(), "Walk");

    // An interrupt while merely walking is used up there and does not cancel a later strike.
    animator.SetTrigger("InterruptAttack");
    // Gives the walking state time to use up the interrupt. Were it still pending, the next strike
    // would be cancelled and the count would stay at 1.
    Seconds(0.2f);
    animator.SetTrigger("Attack");
    Seconds(1.0f);
    EXPECT_EQ(probe.blows, 2);
}

TEST_F(ShippedAnimationTest, ShooterAimsOnAttack) {
    Engine::SceneObject& shooter = Humanoid("Shooter");
    AnimationController& animator = Animate(shooter, "animation/enemy_shooter.json");
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetTrigger("Attack");
    Seconds(3.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Aim");
}

TEST_F(ShippedAnimationTest, HostageCheersWhenRescued) {
    Engine::SceneObject& hostage = Humanoid("Hostage");
    AnimationController& animator = Animate(hostage, "animation/hostage.json");
    Seconds(1.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Held");
    animator.SetTrigger("Rescue");
    Seconds(5.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Cheer");
}

TEST_F(ShippedAnimationTest, ArmsRecoilOnShootAndLeaveTheAimAlone) {
    Engine::SceneObject& arms = engine.Scene().CreateObject("Arms");
    Engine::SceneNode& recoil = engine.Scene().CreateObject("Recoil", &arms.Node()).Node();
    recoil.SetLocalPosition({0.2f, -0.2f, 0.4f});
    AnimationController& animator = Animate(arms, "animation/arms.json");
    Seconds(0.5f);
    // Taken after half a second of idling, so the kick is measured from the pose the controller
    // holds, not from the position set above.
    const glm::vec3 rest = recoil.LocalPosition();

    // The shooting code turns the arms towards the pointer; the recoil moves the gun below them.
    arms.Node().SetLocalEuler({5, 10, 0});
    const glm::quat aim = arms.Node().LocalRotation();
    animator.SetTrigger("Shoot");
    // Three frames, early enough to catch the gun while it is still pushed back.
    Seconds(0.05f);
    EXPECT_LT(recoil.LocalPosition().z, rest.z - 0.03f) << "kicked back";
    Seconds(0.5f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_NEAR(glm::distance(recoil.LocalPosition(), glm::vec3(0.2f, -0.2f, 0.4f)), 0.0f, 0.01f);
    // Compared exactly: the controller sits on this same object, but its clips may move only the
    // node below.
    EXPECT_EQ(arms.Node().LocalRotation(), aim);
}

TEST_F(ShippedAnimationTest, DamageFlashBlinksOnce) {
    Engine::SceneObject& flash = engine.Scene().CreateObject("DamageIndicator");
    Indicator& indicator = flash.AddBehaviour<Indicator>();
    AnimationController& animator = Animate(flash, "animation/damage_flash.json");
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(indicator.alpha, 0.0f);
    animator.SetTrigger(AnimationController::StringToHash("Blink"));
    float peak = 0.0f;
    // Thirty frames are half a second. The peak is sampled once a frame and can miss the true
    // maximum slightly, hence the tolerance.
    for (int i = 0; i < 30; ++i) {
        engine.Step(1, Frame);
        peak = std::max(peak, indicator.alpha);
    }
    EXPECT_NEAR(peak, 0.6f, 0.02f);
    EXPECT_FLOAT_EQ(indicator.alpha, 0.0f) << "gone again within half a second";
}

} // namespace
