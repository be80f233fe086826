/*
 * Feeds pointer input to the UI system and checks which controls are clicked, entered and left,
 * and what a point on the screen hits. Queued presses, moves and releases take effect at the next
 * Step, while MoveTo and Tap need no Step after them here. Controls write entries such as
 * "A:enter" or "A:click" to the scene's journal in the order they happen, and the tests compare
 * that list. Hit tests, the hovered object and the pointer-over-UI answer are read straight from
 * the system.
 */
#include "UiTestScene.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace UiTests {
namespace {

using Journal = std::vector<std::string>;

// Target of the button's calls: one method takes no argument and one takes an int, so both kinds
// of binding are covered.
struct Counter : Engine::Behaviour {
    int clicks = 0;
    int total = 0;
    void Bump() { ++clicks; }
    void Add(int amount) { total += amount; }
};

TEST(UiClick, AButtonCallsItsBoundMethodsOncePerClick) {
    UiScene ui;
    // The button names its target's type and methods as text, so they must be registered under
    // exactly these names before the click.
    ui.GetEngine()
        .Types()
        .Behaviour<Counter>("Counter")
        .Method("Bump", &Counter::Bump)
        .Method("Add", &Counter::Add);
    Engine::SceneObject& target = ui.Scene().CreateObject("Target");
    Counter& counter = target.AddBehaviour<Counter>();
    Engine::SceneObject& button = ui.Widget("Button", {100, 100}, {300, 200});
    // Both calls belong to one click: Bump gets no argument and Add gets 5, so a single click must
    // leave clicks = 1 and total = 5.
    button.AddBehaviour<Engine::Button>().onClick = {{&target, "Counter", "Bump", {}},
                                                     {&target, "Counter", "Add", 5}};

    ui.GetInput().QueuePress({150, 150});
    ui.Step(3);
    EXPECT_EQ(counter.clicks, 0) << "a press alone is no click";
    ui.GetInput().QueueRelease();
    ui.Step(3);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.total, 5);

    // Press and release are both waiting when the one step runs. They have to be handled in order,
    // not reduced to the final state of the button, or the tap would be lost.
    ui.GetInput().QueuePress({290, 110});
    ui.GetInput().QueueRelease();
    ui.Step();
    EXPECT_EQ(counter.clicks, 2) << "a tap inside one frame is a click";
}

