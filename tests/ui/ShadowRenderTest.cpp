/*
 * Renders one frozen moment of a running level twice, with and without shadows, and compares the
 * two pictures pixel by pixel. Pixels inside the play information rectangle must match, while
 * enough of the others must be darker. The whole comparison is done once on desktop GL and once on
 * GL ES.
 */
#include "core/GameState.h"
#include "engine/app/EngineModules.h"
#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/FrameImage.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "game/EcsStartup.h"
#include "support/game/ShippedGame.h"
#include "ui/Hud.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Prairie;

constexpr glm::ivec2 Screen{540, 960};

// Sum of the three colour channels, 0 to 765; alpha is left out.
int Brightness(glm::u8vec4 pixel) {
    return int(pixel.r) + int(pixel.g) + int(pixel.b);
}

// The same moment of play drawn with the sun's shadows and without: the shadows darken the ground
// under and beside the bandits and the buildings, and leave the screen layer exactly as it was.
TEST(ShadowRender, TheShadowPassDarkensTheWorldAndNotTheInterface) {
    for (const bool gles : {false, true}) {
        // Declared before the game so that it is destroyed after it, while the renderer still
        // needs a context to release what it holds.
        auto context = std::make_unique<RenderTests::OffscreenContext>(Screen, gles);
        if (!context->Ready())
            GTEST_SKIP() << "no GL context: " << context->Error();
        Testing::ShippedGame game(1, true);
        Engine::Runtime& runtime = game.Runtime();
        runtime.GetServices().input->SetScreenSize(Screen);
        Engine::Renderer& renderer = Engine::AddRenderer(runtime, Screen);
        // Stored before the scene loads, so that loading starts from this level.
        GameState::SetCurrentLevel(*runtime.GetServices().prefs, 2);
        ASSERT_TRUE(runtime.LoadScene(0).Ok());
        runtime.Frame(1.0f / 60.0f);
        runtime.CurrentScene().FindBehaviour<EcsStartup>()->OnStart();
        for (int frame = 0; frame < 30; ++frame)
            runtime.Frame(1.0f / 60.0f);

        // No runtime frame runs between the two draws, so nothing moves and any difference comes
        // from the quality setting.
        renderer.SetQuality({true, 1.0f});
        renderer.Draw();
        const Engine::FrameImage shadowed = renderer.ReadFrame();
        renderer.SetQuality({false, 1.0f});
        renderer.Draw();
        const Engine::FrameImage plain = renderer.ReadFrame();
        ASSERT_EQ(renderer.GlErrorCount(), 0);

        const UI::Hud& hud = *runtime.CurrentScene().FindBehaviour<UI::Hud>();
        // With the panel hidden, an unchanged rectangle would prove nothing about the interface.
        ASSERT_TRUE(hud._playInfo && hud._playInfo->ActiveInScene());
        const Engine::ScreenRect info = Engine::ScreenRectOf(*hud._playInfo.Get());
        int darker = 0, interfaceChanged = 0;
        for (int y = 0; y < Screen.y; ++y)
            for (int x = 0; x < Screen.x; ++x) {
                // Positive where the shadowed picture is darker: plain (120, 130, 90) sums to 340
                // and shadowed (90, 100, 70) to 260, so 80 passes the threshold of 30.
                const int difference = Brightness(plain.Pixel({x, y})) - Brightness(shadowed.Pixel({x, y}));
                const glm::vec2 point(float(x) + 0.5f, float(y) + 0.5f);
                if (Engine::Contains(info, point))
                    interfaceChanged += difference != 0;
                else if (difference > 30)
                    ++darker;
            }
        EXPECT_EQ(interfaceChanged, 0) << (gles ? "ES" : "desktop GL");
        // One percent of the picture: 540 * 960 / 100 is 5184 pixels.
        EXPECT_GT(darker, Screen.x * Screen.y / 100) << (gles ? "ES" : "desktop GL") << ": shadows fall";
    }
}

} // namespace
