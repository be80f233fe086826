#include "engine/audio/AudioClip.h"
#include "support/EngineFixture.h"
#include "tools/Validator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every input the fuzzers once broke the game with, kept in tests/fixtures/fuzz and named after the
// target that found it: each now gets a clear error (or loads), through the same door as then.
TEST(FuzzFindings, EachIsAClearErrorNow) {
    int checked = 0;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(PRAIRIE_TEST_FIXTURES) / "fuzz")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++checked;
        if (name.rfind("wav-", 0) == 0) {
            const auto clip = Engine::LoadWavClip(entry.path(), "sounds/" + name);
            ASSERT_FALSE(clip);
            EXPECT_EQ(clip.GetError().file, "sounds/" + name);
            EXPECT_FALSE(clip.GetError().message.empty());
        } else if (name.rfind("level-", 0) == 0 || name.rfind("scene-", 0) == 0 ||
                   name.rfind("data_asset-", 0) == 0) {
            Testing::TempDir folder;
            for (const fs::directory_entry& shipped : fs::directory_iterator(PRAIRIE_SOURCE_ASSETS))
                fs::create_symlink(shipped.path(), folder.Path() / shipped.path().filename());
            folder.Write("fuzz/" + name + ".json", ReadText(entry.path()));
            for (const Engine::Error& problem :
                 Prairie::ValidateAssets(folder.Path(), {"fuzz/" + name + ".json"}))
                EXPECT_FALSE(problem.message.empty()) << problem.ToString();
        } else {
            ADD_FAILURE() << "a finding of an unknown target";
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
