#include "fx/AudioService.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

void AudioService::PlaySound(std::shared_ptr<Engine::AudioClip> clip) {
    StartRoutine(Play(std::move(clip)));
}

Engine::Routine AudioService::Play(std::shared_ptr<Engine::AudioClip> clip) {
    Engine::AudioSource& added = Object().AddBehaviour<Engine::AudioSource>();
    added.playOnAwake = false;
    added.clip = std::move(clip);
    added.Play();
    const Engine::Ref<Engine::AudioSource> source = &added;
    while (source && source->IsPlaying())
        co_await Engine::NextFrame{};
    if (Engine::AudioSource* finished = source.Get())
        Object().RemoveBehaviour(*finished);
}

} // namespace Prairie