TEST(UiClick, NeedsPressAndReleaseOnTheSameControl) {
    struct Case {
        const char* name;
        glm::vec2 press, release;
        Journal clicks;
    };
    const Case cases[] = {
        {"on A", {50, 50}, {60, 60}, {"A:click"}},
        {"from A to B", {50, 50}, {250, 50}, {}},
        {"from empty screen onto A", {400, 400}, {50, 50}, {}},
        {"from A off the UI", {50, 50}, {400, 400}, {}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that no hover, press or journal entry carries over.
        UiScene ui;
        ui.Control("A", {0, 0}, {100, 100});
        ui.Control("B", {200, 0}, {300, 100});
        ui.GetInput().QueuePress(c.press);
        ui.Step();
        // The pointer travels while it is held down, so the release happens at the second point.
        ui.GetInput().QueueMove(c.release);
        ui.Step();
        ui.GetInput().QueueRelease();
        ui.Step();
        Journal clicks;
        // The journal also holds the enter and exit entries of the move, which this test is not
        // about.
        for (const std::string& entry : ui.journal)
            if (entry.ends_with(":click"))
                clicks.push_back(entry);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(UiHover, ExitOfTheOldControlComesBeforeEnterOfTheNew) {
    UiScene ui;
    ui.Control("A", {0, 0}, {100, 100});
    ui.Control("B", {100, 0}, {200, 100});
    ui.MoveTo({50, 50});
    // Still inside A, so this move adds nothing. The next one crosses the shared edge at x = 100
    // and must give A's exit and B's enter, in that order.
    ui.MoveTo({60, 50});
    ui.MoveTo({150, 50});
    ui.MoveTo({400, 400});
    ui.MoveTo({50, 50});
    EXPECT_EQ(ui.journal, (Journal{"A:enter", "A:exit", "B:enter", "B:exit", "A:enter"}));
}

TEST(UiHover, NothingIsHoveredBeforeThePointerFirstAppears) {
    UiScene ui;
    // Placed over the origin on purpose: a pointer that has not appeared yet must not be taken to
    // be at (0, 0).
    ui.Control("Corner", {0, 0}, {100, 100});
    ui.Step(2);
    EXPECT_TRUE(ui.journal.empty());
    EXPECT_FALSE(ui.Services().ui->IsPointerOverUi());
    // The same place counts once the pointer has really been there, which also shows that a
    // control's lower edges belong to it.
    ui.MoveTo({0, 0});
    EXPECT_EQ(ui.journal, (Journal{"Corner:enter"}));
}

TEST(UiHover, TheTopmostTargetTakesThePointerAndLabelsPassItToTheirControl) {
    UiScene ui;
    Engine::SceneObject& below = ui.Control("Below", {0, 0}, {200, 200});
    Engine::SceneObject& above = ui.Control("Above", {0, 0}, {100, 100});
    // A child of Above that covers the tapped point and is itself a raycast target.
    Engine::SceneObject& label = ui.Widget("Label", {10, 10}, {90, 40}, &above);
    label.AddBehaviour<Engine::Text>().text = "Go";

    ui.Tap({20, 20});
    EXPECT_EQ(ui.journal, (Journal{"Above:enter", "Above:click"})) << "the label has no handler of its own";
    // The two answers differ by design: HitTest gives the topmost object under the point, Hovered
    // the object that handles its events, here the label's parent.
    EXPECT_EQ(ui.Services().ui->HitTest({20, 20}), &label);
    EXPECT_EQ(ui.Services().ui->Hovered(), &above);

    ui.journal.clear();
    // Outside Above, which ends at 100, but still inside Below, which was covered until now.
    ui.MoveTo({150, 150});
    EXPECT_EQ(ui.journal, (Journal{"Above:exit", "Below:enter"}));
    EXPECT_EQ(ui.Services().ui->Hovered(), &below);
}

TEST(UiHitTest, FindsTargetsNestedUnderPlainWidgetsWhereTheirScreenRectanglesAre) {
    UiScene ui;
    Engine::SceneObject& panel = ui.Widget("Panel", {50, 50}, {450, 450});
    // Offsets count from the parent's lower left corner. Deep, three levels down, therefore starts
    // at x = 50 + 10 + 120 + 100 = 280 and y = 50 + 300 + 0 + 10 = 360.
    Engine::SceneObject& row = ui.Widget("Row", {10, 300}, {390, 390}, &panel);
    Engine::SceneObject& cell = ui.Widget("Cell", {5, 5}, {100, 80}, &row);
    cell.AddBehaviour<Engine::Image>();
    Engine::SceneObject& box = ui.Widget("Box", {120, 0}, {380, 80}, &row);
    Engine::SceneObject& deep = ui.Widget("Deep", {100, 10}, {200, 60}, &box);
    deep.AddBehaviour<Engine::Image>();
    ui.Step();

    for (const Engine::SceneObject* target : {&cell, &deep}) {
        const Engine::ScreenRect rect = Engine::ScreenRectOf(*target);
        EXPECT_EQ(ui.Services().ui->HitTest((rect.min + rect.max) * 0.5f), target) << target->Name();
        // One unit outside the target the point is still over the plain widgets around it. They
        // have nothing that takes the pointer, so the result must be null and not one of them.
        EXPECT_EQ(ui.Services().ui->HitTest(rect.min - glm::vec2(1.0f)), nullptr) << target->Name();
        EXPECT_EQ(ui.Services().ui->HitTest(rect.max + glm::vec2(1.0f)), nullptr) << target->Name();
    }
}

// On a screen twice the reference size every offset counts twice, at any depth: a control two levels
// under the canvas takes the canvas's scale from its parents and is hit where it is drawn.
TEST(UiHitTest, AControlTwoLevelsDownTakesTheCanvasScale) {
    UiScene ui;
    ui.GetInput().SetScreenSize({1080, 1920});
    Engine::SceneObject& panel = ui.Widget("Panel", {50, 50}, {450, 450});
    Engine::SceneObject& row = ui.Widget("Row", {10, 100}, {390, 300}, &panel);
    Engine::SceneObject& deep = ui.Control("Deep", {100, 20}, {200, 60}, &row);
    ui.Step();

    const Engine::ScreenRect rect = Engine::ScreenRectOf(deep);
    // 2 * (50 + 10 + 100), 2 * (50 + 100 + 20) up to 2 * (50 + 10 + 200), 2 * (50 + 100 + 60).
    EXPECT_EQ(rect.min, glm::vec2(320, 340));
    EXPECT_EQ(rect.max, glm::vec2(520, 420));
    Engine::UiSystem& system = *ui.Services().ui;
    // Ten pixels inside two opposite corners, so both the position and the size must be scaled.
    EXPECT_EQ(system.HitTest({330, 350}), &deep);
    EXPECT_EQ(system.HitTest({510, 410}), &deep);
    // Where it would be with every offset below the canvas taken at a scale of 1, or those below the
    // panel only.
    EXPECT_EQ(system.HitTest({210, 190}), nullptr);
    EXPECT_EQ(system.HitTest({270, 260}), nullptr);
    // Goes through the pointer events as well, which must agree with the direct hit tests.
    ui.Tap({500, 400});
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"Deep:enter", "Deep:click"}));
}

