#include "ui/PauseMenu.h"
#include "core/Components.h"
#include "ecs/World.h"
#include "engine/app/PlayerSettings.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/NullAudioBackend.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/EcsStartup.h"
#include "game/GameTypes.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Prairie::UI::PauseMenu;

PauseMenu* MenuOf(Engine::Runtime& runtime) {
    return runtime.CurrentScene().FindBehaviour<PauseMenu>();
}

nlohmann::json Shifted(const std::string& line, int64_t from, int64_t by) {
    nlohmann::json event = nlohmann::json::parse(line);
    if (event.at("frame").get<int64_t>() >= from)
        event["frame"] = event["frame"].get<int64_t>() + by;
    return event;
}

// Whether some living enemy lies as a ragdoll.
bool AnEnemyLiesDown(Engine::Runtime& runtime) {
    const Prairie::EcsStartup* startup = runtime.CurrentScene().FindBehaviour<Prairie::EcsStartup>();
    Ecs::World* world = startup ? startup->World() : nullptr;
    if (!world)
        return false;
    Ecs::Filter& enemies = world->FilterFor<Prairie::Enemy, Prairie::Ragdoll>();
    for (int i : enemies)
        if (!enemies.ComponentAt<Prairie::Enemy>(i).killed)
            return true;
    return false;
}

// A bot's recorded run of a level, replayed with Escape at frame `open` and Resume at frame `open +
// held`: the trace is the first run's, shifted by the frames that stood still.
struct PauseCase {
    const char* name;
    int64_t open;
    int64_t held;
    // The pause falls while a downed enemy lies in its ragdoll, waiting to get up.
    bool duringARagdoll;
};

TEST(PauseMenu, StopsGameTimeAndResumeContinuesTheSameRun) {
    const PauseCase cases[] = {
        {"on the walk to the first stop", 40, 120, false},
        {"while a downed bandit lies", 100, 120, true},
    };
    const std::string level = "levels/1_dusty_road.json";
    for (const PauseCase& c : cases) {
        Testing::TempDir folder;
        Prairie::SessionOptions played;
        played.autoplay = true;
        played.level = level;
        played.recordFile = (folder.Path() / "presses.jsonl").string();
        const Testing::Outcome first = Testing::PlayShipped(played, 1, 10 * Testing::MinuteOfFrames);
        ASSERT_EQ(first.summary.value("outcome", ""), "complete") << c.name;

        // In the trace's frames: Escape is read in frame open+1, which runs on; frames open+2 ..
        // open+held stand still, and Resume comes before the next. What the first run did from frame open+2
        // on, the second does held-1 frames later. A tap outside the panel while it shows changes nothing.
        const int64_t firstStill = c.open + 2;
        const int64_t shift = c.held - 1;
        const std::filesystem::path shiftedPresses = folder.Path() / "shifted.jsonl";
        {
            std::ifstream in(played.recordFile);
            std::ofstream out(shiftedPresses);
            for (std::string line; std::getline(in, line);)
                out << Shifted(line, firstStill, shift).dump() << '\n';
            out << nlohmann::json{{"frame", c.open + 30}, {"x", 30}, {"y", 30}}.dump() << '\n';
        }
        Prairie::SessionOptions replayed;
        replayed.level = level;
        replayed.inputFile = shiftedPresses.string();
        // Stop as the recorded run stopped, so that what happens after it (a bonus running out) is
        // not compared against nothing.
        replayed.replayToEnd = true;
        double pausedAt = -1.0;
        bool openedByEscape = false;
        bool lyingDown = false;
        const Testing::Outcome second = Testing::PlayShipped(
            replayed, 1, 10 * Testing::MinuteOfFrames, [&](Engine::Runtime& runtime, int frame) {
                Engine::Services& services = runtime.GetServices();
                if (frame == c.open)
                    services.input->QueueKey(Engine::Key::Escape);
                if (frame == firstStill) {
                    openedByEscape = MenuOf(runtime) && MenuOf(runtime)->IsOpen();
                    lyingDown = AnEnemyLiesDown(runtime);
                    pausedAt = services.time->Now();
                }
                if (frame == c.open + c.held) {
                    EXPECT_DOUBLE_EQ(services.time->Now(), pausedAt) << c.name << ": game time stood still";
                    if (PauseMenu* menu = MenuOf(runtime))
                        menu->Resume();
                }
            });
        EXPECT_TRUE(openedByEscape) << c.name;
        EXPECT_EQ(lyingDown, c.duringARagdoll) << c.name;
        ASSERT_EQ(second.summary.value("outcome", ""), "complete") << c.name;
        ASSERT_EQ(first.trace.size(), second.trace.size()) << c.name;
        for (size_t i = 0; i < first.trace.size(); ++i)
            ASSERT_EQ(Shifted(first.trace[i], firstStill, shift), nlohmann::json::parse(second.trace[i]))
                << c.name << ", event " << i;
    }
}

