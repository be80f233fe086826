/*
 * Checks the queue that turns finished frames into PNG files, using a tiny frame made by hand so
 * that no GL is needed. Requests gather paths, and one write call saves the frame to all of them,
 * returns how many files succeeded and empties the queue, even after failures.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

namespace {

// A 3x2 frame: the top row red, the bottom row blue.
Engine::FrameImage TwoRowFrame() {
    Engine::FrameImage frame;
    frame.size = {3, 2};
    // The bytes are stored top row first, while Pixel() counts rows from the bottom, so row 0 here
    // is read back as y 1.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            const bool top = row == 0;
            frame.rgba.insert(frame.rgba.end(), {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255), 255});
        }
    return frame;
}

TEST(ScreenCapture, WritesEveryRequestAsAnUprightPngOnce) {
    Testing::TempDir folder;
    Engine::ScreenCapture capture;
    const Engine::FrameImage frame = TwoRowFrame();
    EXPECT_EQ(frame.Pixel({0, 1}), glm::u8vec4(255, 0, 0, 255)); // (0, 0) is the bottom-left
    capture.Request(folder.Path() / "a.png");
    capture.Request(folder.Path() / "b.png");
    EXPECT_TRUE(capture.HasRequests());
    EXPECT_EQ(capture.WriteRequested(frame), 2);
    EXPECT_FALSE(capture.HasRequests());

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load((folder.Path() / "b.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(pixels[0], 255); // first row of the file: red, the top
    // The second row starts after 3 pixels of 4 bytes, and 2 more reach its blue byte: index 14.
    EXPECT_EQ(pixels[3 * 4 + 2], 255);
    stbi_image_free(pixels);

    EXPECT_EQ(capture.WriteRequested(frame), 0);
}

TEST(ScreenCapture, AFileThatCannotBeWrittenIsNotCountedAndIsDropped) {
    Testing::TempDir folder;
    Engine::ScreenCapture capture;
    Engine::Log::SetQuiet(true);
    capture.Request(folder.Path() / "missing" / "folder" / "shot.png");
    // The folder doesn't exist, so nothing is written. The request is still dropped and isn't
    // tried again with the next frame.
    EXPECT_EQ(capture.WriteRequested(TwoRowFrame()), 0);
    capture.Request(folder.Path() / "empty.png");
    EXPECT_EQ(capture.WriteRequested(Engine::FrameImage{}), 0);
    // Quiet mode belongs to the whole log, so it is switched back on for later tests. The checks
    // above don't end the test on failure, so this line is still reached.
    Engine::Log::SetQuiet(false);
    EXPECT_FALSE(capture.HasRequests());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "empty.png"));
}

} // namespace
