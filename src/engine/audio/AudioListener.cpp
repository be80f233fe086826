/*
 * Gives the audio service its node's position, forward and up at the start and every frame;
 * without the service nothing happens.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneNode.h"

namespace Engine {

void AudioListener::EngineBegin() {
    Follow();
}

void AudioListener::EngineFrame() {
    Follow();
}

void AudioListener::Follow() {
    if (AudioSystem* audio = GetServices().audio)
        audio->SetListener(Node().Position(), Node().Forward(), Node().Up());
}

} // namespace Engine
