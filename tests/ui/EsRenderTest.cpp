#include "core/GameTypes.h"
#include "engine/app/EngineModules.h"
#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/FrameImage.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/GlApi.h"
#include "support/EngineFixture.h"
#include "tools/PlaySession.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr glm::ivec2 Screen{540, 960};
// The saloon's first fight when the play picture is taken: an explosion's fire and smoke, bandits
// thrown down, blood, bullets in flight, and the street in fog behind them.
constexpr const char* PlayLevel = "levels/2_the_saloon.json";
constexpr int PlayFrame = 60;

struct Pictures {
    Engine::FrameImage start;
    Engine::FrameImage play;
    bool es = false;
    int glErrors = 0;
};

// The shipped game from a fresh install, the bot playing, drawn into a hidden window with the context
// asked for: the tutorial screen after three frames and a moment of a fight.
Pictures Draw(bool gles, std::string& error) {
    Pictures pictures;
    RenderTests::OffscreenContext context(Screen, gles);
    if (!context.Ready()) {
        error = context.Error();
        return pictures;
    }
    pictures.es = Engine::GlContextIsEs();
    Testing::TempDir folder;
    Engine::EngineSettings settings;
    settings.assets = PRAIRIE_SOURCE_ASSETS;
    settings.prefsFile = folder.Path() / "prefs.json";
    settings.offline = true;
    Engine::Runtime runtime(settings);
    Prairie::RegisterGameTypes(runtime.Types());
    runtime.GetServices().input->SetScreenSize(Screen);
    Engine::Renderer& renderer = Engine::AddRenderer(runtime, Screen);
    Prairie::SessionOptions options;
    options.autoplay = true;
    options.fresh = true;
    options.level = PlayLevel;
    Prairie::PlaySession session(runtime, options);
    if (Engine::Status status = session.Begin(); !status) {
        error = status.GetError().ToString();
        return pictures;
    }
    for (int frame = 1; frame <= PlayFrame; ++frame) {
        session.BeforeFrame();
        runtime.Frame(1.0f / 60.0f);
        session.AfterFrame();
        if (frame == 3)
            pictures.start = renderer.ReadFrame();
    }
    pictures.play = renderer.ReadFrame();
    pictures.glErrors = renderer.GlErrorCount();
    return pictures;
}

// Pixels whose channels differ by more than `tolerance` (of 255).
int DifferentPixels(const Engine::FrameImage& a, const Engine::FrameImage& b, int tolerance) {
    int different = 0;
    for (int y = 0; y < a.size.y; ++y)
        for (int x = 0; x < a.size.x; ++x) {
            const glm::ivec4 delta = glm::abs(glm::ivec4(a.Pixel({x, y})) - glm::ivec4(b.Pixel({x, y})));
            if (std::max({delta.r, delta.g, delta.b}) > tolerance)
                ++different;
        }
    return different;
}

TEST(EsRender, TheShippedGameLooksTheSameOnOpenGlEsAsOnDesktopOpenGl) {
    std::string error;
    const Pictures desktop = Draw(false, error);
    if (!error.empty())
        GTEST_SKIP() << "no desktop GL context: " << error;
    const Pictures es = Draw(true, error);
    if (!error.empty())
        GTEST_SKIP() << "no OpenGL ES context: " << error;

    EXPECT_FALSE(desktop.es);
    EXPECT_TRUE(es.es);
    EXPECT_EQ(desktop.glErrors, 0);
    EXPECT_EQ(es.glErrors, 0);
    struct Case {
        const char* name;
        const Engine::FrameImage& desktop;
        const Engine::FrameImage& es;
    };
    const Case cases[] = {{"start screen", desktop.start, es.start}, {"play", desktop.play, es.play}};
    for (const Case& c : cases) {
        ASSERT_EQ(c.desktop.size, Screen) << c.name;
        ASSERT_EQ(c.es.size, Screen) << c.name;
        EXPECT_EQ(DifferentPixels(c.desktop, c.es, 4), 0) << c.name;
        // Not two empty pictures: the sky is at the top.
        const glm::u8vec4 sky = c.es.Pixel({Screen.x / 2, Screen.y - 2});
        EXPECT_GT(sky.b, sky.r + 40) << c.name;
    }
}

} // namespace
