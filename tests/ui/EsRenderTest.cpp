#include "engine/app/EngineModules.h"
#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/FrameImage.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/GlApi.h"
#include "game/GameTypes.h"
#include "support/EngineFixture.h"
#include "tools/PlaySession.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace {

constexpr glm::ivec2 Screen{540, 960};
// The saloon's first fight when the play picture is taken: an explosion's fire and smoke, bandits
// thrown down, blood, bullets in flight, and the street in fog behind them.
constexpr const char* PlayLevel = "levels/2_the_saloon.json";
constexpr int PlayFrame = 60;

// The shipped game from a fresh install, the bot playing `level`, drawn by a renderer on the current
// GL context or not drawn at all; with `traced`, the run's trace goes to a file in its folder.
class BotRun {
public:
    BotRun(const char* level, bool drawn, bool traced) {
        Engine::EngineSettings settings;
        settings.assets = PRAIRIE_SOURCE_ASSETS;
        settings.prefsFile = _folder.Path() / "prefs.json";
        settings.offline = true;
        _runtime = std::make_unique<Engine::Runtime>(settings);
        Prairie::RegisterGameTypes(_runtime->Types());
        _runtime->GetServices().input->SetScreenSize(Screen);
        if (drawn)
            _renderer = &Engine::AddRenderer(*_runtime, Screen);
        Prairie::SessionOptions options;
        options.autoplay = true;
        options.fresh = true;
        options.level = level;
        if (traced)
            options.traceFile = TraceFile().string();
        _session = std::make_unique<Prairie::PlaySession>(*_runtime, options);
    }

