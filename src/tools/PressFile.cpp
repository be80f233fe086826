/*
 * Reads recorded presses from text, a JSON object a line, into a map ordered by frame. Each line
 * passes through a check of its shape, then of its frame, then of its point, and the first failure
 * ends the reading with an error, so no partial list is returned.
 */
#include "tools/PressFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Prairie {

namespace {

// A run counts its frames in an int, from 1.
constexpr int64_t LastFrame = std::numeric_limits<int>::max();

// Checked as a double before narrowing: 1e300 is finite as a double but far beyond the largest
// float.
bool FitsAFloat(const nlohmann::json& value) {
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::abs(value.get<double>()) <= double{std::numeric_limits<float>::max()};
}

} // namespace

Engine::Result<Presses> ParsePresses(const std::string& text, const std::string& name) {
    Presses presses;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Empty lines are counted too, so the number in an error matches the line in the file.
        ++number;
        if (line.empty())
            continue;
        const std::string where = "line " + std::to_string(number);
        // With exceptions turned off, broken JSON yields a discarded value, which is not an object
        // and so fails the check below.
        const nlohmann::json press = nlohmann::json::parse(line, nullptr, false);
        if (!press.is_object() || !press.contains("frame") || !press["frame"].is_number_integer() ||
            !press.contains("x") || !press["x"].is_number() || !press.contains("y") ||
            !press["y"].is_number())
            return Engine::Error{name, where, "expected {\"frame\": N, \"x\": X, \"y\": Y}"};
        const nlohmann::json& frame = press["frame"];
        // Compared in the signedness the library stored, so a huge unsigned value cannot wrap into
        // range. 2147483647 passes and 2147483648 does not.
        const bool frameFits =
            frame.is_number_unsigned()
                ? frame.get<uint64_t>() >= 1 && frame.get<uint64_t>() <= uint64_t{LastFrame}
                : frame.get<int64_t>() >= 1 && frame.get<int64_t>() <= LastFrame;
        if (!frameFits)
            return Engine::Error{name, where,
                                 "the frame must be a whole number from 1 to " + std::to_string(LastFrame) +
                                     ", found " + frame.dump()};
        if (!FitsAFloat(press["x"]) || !FitsAFloat(press["y"]))
            return Engine::Error{name, where, "the point is too far off the screen to be a press"};
        presses.emplace(frame.get<int64_t>(), glm::vec2(press["x"].get<float>(), press["y"].get<float>()));
    }
    return presses;
}

} // namespace Prairie
