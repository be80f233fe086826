/*
 * Turns a window size written as text into two checked side lengths, giving nullopt unless both
 * are whole numbers from 1 to 16384.
 */
#include "engine/app/WindowSettings.h"

#include <charconv>

namespace Engine {

namespace {
constexpr int MaxWindowSide = 16384;

std::optional<int> ParseSide(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "720x1280x2" fails: its second side is "1280x2",
    // where parsing stops at the x.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value <= 0 || value > MaxWindowSide)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<glm::ivec2> ParseWindowSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> width = ParseSide(text.substr(0, x));
    const std::optional<int> height = ParseSide(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return glm::ivec2(*width, *height);
}

} // namespace Engine
