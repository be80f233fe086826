#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Prairie {

// What a bullet striking this object, or anything under it, sounds like: one of `impacts` at random.
// Props carry wood, people flesh; what carries none sounds as the bullet's own default (sand).
class SurfaceSound : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> impacts;
    // Heard at full strength within this distance: a prop struck across the street is still heard.
    float nearDistance = 15.0f;
};

} // namespace Prairie
