/*
 * Checks how queued presses, moves and keys turn into the state a game reads each frame. Queue
 * calls change nothing by themselves: the next fixture step applies what has gathered, and the
 * test reads the result after it. Going down and going up are reported for a single frame, while
 * held lasts until a release is applied.
 */
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Engine::Input;
using Engine::Key;

struct PointerFrame {
    bool wentDown, held, wentUp;
};

// Each entry is read after its step, so the first one shows the frame that takes in whatever was
// queued before the call.
std::vector<PointerFrame> Pointer(Testing::EngineFixture& fixture, int frames) {
    std::vector<PointerFrame> seen;
    for (int i = 0; i < frames; ++i) {
        fixture.Step();
        const Input& input = *fixture.Services().input;
        seen.push_back({input.PointerWentDown(), input.PointerHeld(), input.PointerWentUp()});
    }
    return seen;
}

// Comparing whole vectors of frames in EXPECT_EQ needs an equality for their elements, which a
// plain struct does not have.
bool operator==(const PointerFrame& a, const PointerFrame& b) {
    return a.wentDown == b.wentDown && a.held == b.held && a.wentUp == b.wentUp;
}

TEST(Input, IsPublishedWithThePortraitScreenHeadless) {
    Testing::EngineFixture fixture;
    ASSERT_NE(fixture.Services().input, nullptr);
    EXPECT_EQ(fixture.Services().input->ScreenSize(), glm::vec2(540.0f, 960.0f));
    fixture.Services().input->SetScreenSize({1080.0f, 1920.0f});
    EXPECT_EQ(fixture.Services().input->ScreenSize(), glm::vec2(1080.0f, 1920.0f));
}

TEST(Input, OnePressGoesDownInOneFrameOnlyWhileHeld) {
    Testing::EngineFixture fixture;
    Input& input = *fixture.Services().input;
    input.QueuePress({100.0f, 200.0f});
    EXPECT_FALSE(input.PointerWentDown()) << "queued input waits for the next frame";

    std::vector<PointerFrame> frames = Pointer(fixture, 4);
    // The release is queued after the fourth frame has been read, so it shows in the fifth: no
    // longer held, but gone up. The sixth is clear again.
    input.QueueRelease();
    std::vector<PointerFrame> after = Pointer(fixture, 2);
    frames.insert(frames.end(), after.begin(), after.end());

    const std::vector<PointerFrame> expected = {
        {true, true, false},  {false, true, false}, {false, true, false},
        {false, true, false}, {false, false, true}, {false, false, false},
    };
    EXPECT_EQ(frames, expected);
}

TEST(Input, PressesBetweenFramesAreNotLost) {
    struct Case {
        const char* name;
        std::vector<int> events; // 0 press, 1 release
        PointerFrame frame;
    };
    // Down and up tell what happened during the frame, held tells how it ended. So press and
    // release give down and up but not held, while press, release, press gives all three. A
    // release counts only if the pointer was down, so a lone one reports nothing.
    const Case cases[] = {
        {"a tap inside one frame", {0, 1}, {true, false, true}},
        {"a second press while held is the same press", {0, 0}, {true, true, false}},
        {"release, then press again", {0, 1, 0}, {true, true, true}},
        {"a release with no press", {1}, {false, false, false}},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps a press left held by one from changing the next.
        Testing::EngineFixture fixture;
        Input& input = *fixture.Services().input;
        for (int event : c.events) {
            if (event == 0)
                input.QueuePress({10.0f, 10.0f});
            else
                input.QueueRelease();
        }
        EXPECT_EQ(Pointer(fixture, 1).front(), c.frame) << c.name;
    }
}

TEST(Input, PositionsAreTheInjectedPixelsAndThePressPointIsKept) {
    Testing::EngineFixture fixture;
    Input& input = *fixture.Services().input;
    input.QueuePress({12.5f, 900.0f});
    fixture.Step();
    EXPECT_EQ(input.PointerPosition(), glm::vec2(12.5f, 900.0f));
    EXPECT_EQ(input.PressPosition(), glm::vec2(12.5f, 900.0f));

    input.QueueMove({300.0f, 40.0f});
    input.QueueMove({270.0f, 480.0f});
    fixture.Step();
    EXPECT_EQ(input.PointerPosition(), glm::vec2(270.0f, 480.0f)) << "the last move of the frame wins";
    EXPECT_EQ(input.PressPosition(), glm::vec2(12.5f, 900.0f));

    input.QueueRelease();
    fixture.Step();
    EXPECT_EQ(input.PointerPosition(), glm::vec2(270.0f, 480.0f))
        << "a release leaves the pointer where it was";
}

TEST(Input, KeysGoDownOnceAndTapsDoNotStayHeld) {
    Testing::EngineFixture fixture;
    Input& input = *fixture.Services().input;
    // QueueKey is a whole tap, down and up in one frame, so the key reads as gone down yet not
    // held. QueueKeyDown further on holds the key until QueueKeyUp.
    input.QueueKey(Key::S);
    fixture.Step();
    EXPECT_TRUE(input.KeyWentDown(Key::S));
    EXPECT_FALSE(input.KeyHeld(Key::S));
    EXPECT_FALSE(input.KeyWentDown(Key::Escape));
    fixture.Step();
    EXPECT_FALSE(input.KeyWentDown(Key::S));

    input.QueueKeyDown(Key::Space);
    fixture.Step();
    EXPECT_TRUE(input.KeyWentDown(Key::Space));
    input.QueueKeyDown(Key::Space); // a key repeat from the platform
    fixture.Step(2);
    EXPECT_FALSE(input.KeyWentDown(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Space));
    input.QueueKeyUp(Key::Space);
    fixture.Step();
    EXPECT_FALSE(input.KeyHeld(Key::Space));
    EXPECT_FALSE(input.KeyWentDown(Key::Count)) << "out of range reads as not pressed";
}

} // namespace
