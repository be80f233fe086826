#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Engine {
class AudioClip;
}

namespace Prairie {

// Plays one-shot sounds, each on a source of its own that goes when its clip has finished.
class AudioService : public Engine::Behaviour {
public:
    void PlaySound(std::shared_ptr<Engine::AudioClip> clip);

private:
    Engine::Routine Play(std::shared_ptr<Engine::AudioClip> clip);
};

} // namespace Prairie
