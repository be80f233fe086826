#include "core/Events.h"
#include "core/GameState.h"
#include "core/RunScore.h"
#include "ecs/World.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/app/WindowedRun.h"
#include "engine/core/Haptics.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "fx/GameFeel.h"
#include "game/EcsStartup.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedGame.h"
#include "support/game/ShippedRun.h"
#include "tools/PlaySession.h"
#include "ui/GameUI.h"
#include "ui/Hud.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Prairie;

TEST(StarRating, HealthLeftAndAccuracyTogetherEarnTheStars) {
    struct Case {
        int health, maxHealth;
        float accuracy;
        int stars;
    };
    const Case cases[] = {
        {5, 5, 1.0f, 3},  {4, 5, 0.5f, 3},  // the edges of three stars
        {5, 5, 0.49f, 2}, {3, 5, 1.0f, 2},  // one half short: two
        {2, 5, 0.25f, 2}, {2, 5, 0.24f, 1}, // the edges of two
        {1, 5, 1.0f, 1},  {5, 5, 0.1f, 1},  // barely alive, or spraying: one
        {0, 0, 1.0f, 1},                    // a configuration without health still rates a win
    };
    for (const Case& c : cases)
        EXPECT_EQ(StarRating(c.health, c.maxHealth, c.accuracy), c.stars)
            << c.health << "/" << c.maxHealth << " at " << c.accuracy;
}

// The best rating of a level outlives the run and the process, a worse one never replaces it, and the
// start hint shows it when that level comes round again.
TEST(StarRating, TheBestIsKeptAcrossAReloadAndShownWhenTheLevelComesRound) {
    Testing::TempDir folder;
    const std::filesystem::path file = folder.Path() / "prefs.json";
    {
        Engine::PrefsStore prefs(file);
        EXPECT_EQ(BestStars(prefs, 3), 0);
        EXPECT_TRUE(KeepBestStars(prefs, 3, 2));
        EXPECT_FALSE(KeepBestStars(prefs, 3, 1));
        EXPECT_FALSE(KeepBestStars(prefs, 3, 2));
        EXPECT_TRUE(KeepBestStars(prefs, 5, 3));
        ASSERT_TRUE(prefs.Save());
    }
    Engine::PrefsStore reloaded(file);
    EXPECT_EQ(BestStars(reloaded, 3), 2);
    EXPECT_EQ(BestStars(reloaded, 5), 3);
    EXPECT_EQ(BestStars(reloaded, 4), 0);

    Testing::ShippedGame game(1, true);
    Engine::PrefsStore& prefs = *game.Services().prefs;
    GameState::SetCurrentLevel(prefs, 3);
    KeepBestStars(prefs, 3, 2);
    ASSERT_TRUE(game.Runtime().LoadScene(0).Ok());
    game.Runtime().Frame(1.0f / 60.0f);
    const UI::Hud* hud = game.Scene().FindBehaviour<UI::Hud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->_startBest.Get(), nullptr);
    EXPECT_EQ(hud->_startBest->text, "Level 4   Best " + UI::Hud::StarText(2));
}

class CountingHaptics : public Engine::Haptics {
public:
    void Rumble(float, float) override { ++rumbles; }
    int rumbles = 0;
};

// The tutorial's kill holds game time back for a few frames and, as the level's last, slows it; the
// presses recorded through both play back to the same trace, and the kill is felt on the device.
TEST(GameFeel, ARecordedRunReplaysThroughHitStopAndSlowMotion) {
    constexpr float Dt = 1.0f / 60.0f;
    Testing::TempDir folder;
    Prairie::SessionOptions recorded;
    recorded.autoplay = true;
    recorded.fresh = true;
    recorded.recordFile = (folder.Path() / "presses.jsonl").string();
    CountingHaptics haptics;
    int hitStopFrames = 0, slowFrames = 0;
    const Testing::Outcome first =
        Testing::PlayShipped(recorded, 3, 2 * Testing::MinuteOfFrames, [&](Engine::Runtime& runtime, int) {
            Engine::Services& services = runtime.GetServices();
            services.haptics = &haptics;
            const float dt = services.time->DeltaTime();
            hitStopFrames += std::abs(dt - Dt * GameFeel::HitStopScale) < 1e-6f;
            slowFrames += std::abs(dt - Dt * GameFeel::SlowMotionScale) < 1e-6f;
        });
    EXPECT_EQ(first.summary.value("outcome", ""), "complete");
    EXPECT_GE(hitStopFrames, 3);
    EXPECT_GE(slowFrames, 60);
    EXPECT_GT(haptics.rumbles, 0);

    Prairie::SessionOptions replayed;
    replayed.fresh = true;
    replayed.inputFile = recorded.recordFile;
    const Testing::Outcome second =
        Testing::PlayShipped(replayed, 3, static_cast<int>(first.summary.value("frames", 0)));
    ASSERT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace, second.trace);
}

