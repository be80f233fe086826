/*
 * Checks text layout, rectangles and the font atlas on the CPU, without a window or GL context.
 * DrawText and FillRect add vertices to the painter's list, Bounds reduces that list to the box it
 * covers, and the tests compare the box with the rectangle they asked for. The list grows until
 * Clear is called, so a test that draws more than once must clear it in between. The y axis points
 * up, so the top of a rectangle is its max.y.
 */
#include "engine/render/ScreenPainter.h"

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Engine::ScreenRect;
using Engine::TextAlign;
using Engine::TextStyle;
using Engine::TextVerticalAlign;

// Starts with min above max, so the first vertex replaces both. An empty list returns that
// inverted box, whose extents are negative, so check for vertices first where an upper limit alone
// would pass.
ScreenRect Bounds(const std::vector<Engine::ScreenVertex>& vertices) {
    ScreenRect bounds{glm::vec2(std::numeric_limits<float>::max()),
                      glm::vec2(-std::numeric_limits<float>::max())};
    for (const Engine::ScreenVertex& vertex : vertices) {
        bounds.min = glm::min(bounds.min, vertex.position);
        bounds.max = glm::max(bounds.max, vertex.position);
    }
    return bounds;
}

class ScreenPainterTest : public ::testing::Test {
protected:
    // Declared before the painter, whose initialiser uses it; members are built in this order.
    Engine::FontAtlas fonts{std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / Engine::FontAtlas::AssetFolder};
    Engine::ScreenPainter painter{fonts, {540, 960}};
};

TEST_F(ScreenPainterTest, BothFacesAreBakedIntoTheAtlas) {
    // These stop the test when a face is missing, since everything after them compares glyphs of
    // both faces.
    ASSERT_TRUE(fonts.HasFace(false));
    ASSERT_TRUE(fonts.HasFace(true));
    const auto regular = fonts.Glyph(false, 'W', 48);
    const auto bold = fonts.Glyph(true, 'W', 48);
    EXPECT_GT(regular.advance, 0.0f);
    EXPECT_GT(bold.advance, regular.advance);
    EXPECT_GE(regular.uvMax.y, 0.0f);
    EXPECT_LE(regular.uvMin.y, 0.5f); // regular in the top half of the atlas
    EXPECT_GE(bold.uvMax.y, 0.5f);
    // Characters beyond the atlas draw as a question mark rather than nothing or garbage.
    EXPECT_FLOAT_EQ(fonts.Glyph(false, 0x4E2D, 48).advance, fonts.Glyph(false, '?', 48).advance);
    // The screens' symbols are baked too, each in its own face's half: stars, a heart, the arrows.
    for (const bool face : {false, true})
        for (const uint32_t symbol : {0x2605u, 0x2606u, 0x2665u, 0x25B2u, 0x25BAu, 0x25BCu, 0x25C4u}) {
            // An unknown character gets the question mark's glyph, so a different place in the
            // atlas shows that the symbol itself was baked. The upper half must hold it for the
            // regular face, the lower for the bold one.
            const auto glyph = fonts.Glyph(face, symbol, 48);
            EXPECT_GT(glyph.max.x - glyph.min.x, 10.0f) << std::hex << symbol;
            EXPECT_NE(glyph.uvMin, fonts.Glyph(face, '?', 48).uvMin) << std::hex << symbol;
            EXPECT_EQ(glyph.uvMin.y > 0.5f, face) << std::hex << symbol;
        }
}

// A phone has no system font folder: the faces are read from the assets folder a package ships, and
// from nowhere else.
TEST(FontAtlas, ReadsItsFacesFromTheGivenAssetsFolderOnly) {
    const std::filesystem::path shipped = std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / "fonts";
    Testing::TempDir packaged;
    Testing::TempDir empty;
    // Only the two font files are copied, so the atlas built from this folder has nothing else
    // there to lean on.
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        std::filesystem::copy_file(shipped / face, packaged.Path() / face);
    EXPECT_TRUE(std::filesystem::is_regular_file(shipped / "LICENSE")) << "the licence travels with them";

    const Engine::FontAtlas moved(packaged.Path());
    EXPECT_TRUE(moved.HasFace(false));
    EXPECT_TRUE(moved.HasFace(true));
    EXPECT_GT(moved.Glyph(false, 'A', 48).advance, 0.0f);
    // Quiet while an atlas is built from a folder without fonts, and switched back at once so that
    // later messages are seen. Missing faces do not stop the constructor; HasFace reports them.
    Engine::Log::SetQuiet(true);
    const Engine::FontAtlas none(empty.Path());
    Engine::Log::SetQuiet(false);
    EXPECT_FALSE(none.HasFace(false));
    EXPECT_FALSE(none.HasFace(true));
}

