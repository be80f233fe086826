#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// How the game's window opens.
struct WindowSettings {
    // In window coordinates; a high-density screen gives the drawable more pixels.
    glm::ivec2 size{540, 960};
    // Where its top-left corner goes on the desktop; centred when none (or off every display).
    std::optional<glm::ivec2> position;
    bool fullscreen = false;
    std::string title = "Prairie";
    // An OpenGL ES 3.0 context, as a phone gives, instead of desktop OpenGL 3.3 core.
    bool gles = false;
};

// "WxH" (for example "720x1280") as a window size; nullopt when malformed or not positive.
std::optional<glm::ivec2> ParseWindowSize(std::string_view text);

// Whether a display is there to open a window on: an X or Wayland display, or a video driver chosen
// explicitly (SDL_VIDEODRIVER=offscreen renders with no display at all); in a browser, the page's canvas.
bool DisplayAvailable();

} // namespace Engine