TEST(PauseMenu, SoundMusicAmbienceAndQualitySurviveARestart) {
    Testing::TempDir folder;
    Engine::EngineSettings settings;
    settings.assets = PRAIRIE_SOURCE_ASSETS;
    settings.prefsFile = folder.Path() / "prefs.json";
    settings.headless = true;
    {
        Engine::Runtime runtime(settings);
        Prairie::RegisterGameTypes(runtime.Types());
        ASSERT_TRUE(runtime.LoadScene(0).Ok());
        runtime.Frame(1.0f / 60.0f);
        PauseMenu* menu = MenuOf(runtime);
        ASSERT_NE(menu, nullptr);
        menu->Open();
        menu->ToggleSound();
        menu->ToggleAmbience();
        menu->ToggleMusic();
        menu->ToggleQuality();
        menu->CycleVolume();
        EXPECT_FLOAT_EQ(runtime.GetServices().audio->Volume(), 0.75f);
        EXPECT_TRUE(runtime.GetServices().audio->Muted());
        // A restart from the menu lets time go again.
        menu->RestartLevel();
        EXPECT_FALSE(runtime.GetServices().time->Paused());
        runtime.Frame(1.0f / 60.0f);
    }
    Engine::Runtime runtime(settings);
    Prairie::RegisterGameTypes(runtime.Types());
    ASSERT_TRUE(runtime.LoadScene(0).Ok());
    runtime.Frame(1.0f / 60.0f);
    const Engine::AudioSystem& audio = *runtime.GetServices().audio;
    EXPECT_TRUE(audio.Muted());
    EXPECT_FALSE(audio.AmbienceOn());
    const auto& backend = static_cast<const Engine::NullAudioBackend&>(audio.Backend());
    EXPECT_FLOAT_EQ(backend.MasterGain(), 0.0f);
    Engine::SceneObject* ambience = runtime.CurrentScene().FindRoot("Ambience");
    ASSERT_NE(ambience, nullptr);
    const Engine::AudioSource* wind = ambience->GetBehaviour<Engine::AudioSource>();
    ASSERT_TRUE(wind && wind->IsPlaying()) << "the wind plays on, silent";
    EXPECT_FLOAT_EQ(backend.Gain(wind->VoiceId()), 0.0f);
    EXPECT_FALSE(audio.MusicOn());
    Engine::SceneObject* music = runtime.CurrentScene().FindRoot("Music");
    ASSERT_NE(music, nullptr);
    const Engine::AudioSource* tune = music->GetBehaviour<Engine::AudioSource>();
    ASSERT_TRUE(tune && tune->IsPlaying()) << "the music plays on, silent";
    EXPECT_FLOAT_EQ(backend.Gain(tune->VoiceId()), 0.0f);
    // Each switch holds its own: music back on leaves the wind silent.
    MenuOf(runtime)->ToggleMusic();
    EXPECT_GT(backend.Gain(tune->VoiceId()), 0.0f);
    EXPECT_FLOAT_EQ(backend.Gain(wind->VoiceId()), 0.0f);
    EXPECT_EQ(MenuOf(runtime)->_musicLabel->text, "Music: on");
    EXPECT_EQ(MenuOf(runtime)->_ambienceLabel->text, "Ambience: off");
    EXPECT_EQ(MenuOf(runtime)->_qualityLabel->text, "Quality: low");
    EXPECT_FALSE(Engine::LoadRenderQuality(*runtime.GetServices().prefs).shadows);
    const Engine::Text* label = MenuOf(runtime)->_soundLabel.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Sound: off");
    EXPECT_FLOAT_EQ(audio.Volume(), 0.75f);
    const Engine::Text* volume = MenuOf(runtime)->_volumeLabel.Get();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->text, "Volume: 75%");
    // Down in quarters, and from the quietest back to full.
    for (const char* expected : {"Volume: 50%", "Volume: 25%", "Volume: 100%"}) {
        MenuOf(runtime)->CycleVolume();
        EXPECT_EQ(volume->text, expected);
    }
}

} // namespace
