#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {

// Where sounds are heard from: its object's world placement (usually the camera's) becomes the
// listener's every frame.
class AudioListener : public Behaviour {
public:
    void EngineBegin() override;
    void EngineFrame() override;

private:
    void Follow();
};

} // namespace Engine
