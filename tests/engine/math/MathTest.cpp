/*
 * Pins down the conventions and edge cases of the engine's angle, rotation and movement helpers.
 * Angles are in degrees, with pitch, yaw and roll in x, y and z. Exact comparisons mark results
 * that callers may test for equality; the others allow for rounding.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine::Math;

TEST(MathAngle, SmallDifferencesCountAsNone) {
    struct Case {
        float degrees;
        bool none;
    };
    // The cut lies between 0.16 and 0.2 degrees. Below it the result must be exactly 0, not just
    // small.
    const Case cases[] = {{0.0f, true}, {0.1f, true}, {0.16f, true}, {0.2f, false}, {45.0f, false}};
    const glm::quat base = FromEuler({0, 30, 0});
    for (const Case& c : cases) {
        const glm::quat turned = FromEuler({0, 30 + c.degrees, 0});
        const float angle = AngleBetween(base, turned);
        if (c.none)
            EXPECT_EQ(angle, 0.0f) << c.degrees;
        else
            EXPECT_NEAR(angle, c.degrees, 0.02f) << c.degrees;
    }
}

TEST(MathEuler, YawTurnsForwardTowardsRightAndPitchTiltsItDown) {
    const glm::vec3 yawed = FromEuler({0, 90, 0}) * Forward;
    EXPECT_NEAR(yawed.x, 1.0f, 1e-5f);
    const glm::vec3 pitched = FromEuler({30, 0, 0}) * Forward;
    EXPECT_LT(pitched.y, 0.0f);
    // Yaw comes back as 340 and not as -20.
    const glm::vec3 angles = ToEuler(FromEuler({20, 340, 0}));
    EXPECT_NEAR(angles.x, 20.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 340.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
}

TEST(MathMove, MoveAndRotateTowardsLandExactly) {
    EXPECT_EQ(MoveTowards(glm::vec3(0), glm::vec3(0, 0, 1), 0.4f), glm::vec3(0, 0, 0.4f));
    EXPECT_EQ(MoveTowards(glm::vec3(0), glm::vec3(0, 0, 1), 2.0f), glm::vec3(0, 0, 1));
    // A single step of 5 units per second at 60 frames per second, without rounding.
    EXPECT_EQ(MoveTowards(0.0f, 5.0f, 5.0f / 60.0f), 5.0f / 60.0f);
    const glm::quat target = FromEuler({0, 90, 0});
    const glm::quat step = RotateTowards(glm::quat(1, 0, 0, 0), target, 45.0f);
    EXPECT_NEAR(AngleBetween(step, target), 45.0f, 0.01f);
    // The turn is 90 degrees, so a limit of 100 gives the target itself and does not overshoot.
    EXPECT_EQ(RotateTowards(glm::quat(1, 0, 0, 0), target, 100.0f), target);
}

TEST(MathDirection, ZeroWhenThePointsCoincide) {
    // Points 0.000005 apart count as the same, which avoids dividing by a tiny length.
    EXPECT_EQ(Direction(glm::vec3(1), glm::vec3(1, 1, 1.000005f)), glm::vec3(0));
    EXPECT_EQ(Direction(glm::vec3(0), glm::vec3(0, 0, 3)), glm::vec3(0, 0, 1));
    const glm::quat look = LookRotation({1, 0, 0});
    EXPECT_NEAR((look * Forward).x, 1.0f, 1e-5f);
    EXPECT_NEAR((look * Up).y, 1.0f, 1e-5f);
}

} // namespace
