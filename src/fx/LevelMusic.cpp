#include "fx/LevelMusic.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Environment.h"
#include "engine/scene/Scene.h"

namespace Prairie {

namespace {

// A sky darker than this at its top is a night sky.
constexpr float NightSkyBrightness = 0.2f;

bool UnderANightSky(const Engine::Scene& scene) {
    const Engine::Environment* environment = scene.FindBehaviour<Engine::Environment>();
    if (!environment)
        return false;
    const glm::vec4& top = environment->skyTop;
    return 0.2126f * top.r + 0.7152f * top.g + 0.0722f * top.b < NightSkyBrightness;
}

} // namespace

void LevelMusic::Register(Engine::TypeRegistry& types) {
    types.Behaviour<LevelMusic>("LevelMusic")
        .Field("_source", &LevelMusic::_source)
        .Field("day", &LevelMusic::day)
        .Field("night", &LevelMusic::night)
        .Field("showdown", &LevelMusic::showdown)
        .Method("Showdown", &LevelMusic::Showdown);
}

// Waits for the first frame call: by then the level chosen at scene start, and its sky, stand in the
// scene.
void LevelMusic::EngineFrame() {
    if (_started)
        return;
    _started = true;
    if (!_showdown)
        PlayClip(UnderANightSky(GetScene()) && night ? night : day);
}

void LevelMusic::Showdown() {
    if (_showdown)
        return;
    _showdown = true;
    _started = true;
    PlayClip(showdown);
}

void LevelMusic::PlayClip(const std::shared_ptr<Engine::AudioClip>& clip) {
    Engine::AudioSource* source = _source.Get();
    if (!source || !clip)
        return;
    source->clip = clip;
    source->Play();
}

} // namespace Prairie