TEST_F(ScreenPainterTest, TextIsPlacedInsideItsRectangleAsAligned) {
    // 340 wide and 100 high, with its middle at x = 270.
    const ScreenRect rect{{100, 200}, {440, 300}};
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
    };
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top},
        {TextAlign::Center, TextVerticalAlign::Middle},
        {TextAlign::Right, TextVerticalAlign::Bottom},
        {TextAlign::Center, TextVerticalAlign::Top},
    };
    for (const Case& c : cases) {
        // Without this the bounds would also take in the text of the cases before.
        painter.Clear();
        TextStyle style;
        style.size = 40;
        style.align = c.align;
        style.verticalAlign = c.vertical;
        painter.DrawText("High Noon", rect, style);
        ASSERT_FALSE(painter.Vertices().empty());
        const ScreenRect ink = Bounds(painter.Vertices());
        // One unit of slack on each side, for glyph edges that reach slightly past the layout.
        EXPECT_GE(ink.min.x, rect.min.x - 1);
        EXPECT_LE(ink.max.x, rect.max.x + 1);
        EXPECT_GE(ink.min.y, rect.min.y - 1);
        EXPECT_LE(ink.max.y, rect.max.y + 1);
        const float centreX = (ink.min.x + ink.max.x) * 0.5f;
        if (c.align == TextAlign::Left) {
            EXPECT_LT(ink.min.x - rect.min.x, 8.0f);
        }
        if (c.align == TextAlign::Right) {
            EXPECT_LT(rect.max.x - ink.max.x, 8.0f);
        }
        if (c.align == TextAlign::Center) {
            EXPECT_NEAR(centreX, 270.0f, 4.0f);
        }
        // The ink may stop a little short of the edge, because the letters do not fill the full
        // height of their line.
        if (c.vertical == TextVerticalAlign::Top) {
            EXPECT_LT(rect.max.y - ink.max.y, 12.0f);
        }
        if (c.vertical == TextVerticalAlign::Bottom) {
            EXPECT_LT(ink.min.y - rect.min.y, 14.0f);
        }
    }
}

TEST_F(ScreenPainterTest, LongTextWrapsAtTheRectangleWidth) {
    TextStyle style;
    style.size = 30;
    const std::string sentence = "Tap the bandit to shoot him before he reaches you";
    const ScreenRect narrow{{0, 0}, {200, 600}};
    painter.DrawText(sentence, narrow, style);
    const ScreenRect ink = Bounds(painter.Vertices());
    EXPECT_LE(ink.max.x - ink.min.x, 200.0f);
    // At size 30 the ink must be over 90 high, which a single line cannot reach.
    EXPECT_GT(ink.max.y - ink.min.y, 3 * style.size); // several lines
    // Measured without wrapping, the sentence is wider than the rectangle, so the breaks above
    // were really needed.
    EXPECT_GT(painter.MeasureText(sentence, style.size, false), 200.0f);

    painter.Clear();
    // Both words would fit on one line of 540, so only the line break in the text can make the ink
    // taller than one line.
    painter.DrawText("one\ntwo", {{0, 0}, {540, 600}}, style);
    EXPECT_GT(Bounds(painter.Vertices()).max.y - Bounds(painter.Vertices()).min.y, style.size);
}

TEST_F(ScreenPainterTest, EmptyOrInvisibleShapesAddNothing) {
    // A rectangle from x = 10 to 10 has no width, the next has zero alpha, and the text has no
    // characters: three ways to draw nothing.
    painter.FillRect({{10, 10}, {10, 50}}, {1, 1, 1, 1});
    painter.FillRect({{10, 10}, {50, 50}}, {1, 1, 1, 0});
    painter.DrawText("", {{0, 0}, {100, 100}}, TextStyle{});
    EXPECT_TRUE(painter.Vertices().empty());
    painter.FillRect({{10, 10}, {50, 50}}, {1, 0, 0, 1});
    // Two triangles of three vertices each.
    EXPECT_EQ(painter.Vertices().size(), 6u);
}

} // namespace
