#include "engine/core/FileWatcher.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A save of a watched file is seen once, however it is saved; other files of its folder are not.
TEST(FileWatcher, SeesEachSaveOfAWatchedFile) {
    Testing::TempDir folder;
    const std::filesystem::path level = folder.Write("levels/mine.json", "{}");
    Engine::FileWatcher watcher({folder.Path() / "levels" / "." / "mine.json"});
    EXPECT_FALSE(watcher.Changed());
    EXPECT_FALSE(watcher.WaitForChange(20ms));

    folder.Write("levels/other.json", "{}");
    EXPECT_FALSE(watcher.Changed());

    folder.Write("levels/mine.json", R"({"name": "A"})");
    EXPECT_TRUE(watcher.WaitForChange(2s));
    EXPECT_FALSE(watcher.Changed());

    // Editors that save to a new file and rename it over the old one.
    const std::filesystem::path saved = folder.Write("levels/.mine.json.swp", R"({"name": "B"})");
    std::filesystem::rename(saved, level);
    EXPECT_TRUE(watcher.WaitForChange(2s));

    folder.Write("levels/mine.json", R"({"name": "C"})");
    folder.Write("levels/mine.json", R"({"name": "D"})");
    EXPECT_TRUE(watcher.WaitForChange(2s));
    EXPECT_FALSE(watcher.Changed());
}

} // namespace
