#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Prairie {

class EnemyView;

// Where the player looks from at a stop, and the screen the picture fills.
struct PlayerEye {
    glm::vec3 position{0.0f};
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    glm::vec2 screen{1080.0f, 1920.0f};
};

// How big an enemy shows to a player who turns to face it: the on-screen box, in pixels, around its
// body's colliders (every bone but the head), and the head's height.
struct PresentedSize {
    float width = 0.0f;
    float height = 0.0f;
    float head = 0.0f;
};

// The smallest body a thumb hits reliably: about a fingertip across, on a 1080x1920 screen.
inline constexpr glm::vec2 ThumbTarget{48.0f, 96.0f};

// Measures the enemy as it stands now, from `eye`.
PresentedSize PresentedBody(const EnemyView& enemy, const PlayerEye& eye);

// How far inside the picture's side edges an enemy must stand at its stop, in degrees: a hit throws
// it down and it may get up a metre or more to the side, and one that gets up outside the picture can
// never be shot, as the player does not turn at a stop.
inline constexpr float EdgeMargin = 7.0f;

// Half the picture's width, in degrees, for the eye's vertical field of view and screen.
float HalfWidthDegrees(const PlayerEye& eye);

// Degrees to the side of the eye's facing (`forward`, flattened) at which `point` stands, positive
// to the right.
float SideAngle(const PlayerEye& eye, const glm::vec3& forward, const glm::vec3& point);

} // namespace Prairie