TEST(UiHover, AControlSwitchedOffUnderThePointerIsToldItWasLeft) {
    UiScene ui;
    Engine::SceneObject& panel = ui.Widget("Panel", {0, 0}, {540, 960});
    ui.Control("Continue", {100, 100}, {200, 200}, &panel);
    ui.MoveTo({150, 150});
    // The parent is switched off and the pointer does not move, so the next step has to notice on
    // its own that the hovered control is gone.
    panel.SetActive(false);
    ui.Step();
    EXPECT_EQ(ui.journal, (Journal{"Continue:enter", "Continue:exit"}));
    // Nothing may stay hovered, or later events would go to a control that is no longer active.
    EXPECT_EQ(ui.Services().ui->Hovered(), nullptr);

    ui.journal.clear();
    ui.Tap({150, 150});
    EXPECT_TRUE(ui.journal.empty()) << "an inactive control takes no part";
}

TEST(UiPointerOverUi, CountsOnlyActiveRaycastTargets) {
    struct Case {
        const char* name;
        glm::vec2 point;
        bool over;
    };
    // Each point is the middle of a widget 100 units square, except the one on the empty screen.
    const Case cases[] = {
        {"image", {50, 50}, true},
        {"button without an image", {150, 50}, true},
        {"text", {250, 50}, true},
        {"empty screen", {400, 800}, false},
        {"image that lets the pointer through", {50, 250}, false},
        {"switched-off widget", {150, 250}, false},
        {"widget under a switched-off canvas", {250, 250}, false},
        {"widget outside any canvas", {350, 250}, false},
    };
    UiScene ui;
    ui.Widget("Image", {0, 0}, {100, 100}).AddBehaviour<Engine::Image>();
    ui.Widget("Button", {100, 0}, {200, 100}).AddBehaviour<Engine::Button>();
    ui.Widget("Text", {200, 0}, {300, 100}).AddBehaviour<Engine::Text>();
    // Drawn like any other image, but it leaves the pointer to whatever is below.
    ui.Widget("Flash", {0, 200}, {100, 300}).AddBehaviour<Engine::Image>().raycastTarget = false;
    Engine::SceneObject& off = ui.Widget("Off", {100, 200}, {200, 300});
    off.AddBehaviour<Engine::Image>();
    off.SetActive(false);
    Engine::SceneObject& hidden = ui.Scene().CreateObject("Hidden");
    hidden.AddBehaviour<Engine::Canvas>();
    ui.Widget("InHidden", {200, 200}, {300, 300}, &hidden).AddBehaviour<Engine::Image>();
    // Only the canvas is switched off. The widget under it stays active itself and must be left
    // out because of its parent.
    hidden.SetActive(false);
    // Has no parent, so no canvas stands above it. With its anchors at zero the offsets are plain
    // positions, and the sampled point (350, 250) lies within its rectangle.
    Engine::SceneObject& loose = ui.Scene().CreateObject("Loose");
    auto& rect = loose.AddBehaviour<Engine::UiRect>();
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.offsetMin = {300, 200};
    rect.offsetMax = {400, 300};
    loose.AddBehaviour<Engine::Image>();

    for (const Case& c : cases) {
        ui.MoveTo(c.point);
        EXPECT_EQ(ui.Services().ui->IsPointerOverUi(), c.over) << c.name;
    }
}

