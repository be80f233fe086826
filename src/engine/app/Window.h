#pragma once

#include "engine/app/WindowSettings.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Engine::Platform {
struct SdlLibrary;
}

namespace Engine {

class Input;

// The context the next SDL window gets: OpenGL ES 3.0 or desktop OpenGL 3.3 core, double-buffered,
// with a 24-bit depth buffer. The window opens with these; tests making bare contexts use them too.
void SetContextAttributes(bool gles);

// The game's window and its GL context, desktop 3.3 core or ES 3.0 (current on the calling thread
// while the window lives). It turns the platform's events into queued Input in game pixels and tracks what
// the frame loop must know: the picture's place, a close request, whether the game should be paused. The
// window must outlive everything that draws through its context (the runtime's renderer).
class Window {
public:
    // Opens the window and makes its context current; nullptr with `error` set when it cannot.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 WindowSize() const { return _windowSize; }
    glm::ivec2 DrawableSize() const { return _drawable; }
    // The 9:16 game picture inside the drawable; its size is the game's screen in pixels.
    const ViewportRect& Picture() const { return _picture; }

    // Handles every pending platform event; input goes to `input`, mapped onto the picture.
    void PumpEvents(Input& input);
    // Waits up to `milliseconds` for an event (while paused, instead of spinning).
    void WaitForEvent(int milliseconds);
    // True once after the drawable changed size (and the picture with it).
    bool TakeResized();
    // The window was closed or the system ends the app.
    bool QuitRequested() const { return _quit; }
    // In the background, minimised, hidden or without focus: game time should stand still.
    bool Suspended() const { return _background || _minimised || !_focused; }
    // Sent to the background by the system: nothing may be drawn until it comes back.
    bool InBackground() const { return _background; }
    // Whether the context accepted waiting for the display between frames (it may still not wait).
    bool VSync() const { return _vsync; }
    // The display's refresh rate in Hz; 0 when it does not say.
    double RefreshRate() const;

    // Shows the frame just drawn.
    void Present();

    // Fullscreen on the window's display, or back to the window it was (F11 toggles it).
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return _fullscreen; }
    // The window's size and place on the desktop when not fullscreen, to be opened there next time.
    glm::ivec2 RestoredSize() const { return _restoredSize; }
    glm::ivec2 RestoredPosition() const { return _restoredPosition; }

private:
    Window() = default;
    void Handle(const SDL_Event& event, Input& input);
    void UpdateSizes();
    void RememberPlacement();
    glm::vec2 ToGame(glm::vec2 windowPoint) const;
    void Press(glm::vec2 windowPoint, Input& input);
    void Release(glm::vec2 windowPoint, Input& input);
    void LetGoOfPointer(Input& input);

    const Platform::SdlLibrary* _sdl = nullptr;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    glm::ivec2 _windowSize{0};
    glm::ivec2 _drawable{0};
    ViewportRect _picture;
    bool _resized = false;
    bool _quit = false;
    bool _minimised = false;
    bool _background = false;
    bool _focused = true;
    bool _vsync = false;
    bool _fullscreen = false;
    glm::ivec2 _restoredSize{0};
    glm::ivec2 _restoredPosition{0};
    // The primary pointer: the left mouse button or the first finger down, whichever came first.
    bool _mouseDown = false;
    bool _fingerDown = false;
    int64_t _finger = 0;
};

} // namespace Engine
