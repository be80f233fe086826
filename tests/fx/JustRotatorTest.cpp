/*
 * Checks that a rotator turns an object about the world's up axis even when both the object and
 * its parent are tilted. With a parent rolled by 30 degrees, a turn about a local axis would end
 * in a visibly different rotation.
 */
#include "fx/JustRotator.h"

#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"
#include "support/EngineFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

TEST(JustRotator, TurnsAboutTheWorldsUpAxisWhateverItsOwnAndItsParentsRotation) {
    Testing::EngineFixture engine;
    Engine::SceneObject& parent = engine.Scene().CreateObject("Tilted parent");
    parent.Node().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    Engine::SceneObject& sign = engine.Scene().CreateObject("Sign", &parent.Node());
    const glm::quat start = glm::angleAxis(glm::radians(70.0f), glm::vec3(1, 0, 0)) *
                            glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
    sign.Node().SetRotation(start);
    sign.AddBehaviour<Prairie::JustRotator>().RotateSpeed = 3.0f;

    engine.Step(10);

    // Ten steps at speed 3 make 30 degrees; multiplying on the left applies that turn in world
    // space, after the start rotation.
    const glm::quat expected = glm::angleAxis(glm::radians(30.0f), Engine::Math::Up) * start;
    // A quaternion and its negation are the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(sign.Node().Rotation(), expected)), 0.9999f);
}

} // namespace
