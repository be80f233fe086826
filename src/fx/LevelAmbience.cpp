#include "fx/LevelAmbience.h"

#include "core/LevelData.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace Prairie {

// Waits for the first frame call: by then the level chosen at scene start has been placed.
void LevelAmbience::EngineFrame() {
    if (_started)
        return;
    _started = true;
    Engine::AudioSource* source = _source.Get();
    if (!source)
        return;
    if (const LevelData* level = GetScene().FindBehaviour<LevelData>(); level && level->ambience)
        source->clip = level->ambience;
    source->Play();
}

} // namespace Prairie
