#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

// A half-line in world space; direction is a unit vector.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// The eye the world is drawn from: looks along its node's forward (+z) with its node's up. Screen
// points are pixels with (0, 0) at the bottom-left of the screen the Input service reports. Works
// without a window: aiming and input need only the maths.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.05f;
    float farPlane = 150.0f;
    // A shake of the picture alone (yaw, pitch and roll in degrees): the world is drawn turned by it,
    // while rays and screen points, and so every shot aimed through the camera, ignore it.
    glm::vec3 shake{0.0f};

    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(glm::vec2 pixels) const;
    // A screen point as 0..1 across the screen, (0, 0) bottom-left.
    glm::vec2 ScreenToViewport(glm::vec2 pixels) const;
    // A world point as (pixel x, pixel y, distance in front of the camera along its forward).
    glm::vec3 WorldToScreen(const glm::vec3& point) const;

    // World to the drawing API's eye space (right-handed, looking down -z), so +x shows on the right.
    glm::mat4 ViewMatrix() const;
    // The view the picture is drawn with: ViewMatrix turned by the shake.
    glm::mat4 DrawViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The screen the camera maps onto, in pixels (540x960 when there is no Input service).
    glm::vec2 ScreenSize() const;
};

} // namespace Engine
