/*
 * Feeds JSON text, one press to a line, straight to the parser and checks both outcomes: points
 * ordered by frame, or an error that carries the given file name, the line and a message. A single
 * bad line makes the whole result an error, even after a good one.
 */
#include "tools/PressFile.h"

#include <gtest/gtest.h>

namespace {

TEST(PressFile, ReadsPressesByFrame) {
    // The blank line between the presses is skipped, and 2147483647, the largest signed 32-bit
    // number, is still a valid frame.
    const Engine::Result<Prairie::Presses> presses = Prairie::ParsePresses(
        "{\"frame\": 3, \"x\": 10, \"y\": 20.5}\n\n{\"frame\": 2147483647, \"x\": -1, \"y\": 0}\n",
        "p.jsonl");
    ASSERT_TRUE(presses) << presses.GetError().ToString();
    ASSERT_EQ(presses.Value().size(), 2u);
    EXPECT_EQ(presses.Value().begin()->first, 3);
    EXPECT_EQ(presses.Value().begin()->second, glm::vec2(10.0f, 20.5f));
    EXPECT_EQ(presses.Value().rbegin()->first, 2147483647);
}

// A line that does not fit is named, rather than its press being dropped or wrapped to another frame.
TEST(PressFile, ALineThatDoesNotFitIsAnErrorWithItsNumber) {
    // The range is tried just past both ends, with 2147483648 and 0; 1e300 fits a double but not a
    // float coordinate.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {R"({"frame": 18446744073709551615, "x": 1, "y": 1})", "the frame must be a whole number from 1 to"},
        {R"({"frame": 2147483648, "x": 1, "y": 1})", "the frame must be a whole number from 1 to"},
        {R"({"frame": -4, "x": 1, "y": 1})", "the frame must be a whole number from 1 to"},
        {R"({"frame": 0, "x": 1, "y": 1})", "the frame must be a whole number from 1 to"},
        {R"({"frame": 1.5, "x": 1, "y": 1})", "expected {\"frame\": N"},
        {R"({"frame": 5, "x": 1e300, "y": 1})", "the point is too far off the screen"},
        {R"({"frame": 5, "x": "1", "y": 1})", "expected {\"frame\": N"},
        {R"([1, 2])", "expected {\"frame\": N"},
    };
    for (const auto& c : cases) {
        // A good line and a blank one come first, so the faulty line is the third: blank lines
        // count towards its number.
        const std::string text = std::string("{\"frame\": 1, \"x\": 0, \"y\": 0}\n\n") + c.line + "\n";
        const Engine::Result<Prairie::Presses> presses = Prairie::ParsePresses(text, "p.jsonl");
        ASSERT_FALSE(presses) << c.line;
        EXPECT_EQ(presses.GetError().file, "p.jsonl");
        EXPECT_EQ(presses.GetError().pointer, "line 3") << c.line;
        // Searching backwards from position 0 can match only at the start, so this compares the
        // beginning of the message.
        EXPECT_EQ(presses.GetError().message.rfind(c.message, 0), 0u) << presses.GetError().message;
    }
}

} // namespace
