/*
 * Moves audio settings and the window's placement between their live form and integers in
 * PrefsStore. Loading repairs or ignores unusable values, and saving writes into the store without
 * calling Save itself.
 */
#include "engine/app/PlayerSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr const char* VolumeKey = "_vol";
constexpr const char* MuteKey = "_mute";
constexpr const char* AmbienceKey = "_amb";
constexpr const char* WidthKey = "_win_w";
constexpr const char* HeightKey = "_win_h";
constexpr const char* LeftKey = "_win_x";
constexpr const char* TopKey = "_win_y";
constexpr const char* FullscreenKey = "_full";

// A window smaller than this was not left so on purpose (or the file was edited): the default serves.
constexpr int SmallestWindow = 100;

} // namespace

void ApplyAudioSettings(const PrefsStore& prefs, AudioSystem& audio) {
    // The stored percent is clamped before scaling, so 250 gives 1.0 and -5 gives 0.0.
    audio.SetVolume(static_cast<float>(std::clamp(prefs.GetInt(VolumeKey, 100), 0, 100)) / 100.0f);
    audio.SetMuted(prefs.GetInt(MuteKey, 0) != 0);
    audio.SetAmbienceOn(prefs.GetInt(AmbienceKey, 1) != 0);
}

void SaveAudioSettings(PrefsStore& prefs, const AudioSystem& audio) {
    // Rounding keeps a product slightly below a whole percent from losing one at each save and
    // load.
    prefs.SetInt(VolumeKey, static_cast<int>(std::lround(audio.Volume() * 100.0f)));
    prefs.SetInt(MuteKey, audio.Muted() ? 1 : 0);
    prefs.SetInt(AmbienceKey, audio.AmbienceOn() ? 1 : 0);
}

WindowPlacement LoadWindowPlacement(const PrefsStore& prefs) {
    WindowPlacement placement;
    // Width and height count only as a pair; with one missing, the size stays unset.
    if (prefs.HasKey(WidthKey) && prefs.HasKey(HeightKey)) {
        const glm::ivec2 size(prefs.GetInt(WidthKey), prefs.GetInt(HeightKey));
        // One short side rejects the whole size: 640x80 is ignored.
        if (size.x >= SmallestWindow && size.y >= SmallestWindow)
            placement.size = size;
    }
    // Negative coordinates are valid on a desktop with several displays, so no range is checked
    // here; Window::Open tests the place against the displays.
    if (prefs.HasKey(LeftKey) && prefs.HasKey(TopKey))
        placement.position = glm::ivec2(prefs.GetInt(LeftKey), prefs.GetInt(TopKey));
    placement.fullscreen = prefs.GetInt(FullscreenKey, 0) != 0;
    return placement;
}

void SaveWindowPlacement(PrefsStore& prefs, const WindowPlacement& placement) {
    // An unset size or position leaves the values stored earlier as they were.
    if (placement.size) {
        prefs.SetInt(WidthKey, placement.size->x);
        prefs.SetInt(HeightKey, placement.size->y);
    }
    if (placement.position) {
        prefs.SetInt(LeftKey, placement.position->x);
        prefs.SetInt(TopKey, placement.position->y);
    }
    prefs.SetInt(FullscreenKey, placement.fullscreen ? 1 : 0);
}

} // namespace Engine
