/*
 * Checks the button's tinting and click forwarding on a control built by hand, then the screenshot
 * key from key press to file on disk. Pointer and key events are queued on the input service and
 * take effect when a frame is stepped. Screenshots need a second stage: the key only leaves a
 * request, and the test hands the capture service a frame to write. Clock and data folder are
 * replaced so that file names and paths are known beforehand.
 */
#include "core/Events.h"
#include "engine/assets/CallList.h"
#include "engine/core/LocalClock.h"
#include "engine/input/Input.h"
#include "engine/render/FrameImage.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/EcsStartup.h"
#include "support/game/GameFixture.h"
#include "support/game/ShippedGame.h"
#include "ui/ScreenshotMaker.h"
#include "ui/UIButton.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

using Testing::GameFixture;
using namespace Prairie;

const glm::vec4 Red{1, 0, 0, 1};
const glm::vec4 Black{0, 0, 0, 1};

// A control in the middle of the screen bound to the start of the game, with an image and a label.
struct StartControl {
    explicit StartControl(GameFixture& game) {
        Engine::Scene& scene = game.Scene();
        Engine::SceneObject& object = scene.CreateObject("Start", &scene.FindRoot("Canvas")->Node());
        Engine::UiRect& rect = object.AddBehaviour<Engine::UiRect>();
        // Anchors are fractions of the parent: on a canvas of 540 by 960 they span x 162 to 378
        // and y 384 to 576, so (270, 480) is the centre and (10, 10) lies outside.
        rect.anchorMin = {0.3f, 0.4f};
        rect.anchorMax = {0.7f, 0.6f};
        image = &object.AddBehaviour<Engine::Image>();
        image->color = {0.2f, 0.6f, 0.2f, 1.0f};
        text = &scene.CreateObject("Label", &object.Node()).AddBehaviour<Engine::Text>();
        // The label lies over the image, so it is kept out of hit testing and the pointer reaches
        // the button's own object.
        text->raycastTarget = false;
        text->color = {1, 1, 1, 1};
        button = &object.AddBehaviour<UI::UIButton>();
        // The target is bound by behaviour and method name, so renaming either in the game breaks
        // this at run time, not at compile time.
        button->clicked.push_back({&game.Startup().Object(), "EcsStartup", "OnStart", {}});
        button->_image = image;
        button->_text = text;
    }

    // Borrowed pointers: the behaviours belong to the scene, so a StartControl must not be used
    // after its fixture is gone.
    Engine::Image* image = nullptr;
    Engine::Text* text = nullptr;
    UI::UIButton* button = nullptr;
};

TEST(UIButton, HoverTintsRedThenBlackAndAClickCallsItsTargets) {
    GameFixture game;
    game.AddWaypoint({0, 0, 5});
    StartControl control(game);
    game.Step();
    Engine::Input& input = *game.Services().input;

    input.QueueMove({10, 10});
    game.Step();
    EXPECT_EQ(control.image->color, glm::vec4(0.2f, 0.6f, 0.2f, 1.0f)); // never entered: as the layout set it

    input.QueueMove({270, 480});
    game.Step();
    EXPECT_EQ(control.image->color, Red);
    EXPECT_EQ(control.text->color, Red);
    EXPECT_FALSE(game.Started());

    // Press and release are queued together, so a single frame sees the whole click.
    input.QueuePress({270, 480});
    input.QueueRelease();
    game.Step();
    EXPECT_TRUE(game.Started());
    // One more frame after the start, giving a wrongly posted shot time to become a bullet.
    game.Step();
    // The press on the control posted no shot: no bullet was fired.
    EXPECT_EQ(game.Scene().FindRoot("Bullet"), nullptr);

    // Leaving gives black, not the colour the control had before the pointer first entered.
    input.QueueMove({10, 10});
    game.Step();
    EXPECT_EQ(control.image->color, Black);
    EXPECT_EQ(control.text->color, Black);
}

TEST(UIButton, AControlWithoutImageOrLabelOnlyForwardsClicks) {
    GameFixture game;
    game.AddWaypoint({0, 0, 5});
    StartControl control(game);
    control.button->_image = nullptr;
    control.button->_text = nullptr;
    game.Step();
    game.Tap({270, 480});
    game.Step();
    EXPECT_TRUE(game.Started());
    // The image is still on the object and still drawn; the button merely has no pointer to it, so
    // the hover that comes with the tap leaves its colour alone.
    EXPECT_EQ(control.image->color, glm::vec4(0.2f, 0.6f, 0.2f, 1.0f));
}

