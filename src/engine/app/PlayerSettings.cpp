/*
 * Carries the player's settings between a PrefsStore and the running game: audio switches and
 * volume, picture quality, and the desktop window's place. Each kind has a loading and a saving
 * function that share the key constants below, so a renamed key loses what players have already
 * saved. Values are stored as integers, with volume as a percentage and switches as 0 or 1.
 */
#include "engine/app/PlayerSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefsStore.h"

#include <cmath>

namespace Engine {

namespace {

constexpr const char* VolumeKey = "_vol";
constexpr const char* MuteKey = "_mute";
constexpr const char* AmbienceKey = "_amb";
constexpr const char* MusicKey = "_music";
constexpr const char* QualityKey = "_quality";
constexpr const char* WidthKey = "_win_w";
constexpr const char* HeightKey = "_win_h";
constexpr const char* LeftKey = "_win_x";
constexpr const char* TopKey = "_win_y";
constexpr const char* FullscreenKey = "_full";

// A window smaller than this was not left so on purpose (or the file was edited), nor is one larger than
// any screen: the default serves.
constexpr int SmallestWindow = 100;
constexpr int LargestWindow = 16384;

// The default is also what a stored value other than 0 or 1 falls back to.
bool ReadSwitch(PrefsStore& prefs, const char* key, bool defaultValue) {
    return prefs.GetIntInRange(key, defaultValue ? 1 : 0, 0, 1) != 0;
}

} // namespace

void ApplyAudioSettings(PrefsStore& prefs, AudioSystem& audio) {
    audio.SetVolume(static_cast<float>(prefs.GetIntInRange(VolumeKey, 100, 0, 100)) / 100.0f);
    audio.SetMuted(ReadSwitch(prefs, MuteKey, false));
    audio.SetAmbienceOn(ReadSwitch(prefs, AmbienceKey, true));
    audio.SetMusicOn(ReadSwitch(prefs, MusicKey, true));
}

void SaveAudioSettings(PrefsStore& prefs, const AudioSystem& audio) {
    // Rounds to the nearest percent instead of cutting off: 0.756 is stored as 76 and comes back
    // as 0.76.
    prefs.SetInt(VolumeKey, static_cast<int>(std::lround(audio.Volume() * 100.0f)));
    prefs.SetInt(MuteKey, audio.Muted() ? 1 : 0);
    prefs.SetInt(AmbienceKey, audio.AmbienceOn() ? 1 : 0);
    prefs.SetInt(MusicKey, audio.MusicOn() ? 1 : 0);
}

RenderQuality LoadRenderQuality(PrefsStore& prefs) {
    return ReadSwitch(prefs, QualityKey, true) ? RenderQuality::High() : RenderQuality::Low();
}

void SaveRenderQuality(PrefsStore& prefs, const RenderQuality& quality) {
    prefs.SetInt(QualityKey, quality.IsHigh() ? 1 : 0);
}

WindowPlacement LoadWindowPlacement(PrefsStore& prefs) {
    WindowPlacement placement;
    // The default 0 lies outside the accepted range on purpose, so 0 can only mean that no usable
    // width was stored; the same holds for the height.
    const int width = prefs.GetIntInRange(WidthKey, 0, SmallestWindow, LargestWindow);
    const int height = prefs.GetIntInRange(HeightKey, 0, SmallestWindow, LargestWindow);
    if (width > 0 && height > 0)
        placement.size = glm::ivec2(width, height);
    // A position has no range check because a coordinate may be negative on a desktop with several
    // displays. HasKey tells a stored 0 from no value, and one coordinate alone is ignored.
    if (prefs.HasKey(LeftKey) && prefs.HasKey(TopKey))
        placement.position = glm::ivec2(prefs.GetInt(LeftKey), prefs.GetInt(TopKey));
    placement.fullscreen = ReadSwitch(prefs, FullscreenKey, false);
    return placement;
}

void SaveWindowPlacement(PrefsStore& prefs, const WindowPlacement& placement) {
    // With no size or position given, the values saved earlier stay in the store.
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
