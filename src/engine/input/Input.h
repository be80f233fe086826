#pragma once

#include "engine/core/EngineModule.h"

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// The keys the game and its development aids look at.
enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    // A phone's back key.
    Back,
    Count
};

// This frame's pointer and keys. The primary pointer is the left mouse button or the first touch;
// positions are game pixels with (0, 0) at the bottom-left of the screen. Everything that happens
// between two frames is queued (by the window layer, by tests, by the headless bot) and becomes this
// frame's state at the next ReadInput, so one press reads as "went down" in exactly one frame.
class Input : public EngineModule {
public:
    static constexpr glm::vec2 DefaultScreenSize{540.0f, 960.0f};

    bool PointerWentDown() const { return _wentDown; }
    bool PointerHeld() const { return _held; }
    bool PointerWentUp() const { return _wentUp; }
    glm::vec2 PointerPosition() const { return _position; }
    // Where the pointer was when it last went down (a press and release may share one frame).
    glm::vec2 PressPosition() const { return _pressPosition; }
    // False until the first press or move: before that the pointer is nowhere on the screen.
    bool HasPointer() const { return _hasPointer; }

    bool KeyWentDown(Key key) const;
    bool KeyHeld(Key key) const;

    // Escape or the back key went down this frame: the player asks for the pause screen. Whatever
    // shows it takes the request; one nobody takes by the end of the frame ends a windowed run, as back
    // leaves an app that has nothing to go back to.
    bool PauseRequested() const { return _pauseRequested; }
    // True once per request: the caller answers it.
    bool TakePauseRequest();
    bool PauseRequestTaken() const { return _pauseTaken; }

    // The game's screen in pixels: the window's picture, or 540x960 headless.
    glm::vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(glm::vec2 size);

    // Scripted and platform input, applied in order at the next ReadInput.
    void QueuePress(glm::vec2 position);
    void QueueMove(glm::vec2 position);
    void QueueRelease();
    // A tap of a key: it went down in the next frame and is not held after it.
    void QueueKey(Key key);
    // A key going down and staying held until it comes up (the window's key events).
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);

    void ReadInput() override;

private:
    enum class Kind { Press, Move, Release, KeyDown, KeyUp };
    struct Queued {
        Kind kind;
        glm::vec2 position{0.0f};
        Key key = Key::Count;
    };
    static constexpr size_t KeyCount = static_cast<size_t>(Key::Count);

    std::vector<Queued> _queue;
    glm::vec2 _screenSize = DefaultScreenSize;
    glm::vec2 _position{0.0f};
    glm::vec2 _pressPosition{0.0f};
    bool _hasPointer = false;
    bool _wentDown = false;
    bool _held = false;
    bool _wentUp = false;
    bool _pauseRequested = false;
    bool _pauseTaken = false;
    std::array<bool, KeyCount> _keyWentDown{};
    std::array<bool, KeyCount> _keyHeld{};
};

} // namespace Engine
