/*
 * Plays voices as OpenAL sources on one device and context. Open builds the device and gives
 * nullptr when any step fails; after that _sources maps each voice to its source, and _buffers
 * keeps one buffer for each clip, filled at its first Play. Sources that SetPaused has held are
 * listed in _pausedSources, and whatever stops, restarts or frees a source must take it off that
 * list, or resuming would play it again.
 */
#include "engine/audio/detail/OpenAlBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/OpenAlLibrary.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

struct OpenAlBackend::Device {
    const OpenAlLibrary& al;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    // The order matters: a context must not be current when it is destroyed, and a device cannot
    // be closed while it still has a context. Either handle may be null when Open gave up halfway.
    ~Device() {
        al.alcMakeContextCurrent(nullptr);
        if (context)
            al.alcDestroyContext(context);
        if (device)
            al.alcCloseDevice(device);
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
    std::string unloaded;
    const OpenAlLibrary* al = OpenOpenAl(unloaded);
    if (!al) {
        Log::Info("audio: " + unloaded);
        return nullptr;
    }
    // The temporary is copied and destroyed while both handles are still null, so its destructor
    // closes nothing. The handles are filled in only afterwards, and from then on each early
    // return cleans up through the unique_ptr.
    auto device = std::make_unique<Device>(Device{*al});
    device->device = al->alcOpenDevice(nullptr);
    if (!device->device)
        return nullptr;
    device->context = al->alcCreateContext(device->device, nullptr);
    if (!device->context || !al->alcMakeContextCurrent(device->context))
        return nullptr;
    // Loudness falls as near / distance beyond a source's near distance, and never rises above full.
    al->alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : _device(std::move(device)), _al(_device->al) {}

// Runs before the members are destroyed, so the context is still there for these calls. Sources go
// first, because OpenAL refuses to delete a buffer that a source still uses.
OpenAlBackend::~OpenAlBackend() {
    for (const auto& [voice, source] : _sources) {
        _al.alSourceStop(source);
        _al.alDeleteSources(1, &source);
    }
    for (const auto& [address, entry] : _buffers)
        _al.alDeleteBuffers(1, &entry.second);
}

AudioBackend::Voice OpenAlBackend::CreateVoice() {
    // OpenAL holds an error until it is read, so an old one is cleared here, or it would be taken
    // for a failure of alGenSources.
    _al.alGetError();
    ALuint source = 0;
    _al.alGenSources(1, &source);
    if (_al.alGetError() != AL_NO_ERROR)
        return 0;
    // Sources sit on the listener, so every sound is heard the same wherever the listener is.
    _al.alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    _al.alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    const Voice voice = _nextVoice++;
    _sources[voice] = source;
    return voice;
}

void OpenAlBackend::ReleaseVoice(Voice voice) {
    auto found = _sources.find(voice);
    if (found == _sources.end())
        return;
    const ALuint source = found->second;
    _al.alSourceStop(source);
    _al.alSourcei(source, AL_BUFFER, 0);
    _al.alDeleteSources(1, &source);
    // OpenAL may give the same source name out again, and a leftover entry would then start a
    // stranger's sound on resume.
    std::erase(_pausedSources, source);
    _sources.erase(found);
}

// Returns 0 when the upload fails; the failure is not stored, so the next Play of the clip tries
// again.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto found = _buffers.find(clip.get()); found != _buffers.end())
        return found->second.second;
    _al.alGetError();
    ALuint buffer = 0;
    _al.alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip->Samples();
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
    _al.alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                     clip->SampleRate());
    if (_al.alGetError() != AL_NO_ERROR) {
        _al.alDeleteBuffers(1, &buffer);
        Log::Warn("audio: a clip could not be handed to the sound device");
        return 0;
    }
    // The key is the clip's address, so the entry also holds the clip itself: were it freed, a new
    // clip at the same address would get the old sound. Clip and buffer both stay until the
    // backend goes.
    _buffers[clip.get()] = {clip, buffer};
    return buffer;
}

void OpenAlBackend::Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    auto found = _sources.find(voice);
    if (found == _sources.end())
        return;
    const ALuint source = found->second;
    // OpenAL does not let the buffer of a playing or paused source be changed, so the source is
    // stopped first. With no clip or no buffer it stays stopped.
    _al.alSourceStop(source);
    std::erase(_pausedSources, source);
    const ALuint buffer = clip ? BufferFor(clip) : 0;
    if (!buffer)
        return;
    _al.alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    _al.alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    _al.alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
    _al.alSourcePlay(source);
}

void OpenAlBackend::Stop(Voice voice) {
    if (auto found = _sources.find(voice); found != _sources.end()) {
        _al.alSourceStop(found->second);
        std::erase(_pausedSources, found->second);
    }
}

bool OpenAlBackend::IsPlaying(Voice voice) const {
    auto found = _sources.find(voice);
    if (found == _sources.end())
        return false;
    ALint state = AL_STOPPED;
    _al.alGetSourcei(found->second, AL_SOURCE_STATE, &state);
    // A voice held by the game's pause has not finished.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::SetPaused(bool paused) {
    if (paused) {
        for (const auto& [voice, source] : _sources) {
            ALint state = AL_STOPPED;
            _al.alGetSourcei(source, AL_SOURCE_STATE, &state);
            // Only sources that are playing are held and noted, so resuming does not start
            // finished ones, and a second pause adds nothing twice.
            if (state == AL_PLAYING) {
                _al.alSourcePause(source);
                _pausedSources.push_back(source);
            }
        }
        return;
    }
    // Playing a paused source carries on from where it was held.
    for (const ALuint source : _pausedSources)
        _al.alSourcePlay(source);
    _pausedSources.clear();
}

} // namespace Engine

namespace Engine {

void OpenAlBackend::Place(Voice voice, bool spatial, const glm::vec3& position, float nearDistance) {
    auto found = _sources.find(voice);
    if (found == _sources.end())
        return;
    const ALuint source = found->second;
    // Undoes an earlier spatial placement, as a voice may be used again for a sound that has no
    // place.
    if (!spatial) {
        _al.alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        _al.alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        return;
    }
    ALfloat place[3];
    ToOpenAl(position, place);
    _al.alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    _al.alSourcefv(source, AL_POSITION, place);
    // With a near distance of 4, a source 8 away is heard at 4 / 8, half its gain. The floor keeps
    // the distance above zero, where that division would lose its meaning.
    _al.alSourcef(source, AL_REFERENCE_DISTANCE, std::max(nearDistance, 0.01f));
    _al.alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
}

void OpenAlBackend::SetGain(Voice voice, float gain) {
    if (auto found = _sources.find(voice); found != _sources.end())
        _al.alSourcef(found->second, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlBackend::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    ALfloat place[3];
    ToOpenAl(position, place);
    // OpenAL takes the orientation as six numbers in a row, forward first and then up.
    ALfloat orientation[6];
    ToOpenAl(forward, orientation);
    ToOpenAl(up, orientation + 3);
    _al.alListenerfv(AL_POSITION, place);
    _al.alListenerfv(AL_ORIENTATION, orientation);
}

// The listener's gain scales every source, so the gains set on single voices stay as they are.
void OpenAlBackend::SetMasterGain(float gain) {
    _al.alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

} // namespace Engine
