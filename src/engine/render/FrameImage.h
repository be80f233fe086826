#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// One drawn frame read back: RGBA bytes, rows from the top (as image files store them).
struct FrameImage {
    glm::ivec2 size{0};
    std::vector<uint8_t> rgba;

    // The colour at a screen point in pixels, (0, 0) bottom-left like every screen point of the engine.
    glm::u8vec4 Pixel(glm::ivec2 point) const {
        const size_t row = static_cast<size_t>(size.y - 1 - point.y);
        const size_t at = (row * static_cast<size_t>(size.x) + static_cast<size_t>(point.x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
};

} // namespace Engine
