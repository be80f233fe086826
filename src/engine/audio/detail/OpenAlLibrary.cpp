/*
 * Fills a table of OpenAL function pointers at run time, so this code refers to OpenAL's functions
 * only by name and type. The library name and a binding callback go to Platform::BindOnce, and the
 * callback stores each entry point in the table. The backend then makes its OpenAL calls through
 * that table.
 */
#include "engine/audio/detail/OpenAlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace Engine {

const OpenAlLibrary* OpenOpenAl(std::string& error) {
    // OpenAL Soft's stable library name on Linux.
    return Platform::BindOnce<OpenAlLibrary>(
        "libopenal.so.1",
        [](Platform::SharedLibrary& library, OpenAlLibrary& calls) {
            // Each string has to match the library's exported C symbol exactly, while the member's
            // type comes from the OpenAL header. A call added to OpenAlLibrary needs its own line
            // here, or its pointer stays nullptr.
            library.Bind("alBufferData", calls.alBufferData);
            library.Bind("alDeleteBuffers", calls.alDeleteBuffers);
            library.Bind("alDeleteSources", calls.alDeleteSources);
            library.Bind("alDistanceModel", calls.alDistanceModel);
            library.Bind("alGenBuffers", calls.alGenBuffers);
            library.Bind("alGenSources", calls.alGenSources);
            library.Bind("alGetError", calls.alGetError);
            library.Bind("alGetSourcei", calls.alGetSourcei);
            library.Bind("alListenerf", calls.alListenerf);
            library.Bind("alListenerfv", calls.alListenerfv);
            library.Bind("alSource3f", calls.alSource3f);
            library.Bind("alSourcePause", calls.alSourcePause);
            library.Bind("alSourcePlay", calls.alSourcePlay);
            library.Bind("alSourceStop", calls.alSourceStop);
            library.Bind("alSourcef", calls.alSourcef);
            library.Bind("alSourcefv", calls.alSourcefv);
            library.Bind("alSourcei", calls.alSourcei);
            library.Bind("alcCloseDevice", calls.alcCloseDevice);
            library.Bind("alcCreateContext", calls.alcCreateContext);
            library.Bind("alcDestroyContext", calls.alcDestroyContext);
            library.Bind("alcMakeContextCurrent", calls.alcMakeContextCurrent);
            library.Bind("alcOpenDevice", calls.alcOpenDevice);
        },
        error);
}

} // namespace Engine
