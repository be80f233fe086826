#include "ui/PauseMenu.h"
#include "core/GameTypes.h"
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

TEST(PauseMenu, StopsGameTimeAndResumeContinuesTheSameRun) {
    Testing::TempDir folder;
    const std::string level = "levels/1_dusty_road.json";
    Prairie::SessionOptions played;
    played.autoplay = true;
    played.level = level;
    played.recordFile = (folder.Path() / "presses.jsonl").string();
    // Offline: an advertisement's loading runs on in real time while the game is paused, which is
    // right, but would make the two runs differ.
    const Testing::Outcome first = Testing::PlayShipped(played, 1, 10 * Testing::MinuteOfFrames, {}, true);
    ASSERT_EQ(first.summary.value("outcome", ""), "complete");

    // Paused on the walk to the first stop. Escape goes in before frame Open+1, which runs on; frames Open+2
    // .. Open+Held stand still, and Resume comes before the next. What the first run did from frame Open+2
    // on, the second does Held-1 frames later. A tap outside the panel while it shows changes nothing.
    constexpr int64_t Open = 40;
    constexpr int64_t Held = 120;
    constexpr int64_t FirstStill = Open + 2;
    constexpr int64_t Shift = Held - 1;
    const std::filesystem::path shiftedPresses = folder.Path() / "shifted.jsonl";
    {
        std::ifstream in(played.recordFile);
        std::ofstream out(shiftedPresses);
        for (std::string line; std::getline(in, line);)
            out << Shifted(line, FirstStill, Shift).dump() << '\n';
        out << nlohmann::json{{"frame", Open + 30}, {"x", 30}, {"y", 30}}.dump() << '\n';
    }
    Prairie::SessionOptions replayed;
    replayed.level = level;
    replayed.inputFile = shiftedPresses.string();
    double pausedAt = -1.0;
    bool openedByEscape = false;
    const Testing::Outcome second = Testing::PlayShipped(
        replayed, 1, 10 * Testing::MinuteOfFrames,
        [&](Engine::Runtime& runtime, int frame) {
            Engine::Services& services = runtime.GetServices();
            if (frame == Open)
                services.input->QueueKey(Engine::Key::Escape);
            if (frame == Open + 2) {
                openedByEscape = MenuOf(runtime) && MenuOf(runtime)->IsOpen();
                pausedAt = services.time->Now();
            }
            if (frame == Open + Held) {
                EXPECT_DOUBLE_EQ(services.time->Now(), pausedAt) << "game time stood still";
                if (PauseMenu* menu = MenuOf(runtime))
                    menu->Resume();
            }
        },
        true);
    EXPECT_TRUE(openedByEscape);
    ASSERT_EQ(second.summary.value("outcome", ""), "complete");
    ASSERT_EQ(first.trace.size(), second.trace.size());
    for (size_t i = 0; i < first.trace.size(); ++i)
        EXPECT_EQ(Shifted(first.trace[i], FirstStill, Shift), nlohmann::json::parse(second.trace[i])) << i;
}

TEST(PauseMenu, SoundAndAmbienceSwitchesSurviveARestart) {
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
    const Engine::Text* label = MenuOf(runtime)->_soundLabel.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Sound: off");
}

} // namespace
