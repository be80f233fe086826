/*
 * Lays the shipped game out at several screen sizes and checks, by comparing rectangles in screen
 * pixels, that widgets stay clear of what the player must see. One running game serves two phases:
 * the start screen is measured first, since starting play ends that state, then the read-outs are
 * measured in play. Both phases gather widgets through the same walk of the canvas, while the
 * revolver and the road are projected through the game's camera.
 */
#include "bonus/RewardedAdBtn.h"
#include "core/Extensions.h"
#include "core/GameState.h"
#include "core/PlayerView.h"
#include "engine/app/Letterbox.h"
#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/EcsStartup.h"
#include "support/game/ShippedGame.h"
#include "ui/GameUI.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Prairie;

struct Widget {
    std::string name;
    Engine::ScreenRect rect;
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x = 100 and one starting at x = 100 pass.
bool Overlap(const Engine::ScreenRect& a, const Engine::ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Every widget drawn on the canvas that shows something and does not cover the screen (the damage
// flash, a panel's dimming), outside `skip`'s subtree.
std::vector<Widget> DrawnWidgets(Engine::SceneObject& canvas, glm::vec2 screen,
                                 const Engine::SceneObject* skip) {
    std::vector<Widget> widgets;
    canvas.VisitSubtree(false, [&](const Engine::SceneObject& object) {
        // Climbs from the object to its root, so `skip` itself is left out as well as everything
        // below it. A null `skip` matches no object and leaves nothing out.
        for (const Engine::SceneNode* at = &object.Node(); at; at = at->Parent())
            if (&at->Object() == skip)
                return true;
        const auto* image = object.GetBehaviour<Engine::Image>();
        const auto* text = object.GetBehaviour<Engine::Text>();
        const bool shows =
            (image && image->color.a > 0.0f) || (text && !text->text.empty() && text->color.a > 0.0f);
        if (!shows)
            return true;
        const Engine::ScreenRect rect = Engine::ScreenRectOf(object);
        const glm::vec2 size = rect.max - rect.min;
        // Covering means half the screen's area or more: at 540x960 the limit is 259200 square
        // pixels, so a 540x480 panel is already left out.
        if (size.x * size.y < 0.5f * screen.x * screen.y)
            widgets.push_back({object.Name(), rect});
        return true;
    });
    return widgets;
}

// The screens the game is laid out for: a phone's portrait at two densities, and the picture a
// landscape desktop window letterboxes.
class LayoutTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(LayoutTest, NothingCoversTheStartHintTheRevolverOrTheMiddleOfTheRoad) {
    const glm::vec2 screen(GetParam());
    Testing::ShippedGame game(1, true);
    Engine::Runtime& runtime = game.Runtime();
    runtime.GetServices().input->SetScreenSize(screen);
    GameState::SetCurrentLevel(*runtime.GetServices().prefs, 2);
    ASSERT_TRUE(runtime.LoadScene(0).Ok());
    for (int frame = 0; frame < 3; ++frame)
        runtime.Frame(1.0f / 60.0f);
    Engine::Scene& scene = runtime.CurrentScene();
    Engine::SceneObject* canvas = scene.FindRoot("Canvas");
    ASSERT_NE(canvas, nullptr);
    GameUI& ui = *canvas->GetBehaviour<GameUI>();
    RewardedAdBtn* bonusButton = scene.FindBehaviour<RewardedAdBtn>(true);
    ASSERT_NE(bonusButton, nullptr);
    Engine::SceneObject* bonus = &bonusButton->Object();

    // On the start screen, with the bonus offered (an advertisement is ready): the hint stands clear.
    bonus->SetActive(true);
    Engine::SceneObject& hint = *ui._startHint.Get();
    ASSERT_TRUE(hint.ActiveInScene());
    const std::vector<Widget> hintParts = DrawnWidgets(hint, screen, nullptr);
    ASSERT_FALSE(hintParts.empty());
    // The hint is skipped here because its own parts would count as covering it.
    for (const Widget& other : DrawnWidgets(*canvas, screen, &hint))
        for (const Widget& part : hintParts)
            EXPECT_FALSE(Overlap(other.rect, part.rect))
                << other.name << " covers the start hint's " << part.name;

    // In play: the read-outs, the pause control and the bonus stay off the revolver and the road.
    scene.FindBehaviour<EcsStartup>()->OnStart();
    for (int frame = 0; frame < 10; ++frame)
        runtime.Frame(1.0f / 60.0f);
    // Switched on again because the start of play and ten frames have run since, and the bonus
    // must show for its place to be checked.
    bonus->SetActive(true);
    const Engine::Camera& camera = *scene.FindBehaviour<Engine::Camera>();

    // The box starts inside out, so the first part's point becomes both corners and later points
    // only widen it.
    Engine::ScreenRect revolver{glm::vec2(1e9f), glm::vec2(-1e9f)};
    const PlayerView* player = scene.FindBehaviour<PlayerView>();
    ASSERT_TRUE(player && player->arms);
    for (const char* part : {"Hand", "Grip", "Frame", "Drum", "Barrel"}) {
        const Engine::SceneNode* node = FindRecursively(*player->arms.Get(), part);
        ASSERT_NE(node, nullptr) << part;
        const glm::vec2 at(camera.WorldToScreen(node->Position()));
        revolver.min = glm::min(revolver.min, at);
        revolver.max = glm::max(revolver.max, at);
    }
    // The parts' centres, grown by the size of the gun's parts on the screen.
    revolver.min -= glm::vec2(0.05f * screen.x);
    // Both axes grow by a share of the width, which keeps the margin even: 27 pixels on each side
    // at 540 wide, 54 at 1080.
    revolver.max += glm::vec2(0.05f * screen.x);

    std::vector<glm::vec2> road;
    const glm::vec3 eye = camera.Node().Position();
    glm::vec3 ahead = camera.Node().Rotation() * glm::vec3(0, 0, 1);
    // The camera's pitch is dropped so that the distances run along level ground; this needs a
    // camera that does not look straight up or down.
    ahead = glm::normalize(glm::vec3(ahead.x, 0.0f, ahead.z));
    // A level direction at right angles to `ahead`: (0, 0, 1) gives (1, 0, 0).
    const glm::vec3 side(ahead.z, 0.0f, -ahead.x);
    for (float distance : {4.0f, 6.0f, 9.0f, 13.0f, 18.0f, 25.0f, 35.0f})
        for (float across : {-1.0f, 0.0f, 1.0f}) {
            const glm::vec3 point = glm::vec3(eye.x, 0.0f, eye.z) + ahead * distance + side * across;
            const glm::vec3 at = camera.WorldToScreen(point);
            // Points behind the camera or off the screen cannot be covered, so they are dropped.
            if (at.z > 0.0f && at.x >= 0.0f && at.y >= 0.0f && at.x <= screen.x && at.y <= screen.y)
                road.emplace_back(at);
        }
    // Seven distances by three offsets give 21 points; with too few left on the screen the road
    // check would prove little.
    ASSERT_GE(road.size(), 10u);

    const std::vector<Widget> widgets = DrawnWidgets(*canvas, screen, nullptr);
    const auto named = [&](const std::string& name) {
        return std::any_of(widgets.begin(), widgets.end(), [&](const Widget& w) { return w.name == name; });
    };
    // Without these widgets in the list, the loop below could pass by checking nothing.
    EXPECT_TRUE(named("Hearts") && named("Progress") && named("Caption"))
        << "the read-outs and the bonus show";
    for (const Widget& widget : widgets) {
        EXPECT_FALSE(Overlap(widget.rect, revolver)) << widget.name << " covers the revolver";
        for (const glm::vec2& point : road)
            EXPECT_FALSE(Engine::Contains(widget.rect, point))
                << widget.name << " covers the road at " << point.x << ", " << point.y;
    }
}

// Each size runs as its own test with a fresh game. The last comes from the letterboxing code
// itself, so it follows any change there.
INSTANTIATE_TEST_SUITE_P(ShippedScreens, LayoutTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920),
                                           Engine::Letterbox({1920, 1080}).size));

} // namespace
