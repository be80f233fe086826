/*
 * Plays a clip either through a routine that adds a source to this object and removes it after
 * playback, or as a positioned one-shot request to the audio system.
 */
#include "fx/AudioService.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

void AudioService::PlaySound(std::shared_ptr<Engine::AudioClip> clip) {
    StartRoutine(Play(std::move(clip)));
}

void AudioService::PlaySoundAt(std::shared_ptr<Engine::AudioClip> clip, const glm::vec3& position,
                               float nearDistance) {
    Engine::AudioSystem* audio = GetServices().audio;
    // Without an audio system the sound is dropped.
    if (!audio)
        return;
    Engine::SoundRequest request;
    request.clip = std::move(clip);
    request.spatial = true;
    request.position = position;
    request.nearDistance = nearDistance;
    audio->PlayOneShot(request);
}

Engine::Routine AudioService::Play(std::shared_ptr<Engine::AudioClip> clip) {
    Engine::AudioSource& added = Object().AddBehaviour<Engine::AudioSource>();
    added.playOnAwake = false;
    added.clip = std::move(clip);
    added.Play();
    // The source may be removed while the routine waits between frames; the Ref then tests empty,
    // which ends the loop and skips the removal below.
    const Engine::Ref<Engine::AudioSource> source = &added;
    while (source && source->IsPlaying())
        co_await Engine::NextFrame{};
    if (Engine::AudioSource* finished = source.Get())
        Object().RemoveBehaviour(*finished);
}

} // namespace Prairie
