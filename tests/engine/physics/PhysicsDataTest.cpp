/*
 * Writes small JSON assets into a test fixture's folder, loads them through the asset database and
 * checks what reaches the physics behaviours. A template goes file, load, Instantiate, then lookup
 * by path in the clone, while the decal settings are read straight from the loaded asset. Values
 * are compared before the fixture steps, because a step lets the ragdoll take hold of its bones.
 * Malformed values must fail at load, with an error that names the problem and where it sits in
 * the JSON.
 */
#include "engine/app/Runtime.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DecalSettings.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"

#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using ::testing::HasSubstr;

// One template covers the physics fields together, so that links between objects can be checked as
// well as plain numbers: the joint to its body, the ragdoll to its bones and colliders to the body
// that carries them.
TEST(PhysicsData, FilesSetBodiesCollidersJointsAndRagdolls) {
    Testing::EngineFixture fixture;
    // The joint's ".." is a path from its own object, so on Leg it leads to Hips. Layers are given
    // both by name ("Enemy", "Sensor") and by number (4), and both spellings have to work. Head
    // has a collider but no RigidBody on purpose.
    fixture.Folder().Write("assets/templates/bandit.json", R"({"name": "Bandit",
        "behaviours": [{"type": "Ragdoll", "hips": "Hips"}, {"type": "DecalProjector"}],
        "children": [{"name": "Hips", "position": [0, 1, 0],
            "behaviours": [{"type": "RigidBody", "mass": 16, "isKinematic": true, "useGravity": false, "drag": 0.5,
                            "angularDrag": 2, "continuous": true},
                           {"type": "BoxCollider", "size": [0.3, 0.2, 0.2], "center": [0, 0.1, 0], "layer": "Enemy"}],
            "children": [{"name": "Leg", "position": [0, -0.5, 0],
                "behaviours": [{"type": "RigidBody"},
                               {"type": "CapsuleCollider", "radius": 0.07, "height": 0.9, "direction": 2, "layer": 4},
                               {"type": "Joint", "connectedBody": "..", "jointType": "hinge", "lowLimit": -10,
                                "highLimit": 120, "axis": [1, 0, 0], "anchor": [0, 0.45, 0]}]},
                {"name": "Head", "behaviours": [{"type": "SphereCollider", "radius": 0.12, "layer": "Sensor"}]}]}]})");
    Engine::Result<std::shared_ptr<Engine::Template>> bandit =
        fixture.GetEngine().Assets().Load<Engine::Template>("templates/bandit.json");
    // Stops the test here on failure, since the next line uses Value().
    ASSERT_TRUE(bandit) << bandit.GetError().ToString();
    Engine::Result<Engine::SceneObject*> clone = bandit.Value()->Instantiate(fixture.Scene());
    ASSERT_TRUE(clone) << clone.GetError().ToString();
    Engine::SceneObject& root = *clone.Value();

    const auto& hips = *root.FindByPath("Hips")->GetBehaviour<Engine::RigidBody>();
    EXPECT_EQ(hips.mass, 16.0f);
    EXPECT_TRUE(hips.isKinematic);
    EXPECT_FALSE(hips.useGravity);
    EXPECT_EQ(hips.drag, 0.5f);
    EXPECT_EQ(hips.angularDrag, 2.0f);
    EXPECT_TRUE(hips.continuous);
    const auto& box = *root.FindByPath("Hips")->GetBehaviour<Engine::BoxCollider>();
    EXPECT_EQ(box.size, glm::vec3(0.3f, 0.2f, 0.2f));
    EXPECT_EQ(box.center, glm::vec3(0, 0.1f, 0));
    EXPECT_EQ(box.layer, Engine::Layer::Enemy);
    const auto& capsule = *root.FindByPath("Hips/Leg")->GetBehaviour<Engine::CapsuleCollider>();
    EXPECT_EQ(capsule.radius, 0.07f);
    EXPECT_EQ(capsule.height, 0.9f);
    EXPECT_EQ(capsule.direction, 2);
    // The number 4 in the file must arrive as the same layer as the name Prop.
    EXPECT_EQ(capsule.layer, Engine::Layer::Prop);
    EXPECT_EQ(root.FindByPath("Hips/Head")->GetBehaviour<Engine::SphereCollider>()->layer,
              Engine::Layer::Sensor);
    const auto& joint = *root.FindByPath("Hips/Leg")->GetBehaviour<Engine::Joint>();
    // Compares addresses: the joint has to point at the clone's own hips, not merely at a body
    // with equal values.
    EXPECT_EQ(joint.connectedBody.Get(), &hips);
    EXPECT_EQ(joint.type, Engine::JointType::Hinge);
    EXPECT_EQ(joint.lowLimit, -10.0f);
    EXPECT_EQ(joint.highLimit, 120.0f);
    EXPECT_EQ(joint.anchor, glm::vec3(0, 0.45f, 0));
    const auto& ragdoll = *root.GetBehaviour<Engine::Ragdoll>();
    EXPECT_EQ(ragdoll.HipBody(), &hips);
    // Hips and Leg count as bones because they carry a RigidBody; Head has only a collider and is
    // left out.
    EXPECT_EQ(ragdoll.Bones().size(), 2u);
    // The connected ragdoll holds every bone kinematic, whatever the file said.
    fixture.Step();
    // Leg's RigidBody entry in the file never mentions isKinematic, so the true seen here comes
    // from the ragdoll.
    EXPECT_TRUE(root.FindByPath("Hips/Leg")->GetBehaviour<Engine::RigidBody>()->isKinematic);
    EXPECT_EQ(capsule.AttachedBody(), root.FindByPath("Hips/Leg")->GetBehaviour<Engine::RigidBody>());
    // A collider without a body on its own object belongs to the body of its parent, so Head moves
    // with the hips. Leg's capsule, just above, finds the body beside it.
    EXPECT_EQ(root.FindByPath("Hips/Head")->GetBehaviour<Engine::Collider>()->AttachedBody(), &hips);
}

