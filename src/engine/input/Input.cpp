/*
 * Collects pointer and key events in a queue and turns them into one frame's state when ReadInput
 * runs. The queue is replayed in order, so a press and release between two frames still set both
 * edge flags even though the pointer ends up not held. Edge flags last until the next ReadInput,
 * while held state and positions carry over.
 */
#include "engine/input/Input.h"

namespace Engine {

namespace {
size_t IndexOf(Key key) {
    return static_cast<size_t>(key);
}
} // namespace

// Key::Count is a valid enum value but lies one past the arrays, so it reads as not down.
bool Input::KeyWentDown(Key key) const {
    return key < Key::Count && _keyWentDown[IndexOf(key)];
}

bool Input::KeyHeld(Key key) const {
    return key < Key::Count && _keyHeld[IndexOf(key)];
}

bool Input::TakePauseRequest() {
    if (!_pauseRequested || _pauseTaken)
        return false;
    _pauseTaken = true;
    return true;
}

void Input::SetScreenSize(glm::vec2 size) {
    // At least one pixel each way, so a size of zero is never stored.
    _screenSize = glm::max(size, glm::vec2(1.0f));
}

void Input::QueuePress(glm::vec2 position) {
    _queue.push_back({Kind::Press, position});
}

void Input::QueueMove(glm::vec2 position) {
    _queue.push_back({Kind::Move, position});
}

void Input::QueueRelease() {
    _queue.push_back({Kind::Release});
}

// Both events land in the same ReadInput: the key reads as went down, then as not held.
void Input::QueueKey(Key key) {
    QueueKeyDown(key);
    QueueKeyUp(key);
}

void Input::QueueKeyDown(Key key) {
    if (key < Key::Count)
        _queue.push_back({Kind::KeyDown, {}, key});
}

void Input::QueueKeyUp(Key key) {
    if (key < Key::Count)
        _queue.push_back({Kind::KeyUp, {}, key});
}

void Input::ReadInput() {
    _wentDown = false;
    _wentUp = false;
    _keyWentDown.fill(false);

    for (const Queued& event : _queue) {
        switch (event.kind) {
        case Kind::Press:
            _position = event.position;
            _hasPointer = true;
            // A second press without a release in between is the same press still held.
            if (!_held) {
                _wentDown = true;
                _pressPosition = event.position;
            }
            _held = true;
            break;
        case Kind::Move:
            _position = event.position;
            _hasPointer = true;
            break;
        case Kind::Release:
            // A release with no press before it leaves no went-up edge.
            if (_held)
                _wentUp = true;
            _held = false;
            break;
        case Kind::KeyDown:
            // A repeated key-down while the key is held is not a new edge.
            if (!_keyHeld[IndexOf(event.key)])
                _keyWentDown[IndexOf(event.key)] = true;
            _keyHeld[IndexOf(event.key)] = true;
            break;
        case Kind::KeyUp:
            _keyHeld[IndexOf(event.key)] = false;
            break;
        }
    }
    _queue.clear();
    // Worked out after the replay, since it reads this frame's key edges; a request nobody took is
    // not carried over.
    _pauseRequested = KeyWentDown(Key::Escape) || KeyWentDown(Key::Back);
    _pauseTaken = false;
}

} // namespace Engine
