/*
 * Checks where widgets end up on screen, what is drawn and in which order, and how a layout file
 * turns into widgets. Rectangles are worked out from the parent's rectangle, the anchors and the
 * offsets, the offsets being multiplied by the canvas scale. Most tests build a small scene in
 * code and ask the widgets directly, without stepping the engine. The layout file tests write JSON
 * into the fixture's folder and load it as a scene, then check the fields or the reported error.
 */
#include "UiTestScene.h"
#include "engine/app/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace UiTests {
namespace {

// Compares the four edges separately, with the small tolerance of a float comparison, and puts the
// case name in the message because many cases share these lines.
void ExpectRect(const Engine::ScreenRect& rect, glm::vec2 min, glm::vec2 max, const char* name) {
    EXPECT_FLOAT_EQ(rect.min.x, min.x) << name;
    EXPECT_FLOAT_EQ(rect.min.y, min.y) << name;
    EXPECT_FLOAT_EQ(rect.max.x, max.x) << name;
    EXPECT_FLOAT_EQ(rect.max.y, max.y) << name;
}

TEST(UiRect, AnchorsInTheParentAndOffsetsScaledWithTheScreen) {
    // Rectangles as (min x, min y, max x, max y).
    struct Case {
        const char* name;
        glm::vec2 screen;
        glm::vec4 anchors, offsets, expected;
    };
    // Anchors are fractions of the parent, and the offsets are added to them in scaled pixels. The
    // centred box has its anchor at (270, 480), so its left edge is 270 - 100 = 170. On the
    // doubled screen the anchor is (540, 960) and the offset counts twice: 540 - 200 = 340. At
    // 1080 by 960 the width would allow 2 but the height just 1, so the scale is 1 and the top
    // edge is 960 - 10 = 950.
    const Case cases[] = {
        {"fills the screen", {540, 960}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 540, 960}},
        {"a bar along the bottom", {540, 960}, {0, 0, 1, 0}, {20, 10, -20, 110}, {20, 10, 520, 110}},
        {"a centred box", {540, 960}, {.5f, .5f, .5f, .5f}, {-100, -50, 100, 50}, {170, 430, 370, 530}},
        {"twice the screen", {1080, 1920}, {.5f, .5f, .5f, .5f}, {-100, -50, 100, 50}, {340, 860, 740, 1060}},
        {"scaled by the narrower side", {1080, 960}, {0, 1, 0, 1}, {10, -60, 110, -10}, {10, 900, 110, 950}},
    };
    for (const Case& c : cases) {
        UiScene ui;
        ui.GetInput().SetScreenSize(c.screen);
        // Created directly because Widget() pins both anchors to the bottom-left corner.
        Engine::SceneObject& object = ui.Scene().CreateObject("Box", &ui.canvas.Node());
        auto& rect = object.AddBehaviour<Engine::UiRect>();
        rect.anchorMin = {c.anchors.x, c.anchors.y};
        rect.anchorMax = {c.anchors.z, c.anchors.w};
        rect.offsetMin = {c.offsets.x, c.offsets.y};
        rect.offsetMax = {c.offsets.z, c.offsets.w};
        ExpectRect(rect.Rect(), {c.expected.x, c.expected.y}, {c.expected.z, c.expected.w}, c.name);
    }
}

TEST(UiRect, NestsInTheParentRectAndObjectsWithoutOneFillTheirParent) {
    UiScene ui;
    Engine::SceneObject& panel = ui.Widget("Panel", {100, 200}, {500, 600});
    // Holder has no UiRect and so passes the panel's rectangle on to its child unchanged.
    Engine::SceneObject& holder = ui.Scene().CreateObject("Holder", &panel.Node());
    Engine::SceneObject& half = ui.Scene().CreateObject("Half", &holder.Node());
    auto& rect = half.AddBehaviour<Engine::UiRect>();
    // The fields left alone keep their defaults, which stretch to the parent's top right. Half of
    // 100 to 500 starts at 300, and the inset of 10 ends it at 490 across and 590 up.
    rect.anchorMin = {0.5f, 0.0f};
    rect.offsetMax = {-10, -10};
    ExpectRect(Engine::ScreenRectOf(holder), {100, 200}, {500, 600}, "no rect");
    ExpectRect(rect.Rect(), {300, 200}, {490, 590}, "right half, inset at the top right");
}

