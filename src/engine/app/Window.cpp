/*
 * Opens the SDL window with its GL context and turns platform events into queued input in game
 * pixels. PumpEvents hands events to Handle, which updates the state flags the frame loop reads
 * and forwards pointer and key events to Input. Points pass through ToGame, which relies on the
 * sizes and picture that UpdateSizes last stored. Mouse and touch share one logical pointer: while
 * _mouseDown or _fingerDown is set, a press from the other is ignored, and a release is forwarded
 * only for a press that was accepted.
 */
#include "engine/app/Window.h"

#include "engine/app/Letterbox.h"
#include "engine/input/Input.h"

#include "engine/platform/SdlLibrary.h"

#include <string>

namespace Engine {

namespace {

// Far off the picture, so the UI sees the pointer leave when the mouse leaves the window.
constexpr glm::vec2 Away{-100000.0f, -100000.0f};

// Maps an SDL key to the engine's key, with Key::Count meaning that the game has no use for it.
// The ranges rely on Key listing A to Z and Digit0 to Digit9 consecutively: SDLK_d lies 3 past
// SDLK_a and so becomes Key::A + 3.
Key KeyOf(const SDL_Keysym& keysym) {
    const SDL_Keycode code = keysym.sym;
    // The back key is recognised by its physical code as well, whatever key code the layout gives
    // it.
    if (keysym.scancode == SDL_SCANCODE_AC_BACK || code == SDLK_AC_BACK)
        return Key::Back;
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    switch (code) {
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    default:
        return Key::Count;
    }
}

// Whether a window corner at `point` would be on one of the displays now attached (a saved place may
// lie on a screen that has gone).
bool OnSomeDisplay(const Platform::SdlLibrary& sdl, glm::ivec2 point) {
    // Right and bottom edges are exclusive: on a display 1920 wide starting at 0, x = 1919 is
    // inside and 1920 is not.
    for (int display = 0; display < sdl.SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (sdl.SDL_GetDisplayUsableBounds(display, &bounds) == 0 && point.x >= bounds.x &&
            point.y >= bounds.y && point.x < bounds.x + bounds.w && point.y < bounds.y + bounds.h)
            return true;
    }
    return false;
}

} // namespace

void SetContextAttributes(bool gles) {
    std::string error;
    const Platform::SdlLibrary* sdl = Platform::OpenSdl(error);
    // There is nothing to set without the library; Window::Open reports that failure through its
    // own OpenSdl call.
    if (!sdl)
        return;
    // SDL keeps attributes between windows, so values left from an earlier context are cleared
    // first.
    sdl->SDL_GL_ResetAttributes();
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                             gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    sdl->SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl->SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Each early return must leave the video subsystem balanced. Before a native window exists that is
// done by hand; once _window is set, ~Window does it.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    const Platform::SdlLibrary* sdl = Platform::OpenSdl(error);
    if (!sdl)
        return nullptr;
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + sdl->SDL_GetError();
        return nullptr;
    }
    // With no display SDL quietly falls back to a driver that shows nothing; a window nobody can
    // see or close is only what was asked for when that driver was chosen by name.
    const std::string driver = sdl->SDL_GetCurrentVideoDriver() ? sdl->SDL_GetCurrentVideoDriver() : "";
    const char* chosen = sdl->SDL_getenv("SDL_VIDEODRIVER");
    // An empty variable counts as no choice, just like an unset one.
    if ((driver == "offscreen" || driver == "dummy") && !(chosen && *chosen)) {
        error = "no display to open a window on (set SDL_VIDEODRIVER=offscreen to draw without one)";
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Attributes must be set before the window is created, since SDL uses them to choose its pixel
    // format.
    SetContextAttributes(settings.gles);

    std::unique_ptr<Window> window(new Window());
    window->_sdl = sdl;
    // The centred place stays in force when no position was saved or its corner lies on no
    // attached display.
    glm::ivec2 place(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (settings.position && OnSomeDisplay(*sdl, *settings.position))
        place = *settings.position;
    // The high-density flag lets the drawable have more pixels than the window has units, which is
    // why both sizes are tracked.
    window->_window =
        sdl->SDL_CreateWindow(settings.title.c_str(), place.x, place.y, settings.size.x, settings.size.y,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->_window) {
        error = std::string("cannot open a window: ") + sdl->SDL_GetError();
        sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->_context = sdl->SDL_GL_CreateContext(window->_window);
    // Returning destroys the Window object, whose destructor closes the native window and quits
    // video; quitting here too would release it twice.
    if (!window->_context) {
        error = std::string(settings.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                sdl->SDL_GetError();
        return nullptr;
    }
    sdl->SDL_GL_MakeCurrent(window->_window, window->_context);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    window->_vsync = sdl->SDL_GL_SetSwapInterval(1) == 0;
    window->UpdateSizes();
    // The windowed size and place are recorded before fullscreen can be entered, so there is
    // something to restore and save.
    window->RememberPlacement();
    if (settings.fullscreen)
        window->SetFullscreen(true);
    // The opening size is available from the accessors and is not announced as a resize.
    window->_resized = false;
    return window;
}

// The context is deleted before its window. With no _window, Open has already quit the video
// subsystem, so nothing is released here.
Window::~Window() {
    if (_context)
        _sdl->SDL_GL_DeleteContext(_context);
    if (_window) {
        _sdl->SDL_DestroyWindow(_window);
        _sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// The placement is taken before the switch, because afterwards the window reports its fullscreen
// bounds. _fullscreen changes only if SDL accepts the switch, so a refusal leaves the state
// truthful.
void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen)
        return;
    if (fullscreen)
        RememberPlacement();
    if (_sdl->SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        _fullscreen = fullscreen;
    UpdateSizes();
}

void Window::RememberPlacement() {
    // Fullscreen bounds must not overwrite the windowed placement that will be restored.
    if (_fullscreen)
        return;
    _sdl->SDL_GetWindowSize(_window, &_restoredSize.x, &_restoredSize.y);
    _sdl->SDL_GetWindowPosition(_window, &_restoredPosition.x, &_restoredPosition.y);
}

// Both sizes are compared because moving to a screen of another density can change the drawable
// while the window size stays the same. With neither changed, _resized is left alone, so repeated
// size events cause no extra work.
void Window::UpdateSizes() {
    glm::ivec2 windowSize, drawable;
    _sdl->SDL_GetWindowSize(_window, &windowSize.x, &windowSize.y);
    _sdl->SDL_GL_GetDrawableSize(_window, &drawable.x, &drawable.y);
    if (windowSize == _windowSize && drawable == _drawable)
        return;
    _windowSize = windowSize;
    _drawable = drawable;
    _picture = Letterbox(drawable);
    _resized = true;
}

// Zero covers a failed query as well as a display that gives no rate; FramePacer treats it as 60
// Hz.
double Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (_sdl->SDL_GetWindowDisplayMode(_window, &mode) != 0)
        return 0.0;
    return mode.refresh_rate;
}

// Reading clears the flag, so several size changes between two calls are reported as one.
bool Window::TakeResized() {
    const bool resized = _resized;
    _resized = false;
    return resized;
}

void Window::PumpEvents(Input& input) {
    SDL_Event event;
    while (_sdl->SDL_PollEvent(&event))
        Handle(event, input);
}

void Window::WaitForEvent(int milliseconds) {
    // With a null event SDL leaves what arrived in the queue, so the next PumpEvents still handles
    // it.
    _sdl->SDL_WaitEventTimeout(nullptr, milliseconds);
}

// With a 450x800 window and a 900x1600 drawable, the window point (100, 700) is pixel (200, 1400)
// and game point (200, 200).
glm::vec2 Window::ToGame(glm::vec2 windowPoint) const {
    return WindowToGame(windowPoint, _windowSize, _drawable, _picture);
}

void Window::Press(glm::vec2 windowPoint, Input& input) {
    input.QueuePress(ToGame(windowPoint));
}

// The move is queued first so that the release happens where the pointer ended, even if no motion
// event reported that place.
void Window::Release(glm::vec2 windowPoint, Input& input) {
    input.QueueMove(ToGame(windowPoint));
    input.QueueRelease();
}

void Window::LetGoOfPointer(Input& input) {
    // The release may never reach a window that is away; a press must not stay held.
    if (_mouseDown || _fingerDown)
        input.QueueRelease();
    // With both flags cleared, a late button or finger release fails the checks in Handle and does
    // not queue a second one.
    _mouseDown = _fingerDown = false;
}

void Window::Handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        _quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        _background = true;
        // Both background events may arrive; the second call finds no press held and queues
        // nothing.
        LetGoOfPointer(input);
        break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        _background = false;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // Sizes are refreshed at once, so pointer events later in the same queue are mapped
            // with the new picture.
            UpdateSizes();
            RememberPlacement();
            break;
        case SDL_WINDOWEVENT_MOVED:
            RememberPlacement();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _minimised = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _focused = false;
            LetGoOfPointer(input);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // During a drag the pointer keeps its place, so leaving the window does not throw the
            // dragged thing far off.
            if (!_mouseDown)
                input.QueueMove(Away);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            _quit = true;
            break;
        default:
            break;
        }
        break;
    // Touches also arrive as synthetic mouse events; those are skipped so a touch counts once.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || _fingerDown)
            break;
        // A press on a bar beside the picture is not on the game.
        if (!OnPicture(ToGame({float(event.button.x), float(event.button.y)}), _picture))
            break;
        _mouseDown = true;
        Press({float(event.button.x), float(event.button.y)}, input);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release whose press was refused, for instance on a bar, or was already let go, is
        // dropped here.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown)
            break;
        _mouseDown = false;
        Release({float(event.button.x), float(event.button.y)}, input);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || _fingerDown)
            break;
        // Motion is not limited to the picture: over a bar the coordinates are negative or beyond
        // its size.
        input.QueueMove(ToGame({float(event.motion.x), float(event.motion.y)}));
        break;
    case SDL_FINGERDOWN: {
        // SDL gives touches as fractions of the window, so (0.5, 0.25) in a 400x800 window is the
        // point (200, 200).
        const glm::vec2 point = glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(_windowSize);
        if (_fingerDown || _mouseDown || !OnPicture(ToGame(point), _picture))
            break;
        _fingerDown = true;
        // Fingers are told apart by this id; others are ignored until this one lifts.
        _finger = event.tfinger.fingerId;
        Press(point, input);
        break;
    }
    case SDL_FINGERMOTION: {
        if (!_fingerDown || event.tfinger.fingerId != _finger)
            break;
        const glm::vec2 touch{event.tfinger.x, event.tfinger.y};
        const glm::vec2 point = touch * glm::vec2(_windowSize);
        // A finger slid off the window is lifted as far as the game is concerned.
        if (glm::any(glm::lessThan(touch, glm::vec2(0.0f))) ||
            glm::any(glm::greaterThan(touch, glm::vec2(1.0f)))) {
            // The flag is cleared before the finger really lifts, so its later motion and
            // finger-up events are ignored. Sliding back in does not press again; that takes a new
            // touch.
            _fingerDown = false;
            Release(point, input);
            break;
        }
        input.QueueMove(ToGame(point));
        break;
    }
    case SDL_FINGERUP:
        if (!_fingerDown || event.tfinger.fingerId != _finger)
            break;
        _fingerDown = false;
        Release(glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(_windowSize), input);
        break;
    // Escape and the back key reach the game as keys; Input reads them as a request to pause.
    case SDL_KEYDOWN:
        // Without the repeat check, holding F11 would flip the window back and forth. KeyOf has no
        // entry for F11, so the game does not receive it.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
            SetFullscreen(!_fullscreen);
        // Key repeats are queued as further key-downs, unlike the F11 toggle.
        if (const Key key = KeyOf(event.key.keysym); key != Key::Count)
            input.QueueKeyDown(key);
        break;
    case SDL_KEYUP:
        if (const Key key = KeyOf(event.key.keysym); key != Key::Count)
            input.QueueKeyUp(key);
        break;
    default:
        break;
    }
}

void Window::Present() {
    _sdl->SDL_GL_SwapWindow(_window);
}

} // namespace Engine
