#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// What a loaded sound keeps: its samples, or only its length, for a run in which nothing is heard
// (where decoding every sound would be most of the time it takes to load a level).
enum class SoundContent { Samples, LengthOnly };

// A decoded sound: interleaved 16-bit PCM, mono or stereo, at its own sample rate; or a sound known by
// its length alone, with no samples.
class AudioClip {
public:
    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate);
    static AudioClip LengthOnly(size_t frames, int channels, int sampleRate);

    // Empty for a clip known by its length alone.
    const std::vector<int16_t>& Samples() const { return _samples; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    // Sample frames (one sample per channel each).
    size_t FrameCount() const { return _frames; }
    // Playback length in seconds.
    float Duration() const { return static_cast<float>(static_cast<double>(_frames) / _sampleRate); }
    // The asset path it was loaded from (empty for a clip made in code).
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::vector<int16_t> _samples;
    int _channels;
    int _sampleRate;
    size_t _frames;
    std::string _name;
};

// Loads a sound file: Ogg Vorbis, the kind the game ships, or WAV, told apart by their first bytes
// rather than their names. A missing or damaged file is an error, never a crash. With LengthOnly an Ogg
// Vorbis file is only opened and measured (a WAV file is read as ever: that costs no decoding).
Result<std::shared_ptr<AudioClip>> LoadSoundClip(const std::filesystem::path& file, const std::string& path,
                                                 SoundContent content = SoundContent::Samples);

// Decodes the bytes of an Ogg Vorbis file in one or two channels (`path` names the file in errors).
Result<std::shared_ptr<AudioClip>> DecodeVorbis(const std::string& fileBytes, const std::string& path);
// The same clip's channels, rate and length from the file's headers and last page, without its samples.
Result<std::shared_ptr<AudioClip>> MeasureVorbis(const std::string& fileBytes, const std::string& path);

// Decodes the WAV file `file` (asset path `path`, for errors) into 16-bit mono or stereo; files with
// more channels are mixed down to stereo. A missing or damaged file is an error, never a crash.
// Plain 16-bit files in one or two channels, the kind the game ships, are taken as they are; any other
// kind is decoded by SDL, loaded for it.
Result<std::shared_ptr<AudioClip>> LoadWavClip(const std::filesystem::path& file, const std::string& path);

// Decodes the bytes of a WAV file with SDL, whatever their kind (`path` names the file in errors).
Result<std::shared_ptr<AudioClip>> DecodeWavWithSdl(const std::string& fileBytes, const std::string& path);

} // namespace Engine
