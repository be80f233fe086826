#pragma once

namespace Engine {

// Implemented by behaviours that react to the pointer on a UI control. The UI event system calls
// these on every handler of the control's object: enter and exit when the pointer starts and stops
// being over it, click when a press and its release both land on it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerClick() {}

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

} // namespace Engine
