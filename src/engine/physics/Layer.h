#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// Collision layers. Which layers touch is set in the physics world's matrix; by default everything
// touches everything except that bullets pass through the player and through each other, and the
// Sensor layer touches nothing (its colliders are found only by overlap queries and rays).
enum class Layer : int {
    Default = 0,
    Player = 1,
    Bullet = 2,
    Enemy = 3,
    Prop = 4,
    Ground = 5,
    Sensor = 6,
};

// Layers are numbered 0 to LayerCount - 1; the named ones come first.
constexpr int LayerCount = 16;

std::string_view LayerName(Layer layer);
std::optional<Layer> LayerFromName(std::string_view name);

} // namespace Engine