TEST(UiPointerOverUi, HoldsForTheFrameEvenWhenAClickHidesThePanel) {
    UiScene ui;
    Engine::SceneObject& panel = ui.Widget("Panel", {0, 0}, {540, 960});
    panel.AddBehaviour<Engine::Image>();
    struct Hider : Engine::Behaviour, Engine::PointerHandler {
        // Switches off its own object in the middle of the click's handling, while the system is
        // still working on this frame.
        void OnPointerClick() override { Object().SetActive(false); }
    };
    panel.AddBehaviour<Hider>();
    ui.GetInput().QueuePress({270, 480});
    ui.GetInput().QueueRelease();
    ui.Step();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(ui.Services().ui->IsPointerOverUi()) << "the tap was on the UI, so the game must not shoot";
    // The pointer has not moved, but the panel is now gone, so the answer changes with the next
    // frame.
    ui.Step();
    EXPECT_FALSE(ui.Services().ui->IsPointerOverUi());
}

TEST(UiClick, ALaterCanvasIsOnTopUnlessSortedBelow) {
    // With equal order the later canvas wins; at -1 it goes below the first one although it comes
    // later in the scene.
    for (int sortOrder : {0, -1}) {
        UiScene ui;
        ui.Control("Back", {0, 0}, {540, 960});
        Engine::SceneObject& overlay = ui.Scene().CreateObject("Overlay");
        overlay.AddBehaviour<Engine::Canvas>().sortOrder = sortOrder;
        ui.Control("Front", {0, 0}, {540, 960}, &overlay);
        ui.Tap({10, 10});
        const std::string expected = sortOrder == 0 ? "Front:click" : "Back:click";
        // The click is the last entry of a tap, after the enter.
        EXPECT_EQ(ui.journal.back(), expected) << "sortOrder " << sortOrder;
    }
}

TEST(UiClick, CanvasesStackInSceneOrderNotTheOrderTheyWereMade) {
    UiScene ui;
    // Both objects exist before either gets its canvas, which fixes their order in the scene apart
    // from the order in which the canvases are added.
    Engine::SceneObject& earlier = ui.Scene().CreateObject("Earlier");
    Engine::SceneObject& overlay = ui.Scene().CreateObject("Overlay");
    overlay.AddBehaviour<Engine::Canvas>();
    ui.Control("Front", {0, 0}, {540, 960}, &overlay);
    // Made last, but it stands before the overlay in the scene, so it is below it.
    earlier.AddBehaviour<Engine::Canvas>();
    ui.Control("Under", {0, 0}, {540, 960}, &earlier);
    ui.Tap({10, 10});
    EXPECT_EQ(ui.journal.back(), "Front:click");

    // With the overlay off, the same tap reaches the control below, so that one was in place all
    // along and was only covered.
    overlay.SetActive(false);
    ui.Tap({10, 10});
    EXPECT_EQ(ui.journal.back(), "Under:click");
}

} // namespace
} // namespace UiTests
