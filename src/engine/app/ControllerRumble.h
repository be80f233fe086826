#pragma once

#include "engine/core/EngineModule.h"
#include "engine/core/Haptics.h"

namespace Engine {

class ModuleHost;

// The desktop's vibration: the rumble of the first game controller plugged in, through SDL. With no
// controller (or an SDL without rumble) a rumble is felt by nobody and costs nothing.
class ControllerRumble final : public EngineModule, public Haptics {
public:
    // Adds the module and publishes it as the haptics service.
    static ControllerRumble& Install(ModuleHost& host);

    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void Rumble(float strength, float seconds) override;

private:
    // The controller to rumble: the one open while it stays plugged in, else the first one found.
    void* FindController();

    bool _available = false;
    void* _controller = nullptr;
};

} // namespace Engine
