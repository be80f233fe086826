#include "engine/audio/AudioClip.h"

#include "engine/core/FileReader.h"
#include "engine/platform/SdlLibrary.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

// The decoder's declarations only; its code is linked in from stb's library.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace Engine {

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
    : _samples(std::move(samples)), _channels(std::max(channels, 1)), _sampleRate(std::max(sampleRate, 1)),
      _frames(_samples.size() / static_cast<size_t>(_channels)) {}

AudioClip AudioClip::LengthOnly(size_t frames, int channels, int sampleRate) {
    AudioClip clip({}, channels, sampleRate);
    clip._frames = frames;
    return clip;
}

namespace {

// SDL's decoded buffer, freed however the load ends.
struct WavBuffer {
    const Platform::SdlLibrary& sdl;
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { sdl.SDL_FreeWAV(data); }
};

uint16_t ReadU16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint32_t ReadU32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// Walks the RIFF chunks before the decoder sees them: the decoder would allocate whatever a chunk
// claims, so a chunk larger than the bytes that follow it is refused here, as is a file with no samples.
// Anything without the RIFF WAVE header is refused too, since the decoder also reads headerless
// chunk lists that this walk would not see.
std::string CheckChunks(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return "not a WAV file (no RIFF WAVE header)";
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint64_t size = ReadU32(bytes, at + 4);
        const uint64_t left = bytes.size() - at - 8;
        if (size > left)
            return "the '" + id + "' chunk claims " + std::to_string(size) + " bytes, but only " +
                   std::to_string(left) + " follow";
        if (id == "data" && size == 0)
            return "the WAV file holds no samples";
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return "";
}

constexpr size_t PlainHeaderBytes = 44;

// A file in the plain layout of 16-bit PCM in one or two channels, as the game's sound tool writes
// it: the format chunk right after the header, then the samples and nothing else. Its samples are the
// file's bytes from PlainHeaderBytes on, exactly what SDL would decode; nothing when the file is laid
// out any other way, or in another format, or the machine is big-endian.
std::optional<AudioClip> ReadPlainPcm16(const std::string& bytes) {
    if constexpr (std::endian::native != std::endian::little)
        return std::nullopt;
    if (bytes.size() <= PlainHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 8, "WAVEfmt ") != 0 || bytes.compare(36, 4, "data") != 0)
        return std::nullopt;
    const uint64_t riffBytes = ReadU32(bytes, 4), formatBytes = ReadU32(bytes, 16);
    const uint16_t encoding = ReadU16(bytes, 20), channels = ReadU16(bytes, 22);
    const uint64_t rate = ReadU32(bytes, 24), byteRate = ReadU32(bytes, 28);
    const uint16_t blockAlign = ReadU16(bytes, 32), bits = ReadU16(bytes, 34);
    const uint64_t dataBytes = ReadU32(bytes, 40);
    constexpr uint16_t Pcm = 1;
    // Rates past the highest in use go to SDL, which decides what it accepts.
    constexpr uint64_t HighestRate = 384000;
    if (riffBytes != bytes.size() - 8 || formatBytes != 16 || encoding != Pcm ||
        (channels != 1 && channels != 2) || bits != 16 || blockAlign != 2 * channels || rate < 1 ||
        rate > HighestRate || byteRate != rate * blockAlign || dataBytes != bytes.size() - PlainHeaderBytes ||
        dataBytes % blockAlign != 0)
        return std::nullopt;
    std::vector<int16_t> samples(dataBytes / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data() + PlainHeaderBytes, dataBytes);
    return AudioClip(std::move(samples), channels, static_cast<int>(rate));
}

// Whether the decoder's refusal to open the file came from memory running out.
bool OpenFailsForMemory(const std::string& fileBytes) {
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(fileBytes.data()),
                                                static_cast<int>(fileBytes.size()), &error, nullptr);
    if (vorbis) {
        stb_vorbis_close(vorbis);
        return false;
    }
    return error == VORBIS_outofmem;
}

// What the game plays of an Ogg Vorbis stream, decoded or measured: one or two channels, some samples.
Status CheckVorbisShape(int channels, size_t frames, const std::string& path) {
    if (channels != 1 && channels != 2)
        return Error{path, "", "has " + std::to_string(channels) + " channels; a sound has one or two"};
    if (frames == 0)
        return Error{path, "", "the Ogg Vorbis file holds no samples"};
    return {};
}

} // namespace

Result<std::shared_ptr<AudioClip>> DecodeVorbis(const std::string& fileBytes, const std::string& path) {
    if (fileBytes.size() > static_cast<size_t>(INT32_MAX))
        return Error{path, "", "the file is too large to decode"};
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(fileBytes.data()),
                                 static_cast<int>(fileBytes.size()), &channels, &rate, &decoded);
    std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    // Memory running out is not a fault of the file: it ends the run as any other allocation does.
    if (frames == -2 || (frames == -1 && OpenFailsForMemory(fileBytes)))
        throw std::bad_alloc();
    if (frames < 0 || decoded == nullptr)
        return Error{path, "", "not a readable Ogg Vorbis file"};
    if (Status shape = CheckVorbisShape(channels, static_cast<size_t>(frames), path); !shape)
        return shape.GetError();
    std::vector<int16_t> samples(decoded,
                                 decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    auto clip = std::make_shared<AudioClip>(std::move(samples), channels, rate);
    clip->SetName(path);
    return clip;
}

