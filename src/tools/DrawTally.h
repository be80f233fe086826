#pragma once

#include "engine/render/RenderStats.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace Prairie {

// What a profiled run's frames asked of the GPU: per frame on average, and the most of any frame.
class DrawTally {
public:
    void Add(const Engine::RenderStats& frame);
    bool Empty() const { return _frames == 0; }
    nlohmann::json Json() const;

private:
    static constexpr size_t Counts = 5;
    int64_t _frames = 0;
    std::array<int64_t, Counts> _sum{};
    std::array<int64_t, Counts> _most{};
};

} // namespace Prairie
