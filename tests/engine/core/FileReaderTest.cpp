#include "engine/core/FileReader.h"
#include "engine/assets/JsonFile.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Bytes of address space the process holds now.
[[maybe_unused]] rlim_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// A level of sixty megabytes of empty objects would build gigabytes of tree: it is refused by what it
// would build, within a memory limit that building it would pass many times over.
TEST(FileReader, AFileOfCountlessTinyValuesIsRefusedWithinAMemoryLimit) {
    Testing::TempDir folder;
    const std::filesystem::path file = folder.Path() / "big.json";
    {
        std::ofstream out(file);
        out << R"({"name": "Level", "children": [)";
        const std::string block = [] {
            std::string objects;
            for (int i = 0; i < 100000; ++i)
                objects += "{},";
            return objects;
        }();
        for (int i = 0; i < 200; ++i)
            out << block;
        out << "{}]}";
    }
    ASSERT_GT(std::filesystem::file_size(file), 60'000'000u);

    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // The sanitizers reserve far more address space than they use, so there only the refusal is seen.
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{AddressSpaceInUse() + (rlim_t{400} << 20), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
#endif
        const Engine::Result<nlohmann::json> json = Engine::ReadJsonFile(file, "levels/big.json");
        _exit(!json && json.GetError().message == "more than 500000 JSON values in one file" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
