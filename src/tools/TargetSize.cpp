/*
 * Measures how large an enemy appears by reducing its colliders to points and balls in world space
 * and projecting them onto a view aimed at it. PresentedBody sorts the shapes into body and head,
 * aims at the body's middle and measures both in that one view. The two angle functions work apart
 * from this, from the eye alone. Nothing is kept between calls.
 */
#include "tools/TargetSize.h"

#include "enemies/EnemyView.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

namespace Prairie {

namespace {

// A piece of a collider in world space: a point, or a ball around it.
struct Ball {
    glm::vec3 centre;
    float radius;
};

// Round shapes take the largest axis scale for their radius, so under uneven scaling they measure
// large rather than small. A kind without a case here adds nothing.
void AddShape(const Engine::Collider& collider, std::vector<Ball>& balls) {
    const Engine::ShapeSpec shape = collider.Shape();
    const Engine::SceneNode& node = collider.Node();
    const glm::vec3 scale = glm::abs(node.LossyScale());
    const float widest = std::max({scale.x, scale.y, scale.z});
    switch (shape.kind) {
    case Engine::ShapeSpec::Kind::Box:
        // The bits of `corner` pick the signs: 5 is binary 101 and gives +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                 corner & 4 ? 1.0f : -1.0f};
            balls.push_back({node.TransformPoint(shape.center + sign * shape.size * 0.5f), 0.0f});
        }
        break;
    case Engine::ShapeSpec::Kind::Sphere:
        balls.push_back({node.TransformPoint(shape.center), shape.radius * widest});
        break;
    case Engine::ShapeSpec::Kind::Capsule: {
        glm::vec3 axis{0.0f};
        // Distance from the middle to an end ball's centre: height 2 and radius 0.5 give 0.5. A
        // capsule shorter than its two caps gives 0, and both balls coincide.
        axis[std::clamp(shape.direction, 0, 2)] = std::max(0.0f, shape.height * 0.5f - shape.radius);
        balls.push_back({node.TransformPoint(shape.center + axis), shape.radius * widest});
        balls.push_back({node.TransformPoint(shape.center - axis), shape.radius * widest});
        break;
    }
    }
}

// The screen box's width and height, in pixels, of the balls seen from the eye looking at `towards`.
glm::vec2 ScreenExtent(const std::vector<Ball>& balls, const PlayerEye& eye, const glm::vec3& towards) {
    if (balls.empty())
        return glm::vec2(0.0f);
    const glm::vec3 forward = glm::normalize(towards - eye.position);
    // Needs a view that is not vertical, or the cross product has no length to normalize.
    const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::vec3 up = glm::cross(right, forward);
    // Pixels per unit of offset at depth 1: a height of 1920 and 60 degrees give 960 / 0.577,
    // about 1663.
    const float focal = eye.screen.y * 0.5f / std::tan(glm::radians(eye.fieldOfView) * 0.5f);
    glm::vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    for (const Ball& ball : balls) {
        const glm::vec3 along = ball.centre - eye.position;
        const float depth = glm::dot(along, forward);
        // A centre beside or behind the eye has no usable projection: dividing by its depth would
        // blow it up or mirror it.
        if (depth <= 0.05f)
            continue;
        const glm::vec2 at = glm::vec2(glm::dot(along, right), glm::dot(along, up)) * (focal / depth);
        const float radius = ball.radius * focal / depth;
        low = glm::min(low, at - radius);
        high = glm::max(high, at + radius);
    }
    // When each ball was skipped the limits are still crossed, and their difference would be
    // meaningless.
    return high.x < low.x ? glm::vec2(0.0f) : high - low;
}

glm::vec3 Middle(const std::vector<Ball>& balls) {
    glm::vec3 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    for (const Ball& ball : balls) {
        low = glm::min(low, ball.centre - ball.radius);
        high = glm::max(high, ball.centre + ball.radius);
    }
    return (low + high) * 0.5f;
}

} // namespace

// An enemy without body colliders gives zeros, even if it has a head; Middle relies on that early
// return, since it needs at least one ball.
PresentedSize PresentedBody(const EnemyView& enemy, const PlayerEye& eye) {
    std::vector<Ball> body, head;
    for (const Engine::Collider* collider : enemy.Object().GetBehavioursInChildren<Engine::Collider>(true))
        if (collider->layer == Engine::Layer::Enemy)
            AddShape(*collider, collider->Object().Name().find("Head") != std::string::npos ? head : body);
    if (body.empty())
        return {};
    const glm::vec3 towards = Middle(body);
    const glm::vec2 bodySize = ScreenExtent(body, eye, towards);
    return {bodySize.x, bodySize.y, ScreenExtent(head, eye, towards).y};
}

// The aspect scales the tangent, not the angle: 60 degrees on 1080x1920 gives atan(0.577 *
// 0.5625), about 18 degrees.
float HalfWidthDegrees(const PlayerEye& eye) {
    const float aspect = eye.screen.x / eye.screen.y;
    return glm::degrees(std::atan(std::tan(glm::radians(eye.fieldOfView) * 0.5f) * aspect));
}

float SideAngle(const PlayerEye& eye, const glm::vec3& forward, const glm::vec3& point) {
    const glm::vec2 ahead = glm::vec2(forward.x, forward.z);
    const glm::vec2 to = glm::vec2(point.x - eye.position.x, point.z - eye.position.z);
    if (glm::length(ahead) < 1e-5f || glm::length(to) < 1e-5f)
        return 0.0f;
    // The side axis turns with the facing as the scene's x axis does with the z axis.
    const glm::vec2 along = glm::normalize(ahead);
    // Facing +z, `along` is (0, 1) and `right` is (1, 0), so a point towards +x comes out
    // positive.
    const glm::vec2 right(along.y, -along.x);
    return glm::degrees(std::atan2(glm::dot(to, right), glm::dot(to, along)));
}

} // namespace Prairie
