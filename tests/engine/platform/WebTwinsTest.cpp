// The web build's twins of platform files, read from the source tree: the desktop build never compiles
// them, so what they must keep in step with is checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path Source = PRAIRIE_SOURCE_DIR;

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(Source / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns what the first capture group of each match holds, so `pattern` needs at least one group.
// The set drops repeats, and `text` must stay alive while the iterator walks it.
std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator at(text.begin(), text.end(), pattern), end; at != end; ++at)
        found.insert((*at)[1]);
    return found;
}

} // namespace

TEST(WebTwins, TheLinkedCallTableHasEveryCallTheEngineBinds) {
    const std::regex bind(R"re(Bind\("(\w+)")re");
    std::set<std::string> bound = Matches(Text("src/engine/platform/SdlLibrary.cpp"), bind);
    bound.merge(Matches(Text("src/engine/audio/detail/OpenAlLibrary.cpp"), bind));
    // An unreadable source file comes back from `Text` as an empty string and gives no matches.
    // Without this floor the loop below would then pass with nothing checked.
    ASSERT_GT(bound.size(), 20u);
    // Picks the quoted name that opens a table row, so a row starting `{"name", ` gives `name`.
    const std::set<std::string> linked =
        Matches(Text("src/engine/platform/SharedLibraryWeb.cpp"), std::regex(R"re(\{"(\w+)", )re"));
    for (const std::string& name : bound)
        EXPECT_TRUE(linked.count(name)) << name << " is bound but missing from SharedLibraryWeb.cpp";
}

TEST(WebTwins, EveryWebFileHasTheDesktopFileItReplaces) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Source / "src")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with("Web.cpp"))
            continue;
        // The suffix `Web.cpp` is seven characters long, so `SharedLibraryWeb.cpp` is cut to
        // `SharedLibrary` and looked up as `SharedLibrary.cpp` in the same folder.
        const std::filesystem::path desktop =
            entry.path().parent_path() / (name.substr(0, name.size() - 7) + ".cpp");
        EXPECT_TRUE(std::filesystem::exists(desktop)) << entry.path() << " replaces no file";
    }
}
