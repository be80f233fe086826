/*
 * Checks the arithmetic that fits a 9:16 picture into a window and maps pointer positions onto it,
 * and the parsing of a window size given as text. Letterbox yields the picture's origin and size
 * in drawable pixels; WindowToGame and OnPicture then work from that rectangle. Each test runs a
 * table of worked cases.
 */
#include "engine/app/Letterbox.h"
#include "engine/app/WindowSettings.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using Engine::ViewportRect;

TEST(Letterbox, KeepsThePicturePortraitWithBarsOnTheLongSide) {
    struct Case {
        glm::ivec2 drawable, origin, size;
    };
    // For 1000x1000 the width is 1000 * 9 / 16 = 562.5, rounded to 563, and the left bar is (1000
    // - 563) / 2 = 218.5, cut to 218. The size never falls below one pixel.
    const Case cases[] = {
        {{540, 960}, {0, 0}, {540, 960}},     // exactly 9:16, no bars
        {{1080, 1920}, {0, 0}, {1080, 1920}}, // a high-density 9:16 drawable
        {{1000, 1000}, {218, 0}, {563, 1000}},
        {{1920, 1080}, {656, 0}, {608, 1080}}, // landscape: bars left and right
        {{540, 1200}, {0, 120}, {540, 960}},   // taller: bars above and below
        {{541, 960}, {0, 0}, {540, 960}},      // a pixel too wide still keeps the picture whole
        {{0, 0}, {0, 0}, {1, 1}},              // a collapsed window gives a picture of one pixel
    };
    for (const Case& c : cases) {
        const ViewportRect picture = Engine::Letterbox(c.drawable);
        EXPECT_EQ(picture.origin, c.origin) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(picture.size, c.size) << c.drawable.x << "x" << c.drawable.y;
    }
}

TEST(Letterbox, MapsWindowPointsToGamePixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        glm::ivec2 window, drawable;
        glm::vec2 point, game;
    };
    // A point is scaled from window to drawable, turned upside down and moved by the picture's
    // origin. So {228, 980} in the square window gives 228 - 218 = 10 and 1000 - 980 = 20, and
    // {270, 130} in the tall one gives 1200 - 130 - 120 = 950. Points on a bar are not clamped,
    // hence the -118.
    const Case cases[] = {
        {"top-left corner", {540, 960}, {540, 960}, {0, 0}, {0, 960}},
        {"centre", {540, 960}, {540, 960}, {270, 480}, {270, 480}},
        {"near the bottom", {540, 960}, {540, 960}, {10, 950}, {10, 10}},
        {"high density doubles", {540, 960}, {1080, 1920}, {270, 480}, {540, 960}},
        {"beside the side bar", {1000, 1000}, {1000, 1000}, {228, 980}, {10, 20}},
        {"on the left bar", {1000, 1000}, {1000, 1000}, {100, 500}, {-118, 500}},
        {"under the top bar", {540, 1200}, {540, 1200}, {270, 130}, {270, 950}},
    };
    for (const Case& c : cases) {
        const ViewportRect picture = Engine::Letterbox(c.drawable);
        const glm::vec2 game = Engine::WindowToGame(c.point, c.window, c.drawable, picture);
        EXPECT_FLOAT_EQ(game.x, c.game.x) << c.name;
        EXPECT_FLOAT_EQ(game.y, c.game.y) << c.name;
    }
    const ViewportRect picture = Engine::Letterbox({1000, 1000});
    EXPECT_TRUE(Engine::OnPicture({10, 20}, picture));
    EXPECT_FALSE(Engine::OnPicture({-118, 500}, picture));
    EXPECT_FALSE(Engine::OnPicture({564, 500}, picture));
}

TEST(WindowSize, ReadsWidthByHeight) {
    struct Case {
        const char* text;
        std::optional<glm::ivec2> size;
    };
    // The whole text must match, with both numbers above zero; 99999999999 does not fit in a
    // 32-bit int and is refused.
    const Case cases[] = {
        {"540x960", glm::ivec2(540, 960)},
        {"720X1280", glm::ivec2(720, 1280)},
        {"540", std::nullopt},
        {"x960", std::nullopt},
        {"540x", std::nullopt},
        {"0x960", std::nullopt},
        {"-540x960", std::nullopt},
        {"540x960x2", std::nullopt},
        {"540 x 960", std::nullopt},
        {"99999999999x960", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::ParseWindowSize(c.text), c.size) << c.text;
}

} // namespace