// Settings load directly by their type, with no template or clone between the file and the values.
TEST(PhysicsData, DecalSettingsAreADataAsset) {
    Testing::EngineFixture fixture;
    fixture.Folder().Write("assets/decals/hit.json",
                           R"({"type": "DecalSettings", "size": 0.2, "color": "#7B1E1E", "maxCount": 4,
                               "lifetime": 6})");
    auto settings = fixture.GetEngine().Assets().Load<Engine::DecalSettings>("decals/hit.json");
    ASSERT_TRUE(settings) << settings.GetError().ToString();
    EXPECT_EQ(settings.Value()->size, 0.2f);
    EXPECT_EQ(settings.Value()->maxCount, 4);
    EXPECT_EQ(settings.Value()->lifetime, 6.0f);
    // The red byte 0x7B is 123, and 123 / 255 is about 0.482. The tolerance allows for rounding in
    // the conversion.
    EXPECT_NEAR(settings.Value()->color.r, 0x7B / 255.0f, 1e-4f);
}

TEST(PhysicsData, BadLayersAndJointKindsAreClearErrors) {
    struct Case {
        const char* behaviour;
        const char* message;
    };
    // Numbers on both sides of the range are tried, 16 and -1, and true makes sure a boolean is
    // not quietly taken as a number. An unknown joint kind must list the accepted names.
    const Case cases[] = {
        {R"({"type": "BoxCollider", "layer": "Bandit"})", "unknown layer 'Bandit'"},
        {R"({"type": "BoxCollider", "layer": 16})", "layer number out of range"},
        {R"({"type": "BoxCollider", "layer": -1})", "layer number out of range"},
        {R"({"type": "BoxCollider", "layer": true})", "expected a layer name or number"},
        {R"({"type": "Joint", "jointType": "ball"})", "expected \"coneTwist\" or \"hinge\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // A new fixture for each case, so that bad.json, which has the same path each time, is not
        // met by an engine that has already tried to load it.
        Testing::EngineFixture fixture;
        fixture.Folder().Write("assets/templates/bad.json",
                               std::string(R"({"name": "Bad", "behaviours": [)") + c.behaviour + "]}");
        auto loaded = fixture.GetEngine().Assets().Load<Engine::Template>("templates/bad.json");
        ASSERT_FALSE(loaded);
        EXPECT_THAT(loaded.GetError().message, HasSubstr(c.message));
        // The faulty behaviour is the first in its list, hence index 0. The closing slash demands
        // that the pointer goes on to something inside that behaviour instead of stopping at the
        // behaviour itself.
        EXPECT_THAT(loaded.GetError().pointer, HasSubstr("/behaviours/0/"));
    }
}

} // namespace
} // namespace PhysicsTests