Result<std::shared_ptr<AudioClip>> MeasureVorbis(const std::string& fileBytes, const std::string& path) {
    if (fileBytes.size() > static_cast<size_t>(INT32_MAX))
        return Error{path, "", "the file is too large to decode"};
    int error = 0;
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(fileBytes.data()),
                               static_cast<int>(fileBytes.size()), &error, nullptr),
        &stb_vorbis_close);
    if (!vorbis && error == VORBIS_outofmem)
        throw std::bad_alloc();
    if (!vorbis)
        return Error{path, "", "not a readable Ogg Vorbis file"};
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    const unsigned int frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    // A stream whose last page gives no length is decoded to learn it.
    constexpr unsigned int UnknownLength = 0xffffffffu;
    if (frames == UnknownLength)
        return DecodeVorbis(fileBytes, path);
    if (Status shape = CheckVorbisShape(info.channels, frames, path); !shape)
        return shape.GetError();
    auto clip = std::make_shared<AudioClip>(
        AudioClip::LengthOnly(frames, info.channels, static_cast<int>(info.sample_rate)));
    clip->SetName(path);
    return clip;
}

namespace {

Result<std::shared_ptr<AudioClip>> DecodeWav(const std::string& fileBytes, const std::string& path) {
    if (const std::string fault = CheckChunks(fileBytes); !fault.empty())
        return Error{path, "", fault};
    if (std::optional<AudioClip> plain = ReadPlainPcm16(fileBytes)) {
        auto clip = std::make_shared<AudioClip>(std::move(*plain));
        clip->SetName(path);
        return clip;
    }
    return DecodeWavWithSdl(fileBytes, path);
}

} // namespace

Result<std::shared_ptr<AudioClip>> LoadWavClip(const std::filesystem::path& file, const std::string& path) {
    Result<std::string> fileBytes = ReadFileText(file, path);
    if (!fileBytes)
        return fileBytes.GetError();
    return DecodeWav(fileBytes.Value(), path);
}

Result<std::shared_ptr<AudioClip>> LoadSoundClip(const std::filesystem::path& file, const std::string& path,
                                                 SoundContent content) {
    Result<std::string> fileBytes = ReadFileText(file, path);
    if (!fileBytes)
        return fileBytes.GetError();
    if (fileBytes.Value().compare(0, 4, "OggS") == 0)
        return content == SoundContent::LengthOnly ? MeasureVorbis(fileBytes.Value(), path)
                                                   : DecodeVorbis(fileBytes.Value(), path);
    return DecodeWav(fileBytes.Value(), path);
}

Result<std::shared_ptr<AudioClip>> DecodeWavWithSdl(const std::string& fileBytes, const std::string& path) {
    std::string unloaded;
    const Platform::SdlLibrary* sdl = Platform::OpenSdl(unloaded);
    if (!sdl)
        return Error{path, "", "cannot decode this kind of WAV file: " + unloaded};
    SDL_AudioSpec spec{};
    WavBuffer wav{*sdl};
    SDL_RWops* stream = sdl->SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    if (!stream || !sdl->SDL_LoadWAV_RW(stream, 1, &spec, &wav.data, &wav.length))
        return Error{path, "", std::string("not a readable WAV file: ") + sdl->SDL_GetError()};
    if (spec.channels < 1 || spec.freq < 1)
        return Error{path, "", "the WAV file names no channels or no sample rate"};
    if (wav.length == 0 || wav.data == nullptr)
        return Error{path, "", "the WAV file holds no samples"};

    const int channels = std::min<int>(spec.channels, 2);
    SDL_AudioCVT convert;
    if (sdl->SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                               static_cast<Uint8>(channels), spec.freq) < 0)
        return Error{path, "", std::string("cannot convert the WAV's sample format: ") + sdl->SDL_GetError()};

    // SDL converts in place in a buffer large enough for the widest intermediate step; samples that are
    // already 16-bit in the channels kept are taken from the decoded buffer as they are.
    std::vector<Uint8> bytes;
    const Uint8* converted = wav.data;
    size_t convertedLength = wav.length;
    if (convert.needed) {
        bytes.resize(static_cast<size_t>(wav.length) * static_cast<size_t>(std::max(convert.len_mult, 1)));
        std::memcpy(bytes.data(), wav.data, wav.length);
        convert.buf = bytes.data();
        convert.len = static_cast<int>(wav.length);
        if (sdl->SDL_ConvertAudio(&convert) < 0)
            return Error{path, "", std::string("cannot convert the WAV's samples: ") + sdl->SDL_GetError()};
        converted = bytes.data();
        convertedLength = static_cast<size_t>(convert.len_cvt);
    }

    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
    std::vector<int16_t> samples((convertedLength / frameBytes) * static_cast<size_t>(channels));
    // Fewer bytes than one frame of the channels named (eight channels, four bytes) is no sound.
    if (samples.empty())
        return Error{path, "", "the WAV file holds no samples (less than one frame)"};
    std::memcpy(samples.data(), converted, samples.size() * sizeof(int16_t));
    auto clip = std::make_shared<AudioClip>(std::move(samples), channels, spec.freq);
    clip->SetName(path);
    return clip;
}

} // namespace Engine
