/*
 * Converts between screen pixels, viewport fractions and world space, and builds the camera's view
 * and projection matrices. Position and rotation are read from the node on every call and nothing
 * is cached, so results follow the node at once. ScreenPointToRay and WorldToScreen use the same
 * screen size and vertical field of view, so a point along a ray projects back to the pixel it
 * came from.
 */
#include "engine/render/Camera.h"

#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneNode.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {
// The camera's local frame is x right, y up, z forward; the drawing API's eye space looks down -z.
constexpr glm::mat4 FlipForward{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
} // namespace

glm::vec2 Camera::ScreenSize() const {
    const Input* input = GetServices().input;
    return input ? input->ScreenSize() : Input::DefaultScreenSize;
}

glm::vec2 Camera::ScreenToViewport(glm::vec2 pixels) const {
    return pixels / ScreenSize();
}

Ray Camera::ScreenPointToRay(glm::vec2 pixels) const {
    const glm::vec2 screen = ScreenSize();
    const glm::vec2 ndc = ScreenToViewport(pixels) * 2.0f - 1.0f;
    const float tanHalf = glm::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local{ndc.x * tanHalf * (screen.x / screen.y), ndc.y * tanHalf, 1.0f};
    const glm::quat rotation = Node().Rotation();
    const glm::vec3 along = rotation * local;
    // The local direction has z = 1, so scaling it by nearPlane before normalising starts the ray
    // on the flat near plane, even off centre.
    return {Node().Position() + along * nearPlane, glm::normalize(along)};
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& point) const {
    const glm::vec2 screen = ScreenSize();
    const glm::vec4 clip = ProjectionMatrix(screen.x / screen.y) * ViewMatrix() * glm::vec4(point, 1.0f);
    // w equals the distance ahead; behind the camera it is negative and mirrors x and y, so check
    // the sign of the returned depth.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const float depth = glm::dot(point - Node().Position(), Node().Rotation() * glm::vec3(0, 0, 1));
    return {(ndc * 0.5f + 0.5f) * screen, depth};
}

glm::mat4 Camera::ViewMatrix() const {
    // Position and rotation only: a scaled parent must not squash the picture.
    const glm::mat4 eyeToWorld =
        glm::translate(glm::mat4(1.0f), Node().Position()) * glm::mat4_cast(Node().Rotation());
    return FlipForward * glm::inverse(eyeToWorld);
}

glm::mat4 Camera::DrawViewMatrix() const {
    if (shake == glm::vec3(0.0f))
        return ViewMatrix();
    const glm::vec3 radians = glm::radians(shake);
    // The rightmost turn applies first: y, then x, then z, all about the eye because they follow
    // the view matrix.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), radians.z, glm::vec3(0, 0, 1)) *
                           glm::rotate(glm::mat4(1.0f), radians.x, glm::vec3(1, 0, 0)) *
                           glm::rotate(glm::mat4(1.0f), radians.y, glm::vec3(0, 1, 0));
    return turn * ViewMatrix();
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

} // namespace Engine
