/*
 * Sums five render counters frame by frame and keeps the highest value of each, then gives
 * averages and peaks as JSON.
 */
#include "tools/DrawTally.h"

#include <algorithm>
#include <cmath>

namespace Prairie {

namespace {
constexpr const char* Names[] = {"draw calls", "instances", "triangles", "uniform uploads", "buffer uploads"};
} // namespace

void DrawTally::Add(const Engine::RenderStats& frame) {
    // The order has to match Names, since Json pairs a sum with its label by index alone.
    const std::array<int64_t, Counts> counts = {frame.drawCalls, frame.instances, frame.triangles,
                                                frame.uniformUploads, frame.bufferUploads};
    ++_frames;
    for (size_t i = 0; i < Counts; ++i) {
        _sum[i] += counts[i];
        _most[i] = std::max(_most[i], counts[i]);
    }
}

nlohmann::json DrawTally::Json() const {
    nlohmann::json perFrame;
    nlohmann::json most;
    for (size_t i = 0; i < Counts; ++i) {
        // Rounded to one decimal: 7 calls over 3 frames give 2.3. At least one frame must have
        // been added.
        perFrame[Names[i]] =
            std::round(static_cast<double>(_sum[i]) / static_cast<double>(_frames) * 10.0) / 10.0;
        most[Names[i]] = _most[i];
    }
    return {{"frames", _frames}, {"per frame", perFrame}, {"most in a frame", most}};
}

} // namespace Prairie
