/*
 * Checks the camera's conversions between pixels, viewport fractions, world points and rays, using
 * geometry only and no drawing. Each test places a camera in a fixture's scene and compares its
 * answers with directions worked out from the field of view and the screen's aspect ratio, or
 * sends a point out along a ray and back to its pixel. Pixels start at the bottom-left with y
 * upwards, and the screen size comes from the input service, not from a window.
 */
#include "engine/render/Camera.h"

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

namespace {

using Engine::Camera;

constexpr float Tolerance = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = Tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The camera reads its pose from the node it sits on, so position and rotation, in degrees,
    // are set there. Every call adds another camera to the same scene, and tests use the returned
    // one directly.
    Camera& PlaceCamera(const glm::vec3& position, const glm::vec3& euler) {
        Engine::SceneObject& object = fixture.Scene().CreateObject("Camera");
        object.Node().SetLocalPosition(position);
        object.Node().SetLocalEuler(euler);
        return object.AddBehaviour<Camera>();
    }

    Testing::EngineFixture fixture;
};

TEST_F(CameraTest, RayThroughScreenCentreIsTheCameraForward) {
    struct Case {
        glm::vec3 position, euler;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 1.6f, 0}, {0, 90, 0}},
        {{3, 2, -7}, {15, -40, 0}},
        {{-1, 5, 2}, {-30, 170, 10}}, // rolled: the centre does not move
    };
    for (const Case& c : cases) {
        const Camera& camera = PlaceCamera(c.position, c.euler);
        const glm::vec2 centre = camera.ScreenSize() * 0.5f;
        const Engine::Ray ray = camera.ScreenPointToRay(centre);
        const glm::vec3 forward = camera.Node().Forward();
        ExpectNear(ray.direction, forward);
        // Rays start on the near plane and not at the eye, so the expected origin lies nearPlane
        // units ahead of the camera.
        ExpectNear(ray.origin, c.position + forward * camera.nearPlane);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, Tolerance);
    }
}

TEST_F(CameraTest, CornersMapToViewportCornersAndTheEdgesOfTheFieldOfView) {
    const Camera& camera = PlaceCamera({0, 0, 0}, {0, 0, 0});
    const glm::vec2 screen = Engine::Input::DefaultScreenSize;
    // The vertical field of view is 60 degrees, so the top edge is 30 degrees up: tan 30 is about
    // 0.577 at unit distance. Sideways the same value is multiplied by the aspect ratio.
    const float tanHalf = glm::tan(glm::radians(30.0f));
    const float aspect = screen.x / screen.y;
    struct Case {
        glm::vec2 pixels, viewport;
        glm::vec3 along; // direction before normalising, at unit distance ahead
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {-tanHalf * aspect, -tanHalf, 1}},
        {{screen.x, 0}, {1, 0}, {tanHalf * aspect, -tanHalf, 1}},
        {{0, screen.y}, {0, 1}, {-tanHalf * aspect, tanHalf, 1}},
        {screen, {1, 1}, {tanHalf * aspect, tanHalf, 1}},
        {{screen.x * 0.5f, screen.y}, {0.5f, 1}, {0, tanHalf, 1}}, // top centre: 30 degrees up
        {{screen.x, screen.y * 0.5f}, {1, 0.5f}, {tanHalf * aspect, 0, 1}},
    };
    for (const Case& c : cases) {
        const glm::vec2 viewport = camera.ScreenToViewport(c.pixels);
        EXPECT_NEAR(viewport.x, c.viewport.x, Tolerance);
        EXPECT_NEAR(viewport.y, c.viewport.y, Tolerance);
        ExpectNear(camera.ScreenPointToRay(c.pixels).direction, glm::normalize(c.along));
    }
}

TEST_F(CameraTest, WorldToScreenInvertsTheRayAndShowsRightOnTheRight) {
    const Camera& camera = PlaceCamera({2, 1.6f, -3}, {10, 35, 0});
    const glm::vec2 points[] = {{270, 480}, {0, 0}, {540, 960}, {100, 800}, {500, 50}};
    for (const glm::vec2 pixels : points) {
        const Engine::Ray ray = camera.ScreenPointToRay(pixels);
        // Any distance along the ray must come back to the same pixel; 12 units is far enough for
        // an error in direction to show.
        const glm::vec3 world = ray.origin + ray.direction * 12.0f;
        const glm::vec3 screen = camera.WorldToScreen(world);
        EXPECT_NEAR(screen.x, pixels.x, 0.01f);
        EXPECT_NEAR(screen.y, pixels.y, 0.01f);
        // The returned z is depth along the camera's forward axis, not distance from the eye. For
        // a corner pixel the two differ, since the ray leaves at an angle.
        EXPECT_NEAR(screen.z, glm::dot(world - camera.Node().Position(), camera.Node().Forward()), 1e-3f);
    }
    const glm::vec3 ahead = camera.Node().Position() + camera.Node().Forward() * 5.0f;
    EXPECT_GT(camera.WorldToScreen(ahead + camera.Node().Right()).x, 270.0f);
    EXPECT_GT(camera.WorldToScreen(ahead + camera.Node().Up()).y, 480.0f);
    // A point behind the camera gives a negative z, which is how a caller can tell it from one in
    // front.
    EXPECT_LT(camera.WorldToScreen(camera.Node().Position() - camera.Node().Forward()).z, 0.0f);
}

TEST_F(CameraTest, FollowsTheScreenSizeOfTheInputService) {
    fixture.Services().input->SetScreenSize({1000, 500});
    const Camera& camera = PlaceCamera({0, 0, 0}, {0, 0, 0});
    // On a 1000x500 screen, 250 / 1000 gives 0.25 and 500 / 500 gives 1.
    const glm::vec2 viewport = camera.ScreenToViewport({250, 500});
    EXPECT_NEAR(viewport.x, 0.25f, Tolerance);
    EXPECT_NEAR(viewport.y, 1.0f, Tolerance);
    const float tanHalf = glm::tan(glm::radians(30.0f));
    // The aspect ratio is now 2, so the middle of the right edge points about 0.577 * 2 = 1.155
    // sideways per unit ahead, and not up or down.
    ExpectNear(camera.ScreenPointToRay({1000, 250}).direction,
               glm::normalize(glm::vec3(tanHalf * 2.0f, 0, 1)));
}

} // namespace
