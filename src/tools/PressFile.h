#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <string>

namespace Prairie {

// The presses of a recorded run, by the frame they happen in: screen points in pixels from the
// bottom-left.
using Presses = std::multimap<int64_t, glm::vec2>;

// Reads the text of a press file, one {"frame": N, "x": X, "y": Y} a line (empty lines are skipped).
// A line that is not such an object, or whose frame or point does not fit, is an error naming the
// line; `name` is how the error names the file.
Engine::Result<Presses> ParsePresses(const std::string& text, const std::string& name);

} // namespace Prairie
