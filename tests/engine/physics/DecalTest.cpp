/*
 * Checks that a projector puts a mark on the right body part, that the mark moves with that part,
 * and that marks go away when they should. Each test builds a humanoid, calls Project on its
 * projector with settings, a world point and a shot direction, and reads the result from the decal
 * system that all projectors in the fixture share. A mark stores its node and a point local to it,
 * from which its world position is worked out.
 */
#include "engine/physics/DecalProjector.h"
#include "engine/physics/DecalSettings.h"
#include "engine/physics/DecalSystem.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"
#include "support/Humanoid.h"

#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using Engine::Decal;
using Engine::DecalSystem;

// World position of the head's centre for an unmoved humanoid at the origin; one built elsewhere
// needs its offset added.
constexpr glm::vec3 HeadCentre{0, 1.65f, 0};

TEST(Decals, MarkTheStruckPartAndFollowIt) {
    Testing::EngineFixture fixture;
    Testing::BuildGround(fixture.Scene());
    Testing::Humanoid humanoid = Testing::BuildHumanoid(fixture.Scene());
    fixture.Step();
    const Engine::DecalSettings settings;
    // A shot from the front, striking the head's surface.
    humanoid.projector->Project(settings, HeadCentre + glm::vec3(0, 0, -0.12f), {0, 0, 1});

    const DecalSystem& decals = *fixture.Services().decals;
    ASSERT_EQ(decals.Decals().size(), 1u);
    const Decal& decal = decals.Decals()[0];
    EXPECT_EQ(decal.node.Get(), &humanoid.head->Node());
    EXPECT_EQ(decal.size, settings.size);
    EXPECT_EQ(decal.color, settings.color);
    EXPECT_NEAR(glm::distance(DecalSystem::WorldPoint(decal), HeadCentre + glm::vec3(0, 0, -0.12f)), 0.0f,
                1e-4f);
    // The normal faces back along the shot, towards -z, to within about 18 degrees.
    EXPECT_GT(glm::dot(DecalSystem::WorldNormal(decal), glm::vec3(0, 0, -1)), 0.95f);

    // The body falls; the mark stays on the same spot of the head.
    const glm::vec3 onHead = decal.localPoint;
    humanoid.ragdoll->Disconnect();
    humanoid.hips->AddImpulse({0, 100, 300});
    fixture.Step(60);
    // The mark is looked up again after the steps, and only the copied onHead is carried across
    // them, so nothing relies on a reference into the list staying valid.
    ASSERT_EQ(decals.Decals().size(), 1u);
    const glm::vec3 now = DecalSystem::WorldPoint(decals.Decals()[0]);
    // The head must really have travelled, or the next two checks would pass for a mark that never
    // moved. They then find it still 0.12 from the head's centre, with its local point unchanged.
    EXPECT_GT(glm::distance(now, HeadCentre + glm::vec3(0, 0, -0.12f)), 0.5f);
    EXPECT_NEAR(glm::distance(now, humanoid.head->Node().TransformPoint({0, 0.12f, 0})), 0.12f, 1e-3f);
    EXPECT_EQ(decals.Decals()[0].localPoint, onHead);
}

TEST(Decals, PickThePartAlongTheShotOrTheNearestOne) {
    struct Case {
        const char* name;
        glm::vec3 point, direction;
        const char* part;
    };
    const Case cases[] = {
        {"struck from the front", {0.1f, 0.3f, -0.06f}, {0, 0, 1}, "RightLowerLeg"},
        // The arm's centre lies nearer to this point than the spine's, but the shot strikes the spine.
        {"struck where another part is nearer", {0.15f, 1.2f, -0.1f}, {0, 0, 1}, "Spine"},
        {"no direction: the nearest part", {-0.1f, 0.75f, -0.3f}, {0, 0, 0}, "LeftUpperLeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::EngineFixture fixture;
        Testing::Humanoid humanoid = Testing::BuildHumanoid(fixture.Scene());
        // No step is run before this, so the pick has to work on parts that were created a moment
        // ago.
        humanoid.projector->Project(Engine::DecalSettings{}, c.point, c.direction);
        const auto& decals = fixture.Services().decals->Decals();
        ASSERT_EQ(decals.size(), 1u);
        EXPECT_EQ(decals[0].node.Get(), &humanoid.Bone(c.part)->Node());
    }
}

TEST(Decals, AreCappedPerProjectorAndExpire) {
    Testing::EngineFixture fixture;
    Testing::Humanoid first = Testing::BuildHumanoid(fixture.Scene());
    Testing::Humanoid second = Testing::BuildHumanoid(fixture.Scene(), {3, 0, 0});
    Engine::DecalSettings settings;
    settings.maxCount = 2;
    settings.lifetime = 1.0f;
    const DecalSystem& decals = *fixture.Services().decals;
    for (int i = 0; i < 3; ++i) {
        // The sizes 0.1, 0.2 and 0.3 tell the marks apart below: the third exceeds maxCount, and
        // the one of 0.1 has to go.
        settings.size = 0.1f + 0.1f * float(i);
        first.projector->Project(settings, HeadCentre, {0, 0, 1});
    }
    // The total becomes 3 although maxCount is 2, because each projector counts its own marks.
    // This mark also has size 0.3, so it is recognised by its node instead.
    second.projector->Project(settings, HeadCentre + glm::vec3(3, 0, 0), {0, 0, 1});
    ASSERT_EQ(decals.Decals().size(), 3u);
    EXPECT_FLOAT_EQ(decals.Decals()[0].size, 0.2f) << "the oldest mark of the first went";
    EXPECT_FLOAT_EQ(decals.Decals()[1].size, 0.3f);
    EXPECT_EQ(decals.Decals()[2].node.Get(), &second.head->Node());

    fixture.Step(30);
    EXPECT_EQ(decals.Decals().size(), 3u);
    EXPECT_NEAR(decals.Decals()[0].age, 0.5f, 1e-4f);
    // Removed at the end of a frame; its marks are gone before the next one is drawn.
    second.root->Destroy();
    fixture.Step(2);
    EXPECT_EQ(decals.Decals().size(), 2u) << "marks go with their part";
    // These steps bring the age to 62 / 60, about 1.03 seconds, just past the lifetime of 1.
    fixture.Step(30);
    EXPECT_TRUE(decals.Decals().empty());
}

} // namespace
} // namespace PhysicsTests