TEST(ScreenshotMaker, TheSKeyWritesAFileNamedAfterOneReadingOfTheClock) {
    struct Case {
        int minute, second;
        std::string name;
    };
    // Numbers are not padded with zeros: minute 5, second 7 gives scr_5_7.png.
    const Case cases[] = {{5, 7, "scr_5_7.png"}, {0, 0, "scr_0_0.png"}, {59, 59, "scr_59_59.png"}};
    for (const Case& c : cases) {
        std::tm time{};
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(ScreenshotMaker::FileName(time), c.name);
    }

    Testing::EngineFixture engine;
    Engine::ScreenCapture capture;
    engine.Services().capture = &capture;
    int readings = 0;
    // The source counts its calls, since minute and second must come from one reading: read
    // separately around 4:59, they could combine into 4:00 or 5:59.
    engine.Services().clock->SetSource([&readings] {
        ++readings;
        std::tm time{};
        time.tm_min = 4;
        time.tm_sec = 59;
        return time;
    });
    ScreenshotMaker& maker = engine.Scene().CreateObject("Screenshots").AddBehaviour<ScreenshotMaker>();
    maker.screenshotFolder = (engine.Folder().Path() / "shots").string();
    engine.Step();
    engine.Services().input->QueueKeyDown(Engine::Key::S);
    engine.Step(3); // held: one picture
    EXPECT_EQ(readings, 1);
    Engine::FrameImage frame;
    frame.size = {2, 2};
    // Two by two pixels of four bytes each make 16 bytes.
    frame.rgba.assign(16, 255);
    EXPECT_EQ(capture.WriteRequested(frame), 1);
    EXPECT_TRUE(std::filesystem::exists(engine.Folder().Path() / "shots" / "scr_4_59.png"));
    // The capture is declared after the engine and so destroyed before it; the services must not
    // be left holding its address.
    engine.Services().capture = nullptr;
}

// Points the user's data folder somewhere else for the life of the object.
class DataHomeAt {
public:
    // The earlier value is copied before it is overwritten, because the text getenv returns may
    // not survive setenv.
    explicit DataHomeAt(const std::filesystem::path& folder) {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            _old = old;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHomeAt() {
        if (_old)
            ::setenv("XDG_DATA_HOME", _old->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

private:
    // Empty when the variable was not set at all, so that the destructor removes it instead of
    // leaving it set to an empty value.
    std::optional<std::string> _old;
};

// The shipped game scene carries the screenshot key with no folder of its own, so a picture goes
// under the user's data folder, where the README says.
TEST(ScreenshotMaker, TheShippedGameSceneWritesOneIntoTheDataFolderWhenSIsPressed) {
    Testing::TempDir data;
    // Set before the game is built and restored after it is destroyed, so the game never sees the
    // real data folder.
    const DataHomeAt dataHome(data.Path());
    Testing::ShippedGame game;
    ASSERT_TRUE(game.Runtime().LoadScene(0));
    const std::vector<ScreenshotMaker*> makers = game.Scene().FindByType<ScreenshotMaker>();
    ASSERT_EQ(makers.size(), 1u);
    EXPECT_EQ(makers.front()->screenshotFolder, "");
    game.Services().clock->SetSource([] {
        std::tm time{};
        time.tm_min = 12;
        time.tm_sec = 34;
        return time;
    });
    Engine::ScreenCapture capture;
    game.Services().capture = &capture;
    game.Runtime().Frame(1.0f / 60.0f);
    game.Services().input->QueueKeyDown(Engine::Key::S);
    game.Runtime().Frame(1.0f / 60.0f);
    Engine::FrameImage frame;
    frame.size = {2, 2};
    frame.rgba.assign(16, 255);
    EXPECT_EQ(capture.WriteRequested(frame), 1);
    game.Services().capture = nullptr;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prairie" / "screenshots" / "scr_12_34.png"));

    // Ties the documentation to the path checked above: rewording that README sentence, or failing
    // to open the file, fails the test.
    std::ifstream readme(std::filesystem::path(PRAIRIE_SOURCE_DIR) / "README.md");
    std::stringstream text;
    text << readme.rdbuf();
    EXPECT_NE(text.str().find("S writes a screenshot into `$XDG_DATA_HOME/prairie/screenshots`"),
              std::string::npos);
}

} // namespace
