#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <string>

namespace Engine {

// The OpenAL calls the sound backend makes, taken from the library when a sound device is first
// opened, so that a headless run, which never opens one, does not load it. Members carry OpenAL's names.
struct OpenAlLibrary {
    decltype(&::alBufferData) alBufferData = nullptr;
    decltype(&::alDeleteBuffers) alDeleteBuffers = nullptr;
    decltype(&::alDeleteSources) alDeleteSources = nullptr;
    decltype(&::alDistanceModel) alDistanceModel = nullptr;
    decltype(&::alGenBuffers) alGenBuffers = nullptr;
    decltype(&::alGenSources) alGenSources = nullptr;
    decltype(&::alGetError) alGetError = nullptr;
    decltype(&::alGetSourcei) alGetSourcei = nullptr;
    decltype(&::alListenerf) alListenerf = nullptr;
    decltype(&::alListenerfv) alListenerfv = nullptr;
    decltype(&::alSource3f) alSource3f = nullptr;
    decltype(&::alSourcePause) alSourcePause = nullptr;
    decltype(&::alSourcePlay) alSourcePlay = nullptr;
    decltype(&::alSourceStop) alSourceStop = nullptr;
    decltype(&::alSourcef) alSourcef = nullptr;
    decltype(&::alSourcefv) alSourcefv = nullptr;
    decltype(&::alSourcei) alSourcei = nullptr;
    decltype(&::alcCloseDevice) alcCloseDevice = nullptr;
    decltype(&::alcCreateContext) alcCreateContext = nullptr;
    decltype(&::alcDestroyContext) alcDestroyContext = nullptr;
    decltype(&::alcMakeContextCurrent) alcMakeContextCurrent = nullptr;
    decltype(&::alcOpenDevice) alcOpenDevice = nullptr;
};

// OpenAL, opened on the first call and kept for the rest of the process; nullptr when it cannot be
// opened or lacks a call, with `error` saying why.
const OpenAlLibrary* OpenOpenAl(std::string& error);

} // namespace Engine
