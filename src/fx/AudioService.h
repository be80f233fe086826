#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>
#include <memory>

namespace Engine {
class AudioClip;
}

namespace Prairie {

// Plays one-shot sounds, each on a source of its own that goes when its clip has finished.
class AudioService : public Engine::Behaviour {
public:
    void PlaySound(std::shared_ptr<Engine::AudioClip> clip);
    // A one-shot heard from `position` in the world, so a far sound sounds far; it is heard at full
    // strength within `nearDistance`.
    void PlaySoundAt(std::shared_ptr<Engine::AudioClip> clip, const glm::vec3& position,
                     float nearDistance = 4.0f);

private:
    Engine::Routine Play(std::shared_ptr<Engine::AudioClip> clip);
};

} // namespace Prairie