    Engine::Status Begin() { return _session->Begin(); }
    // One frame of 1/60 s; false once the run is over.
    bool Frame() {
        _session->BeforeFrame();
        _runtime->Frame(1.0f / 60.0f);
        return _session->AfterFrame();
    }
    Engine::Renderer& GetRenderer() { return *_renderer; }
    // The trace so far; whole once the run is destroyed or over.
    std::string Trace() const {
        std::ifstream in(TraceFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Ends the session, which closes its trace.
    void End() { _session.reset(); }

private:
    std::filesystem::path TraceFile() const { return _folder.Path() / "trace.jsonl"; }

    Testing::TempDir _folder;
    std::unique_ptr<Engine::Runtime> _runtime;
    Engine::Renderer* _renderer = nullptr;
    std::unique_ptr<Prairie::PlaySession> _session;
};

struct Pictures {
    Engine::FrameImage start;
    Engine::FrameImage play;
    bool es = false;
    int glErrors = 0;
};

// The bot playing the saloon, drawn into a hidden window with the context asked for: the tutorial
// screen after three frames and a moment of a fight.
Pictures Draw(bool gles, std::string& error) {
    Pictures pictures;
    RenderTests::OffscreenContext context(Screen, gles);
    if (!context.Ready()) {
        error = context.Error();
        return pictures;
    }
    pictures.es = Engine::GlContextIsEs();
    BotRun run(PlayLevel, true, false);
    if (Engine::Status status = run.Begin(); !status) {
        error = status.GetError().ToString();
        return pictures;
    }
    for (int frame = 1; frame <= PlayFrame; ++frame) {
        run.Frame();
        if (frame == 3)
            pictures.start = run.GetRenderer().ReadFrame();
    }
    pictures.play = run.GetRenderer().ReadFrame();
    pictures.glErrors = run.GetRenderer().GlErrorCount();
    return pictures;
}

// The frames `frames` (in increasing order) of the bot playing `level`, drawn into a hidden window with
// the context asked for.
std::vector<Engine::FrameImage> DrawFrames(bool gles, const char* level, const std::vector<int>& frames,
                                           std::string& error) {
    std::vector<Engine::FrameImage> pictures;
    RenderTests::OffscreenContext context(Screen, gles);
    if (!context.Ready()) {
        error = context.Error();
        return pictures;
    }
    BotRun run(level, true, false);
    if (Engine::Status status = run.Begin(); !status) {
        error = status.GetError().ToString();
        return pictures;
    }
    for (int frame = 1; frame <= frames.back(); ++frame) {
        run.Frame();
        if (std::find(frames.begin(), frames.end(), frame) != frames.end())
            pictures.push_back(run.GetRenderer().ReadFrame());
    }
    if (run.GetRenderer().GlErrorCount() != 0)
        error = "GL errors while drawing";
    return pictures;
}

Engine::FrameImage LoadPng(const std::filesystem::path& file) {
    Engine::FrameImage image;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels)
        return image;
    image.size = {width, height};
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

// How far two pictures of one size are apart: the mean over pixels of each colour channel's difference.
glm::dvec3 MeanDifference(const Engine::FrameImage& a, const Engine::FrameImage& b) {
    glm::dvec3 sum{0.0};
    for (int y = 0; y < a.size.y; ++y)
        for (int x = 0; x < a.size.x; ++x)
            sum += glm::dvec3(glm::abs(glm::ivec3(a.Pixel({x, y})) - glm::ivec3(b.Pixel({x, y}))));
    return sum / static_cast<double>(a.size.x * a.size.y);
}

// The trace of the bot's first `frames` frames in the saloon, drawn into a hidden window or not drawn.
std::string PlayedTrace(const char* level, bool drawn, int frames, std::string& error) {
    std::unique_ptr<RenderTests::OffscreenContext> context;
    if (drawn) {
        context = std::make_unique<RenderTests::OffscreenContext>(Screen);
        if (!context->Ready()) {
            error = context->Error();
            return "";
        }
    }
    BotRun run(level, drawn, true);
    if (Engine::Status status = run.Begin(); !status) {
        error = status.GetError().ToString();
        return "";
    }
    for (int frame = 0; frame < frames && run.Frame(); ++frame) {
    }
    run.End();
    return run.Trace();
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

// Drawing looks at the game and never changes it: a run drawn in a window with a fixed step is the
// same run as headless, so a run recorded in a window replays headless. Four seconds of Dusty Road see
// bandits shot down, lying as ragdolls over the shadows' ground below them, and one getting up.
TEST(EsRender, DrawingTheGameDoesNotChangeHowItPlays) {
    constexpr int Frames = 240;
    constexpr const char* Level = "levels/1_dusty_road.json";
    std::string error;
    const std::string undrawn = PlayedTrace(Level, false, Frames, error);
    ASSERT_TRUE(error.empty()) << error;
    const std::string drawn = PlayedTrace(Level, true, Frames, error);
    if (!error.empty())
        GTEST_SKIP() << "no GL context: " << error;
    ASSERT_NE(undrawn.find("\"enemy up\""), std::string::npos) << "a bandit got up in the run";
    EXPECT_EQ(drawn, undrawn);
}

// Drawing meshes in batches, leaving out what the camera cannot see and giving far round meshes fewer
// faces must not change the picture: the shipped start screen, the saloon's fight and the busiest
// level's opening, on both contexts, match what drawing every mesh on its own with its full faces drew
// (the pictures under tests/fixtures/render, written by PRAIRIE_WRITE_RENDER_REFERENCES=1 on desktop GL).
TEST(EsRender, BatchedDrawingLooksAsDrawingEveryMeshOnItsOwnDid) {
    struct Shot {
        int frame;
        const char* file;
    };
    struct Run {
        const char* level;
        std::vector<Shot> shots;
    };
    const Run runs[] = {
        {"levels/2_the_saloon.json", {{3, "saloon_start.png"}, {PlayFrame, "saloon_fight.png"}}},
        {"levels/19_final_showdown.json", {{120, "showdown_opening.png"}}},
    };
    const std::filesystem::path folder = std::filesystem::path(PRAIRIE_TEST_FIXTURES) / "render";
    const bool write = std::getenv("PRAIRIE_WRITE_RENDER_REFERENCES") != nullptr;
    for (bool gles : {false, true}) {
        if (write && gles)
            continue;
        for (const Run& run : runs) {
            std::vector<int> frames;
            for (const Shot& shot : run.shots)
                frames.push_back(shot.frame);
            std::string error;
            const std::vector<Engine::FrameImage> drawn = DrawFrames(gles, run.level, frames, error);
            if (drawn.empty())
                GTEST_SKIP() << "no GL context: " << error;
            ASSERT_TRUE(error.empty()) << error;
            for (size_t at = 0; at < run.shots.size(); ++at) {
                const std::filesystem::path file = folder / run.shots[at].file;
                if (write) {
                    std::filesystem::create_directories(folder);
                    ASSERT_TRUE(Engine::WritePng(file, drawn[at]));
                    continue;
                }
                const Engine::FrameImage expected = LoadPng(file);
                ASSERT_EQ(expected.size, Screen) << file;
                const glm::dvec3 difference = MeanDifference(drawn[at], expected);
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_LE(difference[channel], 2.0) << file << (gles ? " on ES" : " on desktop GL");
            }
        }
    }
}

} // namespace
