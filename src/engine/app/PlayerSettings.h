#pragma once

#include "engine/render/RenderQuality.h"
#include <glm/vec2.hpp>

#include <optional>

namespace Engine {

class AudioSystem;
class PrefsStore;

// The player's settings, kept in the saved progress under keys of their own: sound volume (percent),
// mute, ambience and music ("_vol", "_mute", "_amb", "_music"), and where the desktop window was ("_win_w",
// "_win_h",
// "_win_x", "_win_y", "_full"). A key that was never written leaves the default; a value outside its
// range is reset to the default with a warning.
void ApplyAudioSettings(PrefsStore& prefs, AudioSystem& audio);
void SaveAudioSettings(PrefsStore& prefs, const AudioSystem& audio);
// The picture's quality, high or low ("_quality", 1 or 0; high unless chosen otherwise).
RenderQuality LoadRenderQuality(PrefsStore& prefs);
void SaveRenderQuality(PrefsStore& prefs, const RenderQuality& quality);

struct WindowPlacement {
    std::optional<glm::ivec2> size;
    std::optional<glm::ivec2> position;
    bool fullscreen = false;
};

WindowPlacement LoadWindowPlacement(PrefsStore& prefs);
void SaveWindowPlacement(PrefsStore& prefs, const WindowPlacement& placement);

} // namespace Engine