TEST(UiImage, FillsFromItsOriginByTheClampedAmount) {
    using Engine::FillDirection;
    using Engine::FillOrigin;
    struct Case {
        const char* name;
        FillDirection direction;
        FillOrigin origin;
        float amount;
        glm::vec2 min, max;
    };
    // The bar is 200 wide, so 0.25 fills 50 pixels: 100 to 150 from the start, 250 to 300 from the
    // end. Amounts are clamped to 0 and 1, so -1 leaves a rectangle of zero width at the left
    // edge. Without a direction the amount is ignored.
    const Case cases[] = {
        {"no fill draws whole", FillDirection::None, FillOrigin::Start, 0.25f, {100, 100}, {300, 200}},
        {"from the left", FillDirection::Horizontal, FillOrigin::Start, 0.25f, {100, 100}, {150, 200}},
        {"from the right", FillDirection::Horizontal, FillOrigin::End, 0.25f, {250, 100}, {300, 200}},
        {"from the bottom", FillDirection::Vertical, FillOrigin::Start, 0.5f, {100, 100}, {300, 150}},
        {"from the top", FillDirection::Vertical, FillOrigin::End, 0.5f, {100, 150}, {300, 200}},
        {"over full", FillDirection::Horizontal, FillOrigin::Start, 1.5f, {100, 100}, {300, 200}},
        {"below empty", FillDirection::Horizontal, FillOrigin::Start, -1.0f, {100, 100}, {100, 200}},
    };
    for (const Case& c : cases) {
        UiScene ui;
        auto& image = ui.Widget("Bar", {100, 100}, {300, 200}).AddBehaviour<Engine::Image>();
        image.fillDirection = c.direction;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        ExpectRect(image.FilledRect(), c.min, c.max, c.name);
        // Filling changes what is drawn, not the widget's own rectangle.
        ExpectRect(image.Rect(), {100, 100}, {300, 200}, c.name);
    }
}

TEST(UiImage, AnimationDrivesItsOpacity) {
    UiScene ui;
    auto& image = ui.Widget("Flash", {0, 0}, {540, 960}).AddBehaviour<Engine::Image>();
    image.color = {1, 0, 0, 0};
    Engine::Animatable& animated = image;
    animated.SetAnimatedValue("alpha", 0.75f);
    EXPECT_EQ(image.color, glm::vec4(1, 0, 0, 0.75f));
    // A property name the image doesn't know is ignored and leaves the colour as it was.
    animated.SetAnimatedValue("unknown", 0.1f);
    EXPECT_EQ(image.color, glm::vec4(1, 0, 0, 0.75f));
}

TEST(UiDrawList, IsBackToFrontAndSkipsInactiveWidgets) {
    UiScene ui;
    auto& back = ui.Widget("Back", {0, 0}, {540, 960}).AddBehaviour<Engine::Image>();
    Engine::SceneObject& panel = ui.Widget("Panel", {0, 0}, {540, 960});
    auto& label = ui.Widget("Label", {0, 0}, {100, 100}, &panel).AddBehaviour<Engine::Text>();
    auto& hidden = ui.Widget("Hidden", {0, 0}, {100, 100}, &panel).AddBehaviour<Engine::Image>();
    hidden.Object().SetActive(false);
    auto& front = ui.Widget("Front", {0, 0}, {100, 100}).AddBehaviour<Engine::Image>();
    Engine::SceneObject& overlay = ui.Scene().CreateObject("Overlay");
    // Made last but sorted below, so its image has to come first in the list.
    overlay.AddBehaviour<Engine::Canvas>().sortOrder = -1;
    auto& under = ui.Widget("Under", {0, 0}, {10, 10}, &overlay).AddBehaviour<Engine::Image>();

    // Within a canvas the order follows the tree: Back, then the panel's children, then Front.
    // Panel has no graphic and adds no entry of its own, and Hidden is left out as inactive.
    const std::vector<Engine::Graphic*> expected = {&under, &back, &label, &front};
    EXPECT_EQ(ui.Services().ui->DrawList(), expected);
}

