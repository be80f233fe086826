#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Engine {
class AudioSource;
}

namespace Prairie {

// Starts the level's looping ambience once the level stands in the scene: the clip the level names
// (LevelData.ambience), or the source's own when it names none.
class LevelAmbience : public Engine::Behaviour {
public:
    // A looping source that does not play on awake.
    Engine::Ref<Engine::AudioSource> _source;

    void EngineFrame() override;

private:
    bool _started = false;
};

} // namespace Prairie
