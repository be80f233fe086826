#pragma once

namespace Engine {

// The device's vibration: a game controller's rumble on a desktop, the phone's or the browser's
// vibration elsewhere. Each platform gives its own; a run without one has no Haptics service.
class Haptics {
public:
    virtual ~Haptics() = default;
    // Vibrates at `strength` (0 to 1) for `seconds`, replacing a vibration still going.
    virtual void Rumble(float strength, float seconds) = 0;
};

} // namespace Engine
