/*
 * Steps particle systems by known frame times and checks how many particles exist, where they are
 * and when a system counts as alive. Most tests build a one-shot burst with AddPuff and change the
 * few settings they are about. A burst at time 0 appears in the first step with age 0, and its
 * particles grow older from the second step on, so a lifetime of n eighths ends in step n + 1.
 * Others cover emission by rate, repeatable randomness and the reading of template files.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/math/Math.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Engine::ParticleSystem;
using Engine::SceneObject;

// Frames of an eighth of a second add up exactly, so lifetimes end on a known frame.
constexpr float Eighth = 0.125f;

// One burst of `count` particles at the start, nothing more: a one-shot puff.
ParticleSystem& AddPuff(SceneObject& object, int count, float lifetime, float duration = 0.25f) {
    auto& system = object.AddBehaviour<ParticleSystem>();
    system.duration = duration;
    system.rateOverTime = 0.0f;
    system.bursts = {{0.0f, count}};
    system.startLifetime = {lifetime, lifetime};
    return system;
}

TEST(ParticleSystemLife, AliveWhileEmittingAndWhileParticlesLiveThenNotInTheFrameTheLastDies) {
    Testing::EngineFixture fixture;
    ParticleSystem& puff = AddPuff(fixture.Scene().CreateObject("Puff"), 3, 0.5f);
    EXPECT_TRUE(puff.IsAlive()) << "playOnAwake: emitting from the moment it is made";

    struct Frame {
        bool emitting, alive;
        size_t particles;
    };
    const Frame frames[] = {
        {true, true, 3},   // the burst at 0; the cycle of 0.25 s is half run
        {false, true, 3},  // the cycle has ended, the particles are 0.125 s old
        {false, true, 3},  // 0.25
        {false, true, 3},  // 0.375
        {false, false, 0}, // 0.5: they die, and nothing is alive from this frame on
    };
    // The end of emission and the end of life are separate: the cycle of 0.25 s is over in the
    // second frame, while the particles need four frames after their birth to reach 0.5 s.
    for (size_t i = 0; i < std::size(frames); ++i) {
        fixture.Step(1, Eighth);
        EXPECT_EQ(puff.IsEmitting(), frames[i].emitting) << "frame " << i;
        EXPECT_EQ(puff.IsAlive(), frames[i].alive) << "frame " << i;
        EXPECT_EQ(puff.Particles().size(), frames[i].particles) << "frame " << i;
    }
}

// Middle has no particle system of its own, so the search must pass through it to reach the
// sparks. A duration of 0 still plays the burst at time 0.
TEST(ParticleSystemLife, AParentIsAliveWhileAnActiveSystemBelowItIs) {
    Testing::EngineFixture fixture;
    SceneObject& root = fixture.Scene().CreateObject("Effect");
    ParticleSystem& parent = AddPuff(root, 1, 0.125f, 0.0f);
    SceneObject& middle = fixture.Scene().CreateObject("Middle", &root.Node());
    SceneObject& leaf = fixture.Scene().CreateObject("Sparks", &middle.Node());
    ParticleSystem& sparks = AddPuff(leaf, 2, 0.5f, 0.0f);

    // The parent's particle is born in the first step and dies in the second, at 0.125 s. The
    // sparks are 0.125 s old by then, with 0.5 s to live.
    fixture.Step(2, Eighth);
    EXPECT_TRUE(parent.Particles().empty());
    EXPECT_FALSE(parent.IsEmitting());
    EXPECT_TRUE(parent.IsAlive()) << "the grandchild's sparks still live";
    EXPECT_TRUE(sparks.IsAlive());

    // A switched-off child counts for nothing (and is cleared).
    middle.SetActive(false);
    EXPECT_FALSE(parent.IsAlive());
    EXPECT_TRUE(sparks.Particles().empty());

    // Switched on again it plays afresh; a child never looks up at its parent.
    middle.SetActive(true);
    EXPECT_TRUE(parent.IsAlive());
    // The fresh sparks have ages 0, 0.125, 0.25 and 0.375 after these four steps and die at 0.5 in
    // the fifth. The parent emits nothing anew, as its own object was not switched.
    fixture.Step(4, Eighth);
    EXPECT_TRUE(parent.IsAlive());
    fixture.Step(1, Eighth);
    EXPECT_FALSE(parent.IsAlive());
    EXPECT_FALSE(sparks.IsAlive());
}

TEST(ParticleSystemLife, ALoopingSystemBurstsEveryCycleAndStaysAliveUntilStopped) {
    Testing::EngineFixture fixture;
    // A lifetime of 0.1 s is shorter than a frame, so a burst is seen in one frame only. A cycle
    // of 0.5 s is four frames, which puts bursts in frames 0, 4 and 8.
    ParticleSystem& fire = AddPuff(fixture.Scene().CreateObject("Fire"), 5, 0.1f, 0.5f);
    fire.looping = true;

    std::vector<size_t> counts;
    for (int i = 0; i < 12; ++i) {
        fixture.Step(1, Eighth);
        // Holds in the frames without particles too: a looping system is still emitting between
        // its bursts.
        EXPECT_TRUE(fire.IsAlive()) << "frame " << i;
        counts.push_back(fire.Particles().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{5, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0}));

    fixture.Step(1, Eighth); // the next cycle's burst
    fire.Stop();
    EXPECT_FALSE(fire.IsEmitting());
    EXPECT_TRUE(fire.IsAlive()) << "living particles finish after Stop";
    EXPECT_EQ(fire.Particles().size(), 5u);
    fixture.Step(1, Eighth);
    EXPECT_FALSE(fire.IsAlive());
    // Eight frames are two full cycles, long enough for a burst to show up if Stop had only ended
    // the current one.
    fixture.Step(8, Eighth);
    EXPECT_TRUE(fire.Particles().empty()) << "a stopped system emits no more cycles";
}

// With lifetimes of 10 s no particle dies during the test, so the number alive is the number
// emitted. Twelve per second over a cycle of 1 s makes 12, and the delay is not taken out of the
// cycle.
TEST(ParticleSystemEmission, RateEmitsItsCountOverTheCycleAfterTheStartDelay) {
    Testing::EngineFixture fixture;
    auto& stream = fixture.Scene().CreateObject("Stream").AddBehaviour<ParticleSystem>();
    stream.duration = 1.0f;
    stream.startDelay = 0.5f;
    stream.rateOverTime = 12.0f;
    stream.startLifetime = {10.0f, 10.0f};

    fixture.Step(30); // the delay, in frames of 1/60 s
    EXPECT_TRUE(stream.Particles().empty());
    EXPECT_TRUE(stream.IsEmitting()) << "waiting out the delay counts as emitting";
    fixture.Step(30);
    // Half a second after the delay: 12 * 0.5 = 6.
    EXPECT_EQ(stream.Particles().size(), 6u);
    fixture.Step(30);
    EXPECT_EQ(stream.Particles().size(), 12u) << "frame times that do not add up exactly lose nothing";
    // 90 frames of 1/60 s are 1.5 s, the delay plus the whole cycle.
    EXPECT_FALSE(stream.IsEmitting());
}

// The object looks along +x, so the cone must follow its forward direction and not a fixed axis.
TEST(ParticleSystemEmission, LeavesAlongTheObjectsForwardWithinTheConeAndFalls) {
    Testing::EngineFixture fixture;
    SceneObject& muzzle = fixture.Scene().CreateObject("Muzzle");
    muzzle.Node().SetPosition({1.0f, 2.0f, 3.0f});
    muzzle.Node().SetForward({1.0f, 0.0f, 0.0f});
    ParticleSystem& flash = AddPuff(muzzle, 200, 1.0f);
    flash.coneAngle = 10.0f;
    flash.startSpeed = {2.0f, 4.0f};
    flash.gravity = 1.0f;

    fixture.Step(1, Eighth);
    ASSERT_EQ(flash.Particles().size(), 200u);
    for (const Engine::Particle& particle : flash.Particles()) {
        // In the frame of their birth the particles have not moved, so they sit exactly at the
        // object.
        EXPECT_EQ(particle.position, glm::vec3(1.0f, 2.0f, 3.0f));
        // The small margins here and at the angle cover rounding in the length and the arc cosine.
        const float speed = glm::length(particle.velocity);
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        const float angle = glm::degrees(std::acos(glm::dot(particle.velocity / speed, glm::vec3(1, 0, 0))));
        EXPECT_LE(angle, 10.0f + 1e-3f);
    }

    // A copy, as the next step changes the particle. No particle dies within its 1 s lifetime
    // here, so index 0 is still the same one.
    const glm::vec3 before = flash.Particles()[0].velocity;
    fixture.Step(1, Eighth);
    // Gravity is a multiple of 9.81 units per second squared, so a factor of 1 takes about 1.23
    // from the upward speed in an eighth of a second. The sideways speed is left alone.
    EXPECT_NEAR(flash.Particles()[0].velocity.y, before.y - 9.81f * Eighth, 1e-4f);
    EXPECT_NEAR(flash.Particles()[0].velocity.x, before.x, 1e-5f);
}

TEST(ParticleSystemEmission, SphereShapeSendsParticlesEveryWay) {
    Testing::EngineFixture fixture;
    ParticleSystem& blast = AddPuff(fixture.Scene().CreateObject("Blast"), 300, 1.0f);
    blast.shape = Engine::ParticleShape::Sphere;
    fixture.Step(1, Eighth);
    // Lowest starts high and highest starts low, so a burst without particles fails the checks
    // below.
    glm::vec3 lowest(1.0f), highest(-1.0f);
    for (const Engine::Particle& particle : blast.Particles()) {
        lowest = glm::min(lowest, particle.velocity);
        highest = glm::max(highest, particle.velocity);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LT(lowest[axis], -0.8f) << "axis " << axis;
        EXPECT_GT(highest[axis], 0.8f) << "axis " << axis;
    }
}

// Start speeds of 0 leave the carrier as the only thing that can move a particle. It moves and
// turns after the burst, when both particles already exist.
TEST(ParticleSystemEmission, WorldParticlesStayBehindAMovingObjectLocalOnesMoveWithIt) {
    Testing::EngineFixture fixture;
    SceneObject& carrier = fixture.Scene().CreateObject("Carrier");
    SceneObject& worldObject = fixture.Scene().CreateObject("World", &carrier.Node());
    SceneObject& localObject = fixture.Scene().CreateObject("Local", &carrier.Node());
    ParticleSystem& world = AddPuff(worldObject, 1, 1.0f);
    ParticleSystem& local = AddPuff(localObject, 1, 1.0f);
    for (ParticleSystem* system : {&world, &local})
        system->startSpeed = {0.0f, 0.0f};
    local.simulateInWorld = false;

    fixture.Step(1, Eighth);
    carrier.Node().SetPosition({5.0f, 0.0f, 0.0f});
    carrier.Node().SetForward({0.0f, 0.0f, -1.0f});
    fixture.Step(1, Eighth);
    EXPECT_EQ(world.Particles()[0].position, glm::vec3(0.0f));
    // Positions are given in world space for a local system as well. This particle sits at its
    // object's origin, so the carrier's turn does not shift it.
    EXPECT_EQ(local.Particles()[0].position, glm::vec3(5.0f, 0.0f, 0.0f));
}

// The values go in a straight line from start to end by the share of life that has passed.
TEST(ParticleSystemEmission, SizeAndColourFollowTheParticlesAge) {
    Testing::EngineFixture fixture;
    ParticleSystem& smoke = AddPuff(fixture.Scene().CreateObject("Smoke"), 1, 0.5f);
    smoke.startSize = {0.2f, 0.2f};
    smoke.sizeOverLife = {1.0f, 3.0f};
    smoke.colorStart = {1.0f, 1.0f, 1.0f, 1.0f};
    smoke.colorEnd = {0.0f, 0.5f, 1.0f, 0.0f};

    fixture.Step(1, Eighth);
    EXPECT_FLOAT_EQ(smoke.Particles()[0].size, 0.2f);
    fixture.Step(2, Eighth); // half its life
    const Engine::Particle& half = smoke.Particles()[0];
    EXPECT_FLOAT_EQ(half.age, 0.25f);
    // Halfway the factor between 1 and 3 is 2, and 0.2 * 2 = 0.4. Each colour channel is likewise
    // midway, such as green between 1 and 0.5 at 0.75.
    EXPECT_FLOAT_EQ(half.size, 0.4f);
    EXPECT_EQ(half.color, glm::vec4(0.5f, 0.75f, 1.0f, 0.5f));
}

// Every particle's position after a few frames of a busy random system.
std::vector<glm::vec3> Positions(uint32_t seed) {
    Testing::EngineFixture fixture(seed);
    auto& system = fixture.Scene().CreateObject("Spray").AddBehaviour<ParticleSystem>();
    system.rateOverTime = 120.0f;
    system.bursts = {{0.0f, 20}};
    system.startSpeed = {1.0f, 6.0f};
    system.startLifetime = {0.3f, 0.9f};
    system.radius = 0.5f;
    system.gravity = 0.5f;
    // A third of a second: the burst of 20 and about 40 more by rate, with the shortest lives of
    // 0.3 s just ending.
    fixture.Step(20);
    std::vector<glm::vec3> positions;
    for (const Engine::Particle& particle : system.Particles())
        positions.push_back(particle.position);
    return positions;
}

TEST(ParticleSystemEmission, TheSameSeedRepeatsTheSameParticles) {
    const std::vector<glm::vec3> first = Positions(7);
    EXPECT_FALSE(first.empty());
    // Compared exactly, so the order of the random draws has to be repeated as well as their
    // values.
    EXPECT_EQ(Positions(7), first);
    EXPECT_NE(Positions(8), first);
}

// A range may be written as a pair or as one number for both ends, and a burst without a time
// starts at 0. A bad value makes the load fail, with an error that names the file and the exact
// place inside it.
TEST(ParticleSystemFile, ReadsRangesBurstsAndShapeAndRejectsBadValues) {
    Testing::EngineFixture fixture;
    fixture.Folder().Write("assets/effects/good.json",
                           R"({"name": "Good", "behaviours": [{"type": "ParticleSystem",
        "startLifetime": [0.2, 0.4], "startSpeed": 3, "shape": "sphere",
        "bursts": [{"time": 0.1, "count": 4}, {"count": 2}], "colorStart": "#C62828"}]})");
    auto good = fixture.GetEngine().Assets().Load<Engine::Template>("effects/good.json");
    ASSERT_TRUE(good) << good.GetError().ToString();
    auto clone = good.Value()->Instantiate(fixture.Scene());
    ASSERT_TRUE(clone);
    const ParticleSystem& system = *clone.Value()->GetBehaviour<ParticleSystem>();
    EXPECT_EQ(system.startLifetime.min, 0.2f);
    EXPECT_EQ(system.startLifetime.max, 0.4f);
    EXPECT_EQ(system.startSpeed.min, 3.0f);
    EXPECT_EQ(system.startSpeed.max, 3.0f);
    EXPECT_EQ(system.shape, Engine::ParticleShape::Sphere);
    ASSERT_EQ(system.bursts.size(), 2u);
    EXPECT_EQ(system.bursts[0].time, 0.1f);
    EXPECT_EQ(system.bursts[0].count, 4);
    EXPECT_EQ(system.bursts[1].time, 0.0f);

    struct Case {
        const char* field;
        // The JSON pointer the error must give. It goes as deep as the fault: a pair of the wrong
        // length is reported at the field, a wrong entry at its index, and an unknown key at that
        // key.
        const char* pointer;
    };
    const Case cases[] = {
        {R"("shape": "cube")", "/behaviours/0/shape"},
        {R"("startSize": [1])", "/behaviours/0/startSize"},
        {R"("startSize": [1, "big"])", "/behaviours/0/startSize/1"},
        {R"("bursts": [{"time": 0, "amount": 3}])", "/behaviours/0/bursts/0/amount"},
        {R"("bursts": [{"count": -1}])", "/behaviours/0/bursts/0/count"},
        {R"("bursts": [3])", "/behaviours/0/bursts/0"},
    };
    for (const Case& c : cases) {
        // The distance from the array's start is the case's index, so each case gets a file of its
        // own. The path is relative to the assets folder, as it is in the error.
        const std::string path = std::string("effects/bad") + std::to_string(&c - cases) + ".json";
        fixture.Folder().Write("assets/" + path,
                               std::string(R"({"name": "Bad", "behaviours": [{"type": "ParticleSystem", )") +
                                   c.field + "}]}");
        auto bad = fixture.GetEngine().Assets().Load<Engine::Template>(path);
        ASSERT_FALSE(bad) << c.field;
        EXPECT_EQ(bad.GetError().file, path) << c.field;
        EXPECT_EQ(bad.GetError().pointer, c.pointer) << c.field << ": " << bad.GetError().ToString();
    }
}

} // namespace
