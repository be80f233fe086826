#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine {
class AudioClip;
class AudioSource;
class TypeRegistry;
} // namespace Engine

namespace Prairie {

// The level's music, a loop under the effects: the day tune, or the night tune under a dark sky, from
// the level's start; the showdown tune once the player sets off for the last stop. The player's music
// switch silences it (the source is music).
class LevelMusic : public Engine::Behaviour {
public:
    static void Register(Engine::TypeRegistry& types);

    // A looping music source that does not play on awake.
    Engine::Ref<Engine::AudioSource> _source;
    std::shared_ptr<Engine::AudioClip> day;
    std::shared_ptr<Engine::AudioClip> night;
    std::shared_ptr<Engine::AudioClip> showdown;

    // Changes to the showdown tune, once.
    void Showdown();
    bool InShowdown() const { return _showdown; }

    void EngineFrame() override;

private:
    void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip);

    bool _started = false;
    bool _showdown = false;
};

} // namespace Prairie
