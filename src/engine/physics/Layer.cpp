/*
 * Translates between layers and their names through one shared table, so both directions agree.
 */
#include "engine/physics/Layer.h"

#include <array>
#include <utility>

namespace Engine {

namespace {
constexpr std::array<std::pair<std::string_view, Layer>, 7> Names{{
    {"Default", Layer::Default},
    {"Player", Layer::Player},
    {"Bullet", Layer::Bullet},
    {"Enemy", Layer::Enemy},
    {"Prop", Layer::Prop},
    {"Ground", Layer::Ground},
    {"Sensor", Layer::Sensor},
}};
} // namespace

// Layers without a name, such as 7 to 15, give an empty string.
std::string_view LayerName(Layer layer) {
    for (const auto& [name, value] : Names)
        if (value == layer)
            return name;
    return "";
}

// The match is exact, including case; an unknown name gives no layer.
std::optional<Layer> LayerFromName(std::string_view name) {
    for (const auto& [known, value] : Names)
        if (known == name)
            return value;
    return std::nullopt;
}

} // namespace Engine
