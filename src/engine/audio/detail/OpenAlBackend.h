#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

struct OpenAlLibrary;

// Plays voices on the default sound device through OpenAL: one source per voice, one buffer per clip.
class OpenAlBackend : public AudioBackend {
public:
    // The backend on the default device, or nullptr when no device opens.
    static std::unique_ptr<OpenAlBackend> Open();
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const char* Name() const override { return "openal"; }
    Voice CreateVoice() override;
    void ReleaseVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetPaused(bool paused) override;
    void Place(Voice voice, bool spatial, const glm::vec3& position, float nearDistance) override;
    void SetGain(Voice voice, float gain) override;
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
    void SetMasterGain(float gain) override;

private:
    struct Device;
    explicit OpenAlBackend(std::unique_ptr<Device> device);
    // The buffer holding `clip`'s samples, made the first time the clip is played; 0 on failure.
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);

    std::unique_ptr<Device> _device;
    const OpenAlLibrary& _al;
    std::unordered_map<Voice, unsigned> _sources;
    // Clips are kept while their buffer lives, so an address is never reused for another clip.
    std::map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, unsigned>> _buffers;
    std::vector<unsigned> _pausedSources;
    Voice _nextVoice = 1;
};

} // namespace Engine