TEST(UiText, DrawsAtItsSizeScaledWithTheCanvas) {
    UiScene ui;
    // Twice the reference size in both directions gives a scale of 2, which turns the font size of
    // 40 into 80.
    ui.GetInput().SetScreenSize({1080, 1920});
    auto& text = ui.Widget("Title", {0, 0}, {540, 100}).AddBehaviour<Engine::Text>();
    text.fontSize = 40.0f;
    text.color = {0, 0, 0, 1};
    text.alignment = Engine::TextAlign::Left;
    const Engine::TextStyle style = text.Style();
    EXPECT_FLOAT_EQ(style.size, 80.0f);
    EXPECT_EQ(style.color, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(style.align, Engine::TextAlign::Left);
}

// The widgets read from a layout file, their fields included, and a click on the loaded button.
TEST(UiLayoutFile, LoadsWidgetsWithTheirFieldsAndBindings) {
    struct Startup : Engine::Behaviour {
        int started = 0;
        void OnStart() { ++started; }
    };
    Testing::EngineFixture fixture;
    // The file refers to the behaviour and its method by name, so both are registered before the
    // scene is loaded.
    fixture.GetEngine().Types().Behaviour<Startup>("Startup").Method("OnStart", &Startup::OnStart);
    fixture.Folder().Write("assets/scenes.json", R"({"scenes": ["scenes/empty.json", "scenes/ui.json"]})");
    fixture.Folder().Write("assets/scenes/ui.json", R"({"objects": [
        {"name": "Startup", "behaviours": [{"type": "Startup"}]},
        {"name": "Layout", "behaviours": [{"type": "Canvas", "referenceResolution": [540, 960], "sortOrder": 2}],
         "children": [
            {"name": "Bar", "behaviours": [
                {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0], "offsetMin": [0, 0], "offsetMax": [0, 80]},
                {"type": "Image", "color": "#00FF0080", "fillAmount": 0.5, "fillDirection": "horizontal",
                 "fillOrigin": "right", "raycastTarget": false}]},
            {"name": "Start", "behaviours": [
                {"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                 "offsetMin": [-100, -40], "offsetMax": [100, 40]},
                {"type": "Button", "onClick": [{"target": "/Startup", "method": "Startup.OnStart"}]},
                {"type": "Text", "text": "Tap to start", "fontSize": 36, "bold": true, "color": [0, 0, 0, 1],
                 "alignment": "right", "verticalAlignment": "top"}]}]}]})");
    // The index counts from zero in the scenes list, so 1 is the ui.json written above.
    ASSERT_TRUE(fixture.GetEngine().LoadScene(1).Ok());
    Engine::Scene& scene = fixture.Scene();

    const auto* canvas = scene.FindBehaviour<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortOrder, 2);
    const auto* bar = scene.FindBehaviour<Engine::Image>();
    ASSERT_NE(bar, nullptr);
    // The last two hex digits are the opacity: 80 is 128 out of 255.
    EXPECT_EQ(bar->color, glm::vec4(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(bar->fillDirection, Engine::FillDirection::Horizontal);
    EXPECT_EQ(bar->fillOrigin, Engine::FillOrigin::End);
    EXPECT_FALSE(bar->raycastTarget);
    // The bar spans the full 540 pixels, and half of it counted from the right starts at 270.
    ExpectRect(bar->FilledRect(), {270, 0}, {540, 80}, "bar fill");
    const auto* text = scene.FindBehaviour<Engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Tap to start");
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->alignment, Engine::TextAlign::Right);
    EXPECT_EQ(text->verticalAlignment, Engine::TextVerticalAlign::Top);

    // The centre of the screen, inside the button, which reaches 100 pixels to either side and 40
    // up and down.
    fixture.Services().input->QueuePress({270, 480});
    fixture.Step();
    fixture.Services().input->QueueRelease();
    fixture.Step();
    EXPECT_EQ(scene.FindBehaviour<Startup>()->started, 1);
}

TEST(UiLayoutFile, AMisspelledChoiceIsAClearError) {
    Testing::EngineFixture fixture;
    fixture.Folder().Write("assets/scenes.json", R"({"scenes": ["scenes/empty.json", "scenes/ui.json"]})");
    fixture.Folder().Write("assets/scenes/ui.json", R"({"objects": [{"name": "Layout", "behaviours": [
        {"type": "Canvas"}, {"type": "Image", "fillDirection": "sideways"}]}]})");
    // A bad value comes back as a failed status. Its message has to offer the valid choices, and
    // its pointer has to lead to the field in the file.
    const Engine::Status status = fixture.GetEngine().LoadScene(1);
    ASSERT_FALSE(status.Ok());
    EXPECT_NE(status.GetError().message.find("\"horizontal\""), std::string::npos)
        << status.GetError().ToString();
    EXPECT_NE(status.GetError().pointer.find("fillDirection"), std::string::npos)
        << status.GetError().ToString();
}

} // namespace
} // namespace UiTests
