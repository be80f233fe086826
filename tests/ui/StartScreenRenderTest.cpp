#include "core/GameState.h"
#include "engine/app/EngineModules.h"
#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Environment.h"
#include "engine/render/FrameImage.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/EcsStartup.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedGame.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Prairie;

constexpr glm::ivec2 Screen{540, 960};

glm::vec3 Colour(glm::u8vec4 pixel) {
    return glm::vec3(pixel) / 255.0f;
}

// The pixels of a screen rectangle, shrunk by `inset` on every side so that edge blending stays out.
template <class Visit> void ForEachPixel(const Engine::ScreenRect& rect, int inset, Visit visit) {
    const glm::ivec2 low = glm::ivec2(glm::ceil(rect.min)) + inset;
    const glm::ivec2 high = glm::ivec2(glm::floor(rect.max)) - inset;
    for (int y = low.y; y < high.y; ++y)
        for (int x = low.x; x < high.x; ++x)
            visit(glm::ivec2{x, y});
}

struct StartScreenCase {
    const char* name;
    int storedLevel;
    bool tutorial; // else the start hint
    const char* card;
};

void PrintTo(const StartScreenCase& c, std::ostream* out) {
    *out << c.name;
}

// The shipped game scene drawn by the real renderer into a hidden window, from a fresh preference file.
class StartScreenRenderTest : public ::testing::TestWithParam<StartScreenCase> {
protected:
    void SetUp() override {
        context = std::make_unique<RenderTests::OffscreenContext>(Screen);
        if (!context->Ready())
            GTEST_SKIP() << "no GL context: " << context->Error();
        // Offline: no banner arrives while the test looks at the picture.
        game = std::make_unique<Testing::ShippedGame>(1, true);
        runtime = &game->Runtime();
        runtime->GetServices().input->SetScreenSize(Screen);
        renderer = &Engine::AddRenderer(*runtime, Screen);
    }
    void TearDown() override {
        game.reset();
        context.reset();
    }

    // Loads the game scene with `level` stored as the level to play and draws its first frames.
    Engine::FrameImage DrawStartScreen(int level) {
        if (level > 0)
            GameState::SetCurrentLevel(*runtime->GetServices().prefs, level);
        EXPECT_TRUE(runtime->LoadScene(0).Ok());
        for (int frame = 0; frame < 3; ++frame)
            runtime->Frame(1.0f / 60.0f);
        return renderer->ReadFrame();
    }
    GameUI& Screens() { return *runtime->CurrentScene().FindBehaviour<EcsStartup>()->Screens(); }

    std::unique_ptr<RenderTests::OffscreenContext> context;
    std::unique_ptr<Testing::ShippedGame> game;
    Engine::Runtime* runtime = nullptr;
    Engine::Renderer* renderer = nullptr;
};

TEST_P(StartScreenRenderTest, ShowsTheSkyAndTheFirstScreensCardWithItsTexts) {
    const StartScreenCase& c = GetParam();
    const Engine::FrameImage frame = DrawStartScreen(c.storedLevel);
    ASSERT_EQ(frame.size, Screen);
    GameUI& ui = Screens();
    Engine::SceneObject& screen = c.tutorial ? ui.tutorialPanel->Object() : *ui._startHint;
    ASSERT_TRUE(screen.ActiveInScene());

    // The top of the picture is sky, near the gradient's top colour.
    const Engine::Environment* air = runtime->CurrentScene().FindBehaviour<Engine::Environment>();
    ASSERT_NE(air, nullptr);
    const glm::vec3 skyTop(air->skyTop);
    const glm::vec3 skyHorizon(air->skyHorizon);
    for (int x : {2, Screen.x / 2, Screen.x - 3}) {
        const glm::vec3 top = Colour(frame.Pixel({x, Screen.y - 2}));
        EXPECT_LT(glm::distance(top, skyTop), glm::distance(top, skyHorizon)) << "x " << x;
        EXPECT_LT(glm::distance(top, skyTop), 0.15f) << "x " << x;
    }

    // The card is drawn where the layout puts it: its translucent colour over whatever is behind lies
    // between colour*alpha and colour*alpha + (1 - alpha) in every channel. Its texts cover a part of it.
    Engine::SceneObject* card = screen.FindByPath(c.card);
    ASSERT_NE(card, nullptr);
    const Engine::Image* image = card->GetBehaviour<Engine::Image>();
    ASSERT_NE(image, nullptr);
    const glm::vec3 low = glm::vec3(image->color) * image->color.a - 2.0f / 255.0f;
    const glm::vec3 high = low + (1.0f - image->color.a) + 4.0f / 255.0f;
    int cardPixels = 0;
    int total = 0;
    ForEachPixel(Engine::ScreenRectOf(*card), 2, [&](glm::ivec2 point) {
        const glm::vec3 pixel = Colour(frame.Pixel(point));
        ++total;
        if (glm::all(glm::greaterThanEqual(pixel, low)) && glm::all(glm::lessThanEqual(pixel, high)))
            ++cardPixels;
    });
    ASSERT_GT(total, 0);
    EXPECT_GT(cardPixels, total * 6 / 10) << cardPixels << " of " << total;

    // Every text of the card is drawn: its rectangle holds pixels of its colour.
    const std::vector<Engine::Text*> texts = card->GetBehavioursInChildren<Engine::Text>();
    ASSERT_FALSE(texts.empty());
    for (const Engine::Text* text : texts) {
        int inked = 0;
        ForEachPixel(Engine::ScreenRectOf(text->Object()), 0, [&](glm::ivec2 point) {
            if (glm::distance(Colour(frame.Pixel(point)), glm::vec3(text->color)) < 0.03f)
                ++inked;
        });
        EXPECT_GT(inked, 20) << "\"" << text->text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedGame, StartScreenRenderTest,
                         ::testing::Values(StartScreenCase{"TutorialOnAFreshInstall", 0, true, "Card"},
                                           StartScreenCase{"StartHintOnALaterLevel", 1, false, "Banner"}),
                         [](const ::testing::TestParamInfo<StartScreenCase>& info) {
                             return info.param.name;
                         });

} // namespace