// The bot in a real window, every frame 1/60 s as `--dt` makes it, plays the same run as headless:
// hit-stop and slow motion count the frames' own time, never the wall clock.
TEST(GameFeel, AWindowRunOfTheBotGivesTheHeadlessTrace) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)videoHeld;
    Engine::WindowSettings windowSettings;
    windowSettings.size = {540, 960};
    std::string error;
    std::unique_ptr<Engine::Window> window = Engine::Window::Open(windowSettings, error);
    if (!window)
        GTEST_SKIP() << "no offscreen GL context: " << error;

    Testing::TempDir folder;
    Prairie::SessionOptions options;
    options.autoplay = true;
    options.fresh = true;
    options.traceFile = (folder.Path() / "window.jsonl").string();
    {
        Testing::ShippedGame game(1);
        Engine::AddWindowModules(game.Runtime(), *window);
        Prairie::PlaySession session(game.Runtime(), options);
        ASSERT_TRUE(session.Begin().Ok());
        Engine::RunWindowed(game.Runtime(), *window, 2 * Testing::MinuteOfFrames,
                            {[&] { session.BeforeFrame(); }, [&] { return session.AfterFrame(); }},
                            1.0f / 60.0f);
    }
    std::vector<std::string> windowed;
    std::ifstream in(options.traceFile);
    for (std::string line; std::getline(in, line);)
        windowed.push_back(line);

    options.traceFile.clear();
    const Testing::Outcome headless = Testing::PlayShipped(options, 1, 2 * Testing::MinuteOfFrames);
    ASSERT_FALSE(headless.trace.empty());
    EXPECT_EQ(headless.summary.value("outcome", ""), "complete");
    EXPECT_EQ(windowed, headless.trace);
}

} // namespace

namespace {

// A shot from out of sight is pointed at from the screen's edge on its side; one from a shooter in
// sight shows no arrow, its muzzle flash being there to see.
TEST(GameFeel, AShotFromOutOfSightIsPointedAtFromTheEdge) {
    Testing::ShippedGame game(1, true);
    Engine::Runtime& runtime = game.Runtime();
    GameState::SetCurrentLevel(*runtime.GetServices().prefs, 1);
    ASSERT_TRUE(runtime.LoadScene(0).Ok());
    runtime.Frame(1.0f / 60.0f);
    EcsStartup& startup = *runtime.CurrentScene().FindBehaviour<EcsStartup>();
    startup.OnStart();
    runtime.Frame(1.0f / 60.0f);
    const Engine::Camera& camera = *runtime.CurrentScene().FindBehaviour<Engine::Camera>();
    const UI::Hud& hud = *runtime.CurrentScene().FindBehaviour<UI::Hud>();
    ASSERT_NE(hud._threat.Get(), nullptr);
    const glm::vec3 eye = camera.Node().Position();
    const glm::vec3 right = camera.Node().Rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 ahead = camera.Node().Rotation() * glm::vec3(0, 0, 1);
    const glm::vec2 screen = camera.ScreenSize();

    struct Case {
        const char* name;
        glm::vec3 from;
        bool shown;
        const char* arrow;
        bool rightHalf;
    };
    const Case cases[] = {
        {"in sight", eye + ahead * 15.0f, false, "", false},
        {"off to the right", eye + right * 12.0f + ahead * 2.0f, true, "\u25BA", true},
        {"behind, to the left", eye - ahead * 10.0f - right * 6.0f, true, "\u25C4", false},
    };
    for (const Case& c : cases) {
        // Long enough for an arrow of the case before to have gone.
        for (int frame = 0; frame < 120; ++frame)
            runtime.Frame(1.0f / 60.0f);
        ASSERT_FALSE(hud._threat->Object().ActiveSelf()) << c.name;
        Ecs::World& world = *startup.World();
        world.GetOrAdd<PlayerDamage>(world.CreateEntity()).from = c.from;
        runtime.Frame(1.0f / 60.0f);
        EXPECT_EQ(hud._threat->Object().ActiveSelf(), c.shown) << c.name;
        if (!c.shown)
            continue;
        EXPECT_EQ(hud._threat->text, c.arrow) << c.name;
        const Engine::ScreenRect rect = Engine::ScreenRectOf(hud._threat->Object());
        const float middle = (rect.min.x + rect.max.x) * 0.5f;
        EXPECT_EQ(middle > screen.x * 0.5f, c.rightHalf) << c.name;
        EXPECT_TRUE(rect.min.x < screen.x * 0.15f || rect.max.x > screen.x * 0.85f)
            << c.name << ": at an edge";
    }
}

} // namespace
