/*
 * Checks that reading a whole file gives either its text or an error code with a readable reason.
 * One table runs a good file, a missing one, a folder, a pipe and an oversized file through the
 * same call, and a JSON read then shows that the reason travels on into its error.
 */
#include "engine/core/FileReader.h"
#include "engine/assets/JsonFile.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Only a regular file within the size limit is read; everything else is refused with its path and a
// reason, before any stream could block on it or abort.
TEST(FileReader, ReadsOnlyRegularFilesAndNamesWhatItRefuses) {
    Testing::TempDir folder;
    const std::filesystem::path file = folder.Write("level.json", R"({"name": "L"})");
    const std::filesystem::path big = folder.Write("big.json", std::string(2048, ' '));
    const std::filesystem::path namedLikeAFile = folder.Path() / "folder.json";
    std::filesystem::create_directories(namedLikeAFile);
    const std::filesystem::path pipe = folder.Path() / "pipe.json";
    // Nothing ever opens the other end, so a plain blocking open for reading would wait forever
    // and hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    const struct {
        std::filesystem::path path;
        int error;
        const char* reason;
    } cases[] = {
        {file, 0, ""},
        {folder.Path() / "missing.json", ENOENT, "cannot be read: No such file or directory"},
        {namedLikeAFile, EISDIR, "is a folder, not a file"},
        {pipe, EINVAL, "is not a regular file"},
        {big, EFBIG, "is too large (2048 bytes, at most 1024)"},
    };
    for (const auto& c : cases) {
        const Engine::FileContents contents = Engine::ReadWholeFile(c.path, 1024);
        EXPECT_EQ(contents.error, c.error) << c.path;
        if (c.error == 0)
            EXPECT_EQ(contents.text, R"({"name": "L"})");
        else
            EXPECT_EQ(contents.reason, "'" + c.path.string() + "' " + c.reason);
    }

    // The first argument is the place on disk, the second the name to report; the error must carry
    // the second.
    const Engine::Result<nlohmann::json> json = Engine::ReadJsonFile(namedLikeAFile, "levels/folder.json");
    ASSERT_FALSE(json);
    EXPECT_EQ(json.GetError().file, "levels/folder.json");
    EXPECT_NE(json.GetError().message.find("is a folder, not a file"), std::string::npos);
}

} // namespace
