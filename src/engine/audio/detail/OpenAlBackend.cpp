#include "engine/audio/detail/OpenAlBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>

namespace Engine {

struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context)
            alcDestroyContext(context);
        if (device)
            alcCloseDevice(device);
    }
};

namespace {

// OpenAL's axes are right-handed and the engine's left-handed (+z forward with +x right): z flips.
void ToOpenAl(const glm::vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

} // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device)
        return nullptr;
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context))
        return nullptr;
    // Loudness falls as near / distance beyond a source's near distance, and never rises above full.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : _device(std::move(device)) {}

OpenAlBackend::~OpenAlBackend() {
    for (const auto& [voice, source] : _sources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (const auto& [address, entry] : _buffers)
        alDeleteBuffers(1, &entry.second);
}

AudioBackend::Voice OpenAlBackend::CreateVoice() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    // Sources sit on the listener, so every sound is heard the same wherever the listener is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    const Voice voice = _nextVoice++;
    _sources[voice] = source;
    return voice;
}

void OpenAlBackend::ReleaseVoice(Voice voice) {
    auto found = _sources.find(voice);
    if (found == _sources.end())
        return;
    const ALuint source = found->second;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    std::erase(_pausedSources, source);
    _sources.erase(found);
}

unsigned OpenAlBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto found = _buffers.find(clip.get()); found != _buffers.end())
        return found->second.second;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip->Samples();
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warn("audio: a clip could not be handed to the sound device");
        return 0;
    }
    _buffers[clip.get()] = {clip, buffer};
    return buffer;
}

void OpenAlBackend::Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    auto found = _sources.find(voice);
    if (found == _sources.end())
        return;
    const ALuint source = found->second;
    alSourceStop(source);
    std::erase(_pausedSources, source);
    const ALuint buffer = clip ? BufferFor(clip) : 0;
    if (!buffer)
        return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
    alSourcePlay(source);
}

void OpenAlBackend::Stop(Voice voice) {
    if (auto found = _sources.find(voice); found != _sources.end()) {
        alSourceStop(found->second);
        std::erase(_pausedSources, found->second);
    }
}

bool OpenAlBackend::IsPlaying(Voice voice) const {
    auto found = _sources.find(voice);
    if (found == _sources.end())
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(found->second, AL_SOURCE_STATE, &state);
    // A voice held by the game's pause has not finished.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::SetPaused(bool paused) {
    if (paused) {
        for (const auto& [voice, source] : _sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(source);
                _pausedSources.push_back(source);
            }
        }
        return;
    }
    for (const ALuint source : _pausedSources)
        alSourcePlay(source);
    _pausedSources.clear();
}

} // namespace Engine

namespace Engine {

void OpenAlBackend::Place(Voice voice, bool spatial, const glm::vec3& position, float nearDistance) {
    auto found = _sources.find(voice);
    if (found == _sources.end())
        return;
    const ALuint source = found->second;
    if (!spatial) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        return;
    }
    ALfloat place[3];
    ToOpenAl(position, place);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(source, AL_POSITION, place);
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(nearDistance, 0.01f));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
}

void OpenAlBackend::SetGain(Voice voice, float gain) {
    if (auto found = _sources.find(voice); found != _sources.end())
        alSourcef(found->second, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlBackend::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    ALfloat place[3];
    ToOpenAl(position, place);
    ALfloat orientation[6];
    ToOpenAl(forward, orientation);
    ToOpenAl(up, orientation + 3);
    alListenerfv(AL_POSITION, place);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

} // namespace Engine
