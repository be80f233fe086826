#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace Engine {

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
    : _samples(std::move(samples)), _channels(std::max(channels, 1)), _sampleRate(std::max(sampleRate, 1)),
      _duration(static_cast<float>(static_cast<double>(FrameCount()) / _sampleRate)) {}

namespace {

// SDL's decoded buffer, freed however the load ends.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { SDL_FreeWAV(data); }
};

} // namespace

Result<std::shared_ptr<AudioClip>> LoadWavClip(const std::filesystem::path& file, const std::string& path) {
    SDL_AudioSpec spec{};
    WavBuffer wav;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &wav.data, &wav.length))
        return Error{path, "", std::string("not a readable WAV file: ") + SDL_GetError()};
    if (spec.channels < 1 || spec.freq < 1)
        return Error{path, "", "the WAV file names no channels or no sample rate"};

    const int channels = std::min<int>(spec.channels, 2);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0)
        return Error{path, "", std::string("cannot convert the WAV's sample format: ") + SDL_GetError()};

    // SDL converts in place in a buffer large enough for the widest intermediate step.
    std::vector<Uint8> bytes(static_cast<size_t>(wav.length) *
                             static_cast<size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(bytes.data(), wav.data, wav.length);
    size_t convertedLength = wav.length;
    if (convert.needed) {
        convert.buf = bytes.data();
        convert.len = static_cast<int>(wav.length);
        if (SDL_ConvertAudio(&convert) < 0)
            return Error{path, "", std::string("cannot convert the WAV's samples: ") + SDL_GetError()};
        convertedLength = static_cast<size_t>(convert.len_cvt);
    }

    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
    std::vector<int16_t> samples((convertedLength / frameBytes) * static_cast<size_t>(channels));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    auto clip = std::make_shared<AudioClip>(std::move(samples), channels, spec.freq);
    clip->SetName(path);
    return clip;
}

} // namespace Engine
