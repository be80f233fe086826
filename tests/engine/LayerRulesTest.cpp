// The layer rules of the source tree, read from the include lines of every file under src/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string name; // as written, e.g. "engine/core/Log.h" or "vector"
    bool angled = false;
    int line = 0;
};

struct SourceFile {
    std::string path; // relative to src/, e.g. "engine/physics/PhysicsWorld.cpp"
    std::vector<Include> includes;
};

// The engine's floors, lowest first. A folder includes only its own floor or those below it.
const std::map<std::string, int> EngineFloors = {
    {"core", 1},    {"platform", 1}, {"math", 2}, {"input", 2}, {"scene", 2},
    {"assets", 3},  {"prefs", 3},    {"anim", 4}, {"audio", 4}, {"particles", 4},
    {"physics", 4}, {"render", 5},   {"ui", 5},   {"sdk", 5},   {"app", 6},
};

// Header prefixes of the platform libraries that only the engine may include.
const std::vector<std::string> PlatformHeaders = {"SDL",
                                                  "GL/",
                                                  "GLES",
                                                  "glad",
                                                  "KHR/",
                                                  "AL/",
                                                  "al.h",
                                                  "alc.h",
                                                  "bullet/",
                                                  "btBullet",
                                                  "BulletCollision/",
                                                  "BulletDynamics/",
                                                  "LinearMath/"};

// Every header and source file under `root`, with its include lines, in path order.
std::vector<SourceFile> ReadSources(const fs::path& root) {
    const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<SourceFile> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        SourceFile file{fs::relative(entry.path(), root).generic_string(), {}};
        std::ifstream stream(entry.path());
        std::string text;
        for (int line = 1; std::getline(stream, text); ++line) {
            std::smatch match;
            if (std::regex_search(text, match, includeLine))
                file.includes.push_back({match[2].str(), match[1].str() == "<", line});
        }
        found.push_back(std::move(file));
    }
    std::sort(found.begin(), found.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return found;
}

const std::vector<SourceFile>& Sources() {
    static const std::vector<SourceFile> files = ReadSources(fs::path(PRAIRIE_SOURCE_DIR) / "src");
    return files;
}

// The path's first folder below src/ ("engine", "ecs", "combat", ...), or "" for a file at the top.
std::string TopFolder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The engine module of an engine path ("physics" for "engine/physics/detail/PhysicsRecords.h").
std::string EngineModuleOf(const std::string& path) {
    // For "engine/physics/detail/PhysicsRecords.h" the slashes are at 6 and 14, so seven
    // characters from 7 on are taken. The path must hold a slash, which callers make sure of by
    // passing only paths below engine/. With just one slash, as in "engine/Log.h", the rest of the
    // path comes back; that is no key of EngineFloors, so the floor test reports it.
    const size_t first = path.find('/');
    const size_t second = path.find('/', first + 1);
    return path.substr(first + 1, second - first - 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Where(const SourceFile& file, const Include& include) {
    return "src/" + file.path + ":" + std::to_string(include.line) + " includes " + include.name;
}

// Calls `check` for every include of every file under the top folders `folders` ("" = every file).
void ForEachInclude(const std::set<std::string>& folders,
                    const std::function<void(const SourceFile&, const Include&)>& check) {
    for (const SourceFile& file : Sources())
        if (folders.empty() || folders.count(TopFolder(file.path)))
            for (const Include& include : file.includes)
                check(file, include);
}

// The game's floors, lowest first, all above the engine and the entity facility. A folder includes
// only its own floor or those below it; "" is a file at the top of src/ (main.cpp).
const std::map<std::string, int> GameFloors = {
    {"core", 1},  {"fx", 2},   {"bonus", 3}, {"ui", 4},   {"enemies", 5}, {"combat", 6},
    {"level", 7}, {"game", 8}, {"tools", 9}, {"cli", 10}, {"", 11},
};

const std::set<std::string> GameFolders = [] {
    std::set<std::string> folders;
    for (const auto& [folder, floor] : GameFloors)
        folders.insert(folder);
    return folders;
}();

// Every include of `files` that runs up a floor or into a folder with no floor, engine and game alike,
// as "src/<file>:<line> includes <name>: <why>".
std::vector<std::string> FloorBreaks(const std::vector<SourceFile>& files) {
    std::vector<std::string> breaks;
    for (const SourceFile& file : files) {
        const std::string top = TopFolder(file.path);
        for (const Include& include : file.includes) {
            if (include.angled)
                continue;
            const std::string to = TopFolder(include.name);
            if (top == "engine") {
                const std::string from = EngineModuleOf(file.path);
                if (!StartsWith(include.name, "engine/"))
                    continue; // EngineIncludesNoGameHeader says so
                const std::string target = EngineModuleOf(include.name);
                if (!EngineFloors.count(from) || !EngineFloors.count(target))
                    breaks.push_back(Where(file, include) + ": an engine folder with no floor");
                else if (EngineFloors.at(target) > EngineFloors.at(from))
                    breaks.push_back(Where(file, include) + ": a floor above");
            } else if (top != "ecs" && to != "engine" && to != "ecs") {
                if (!GameFloors.count(top) || !GameFloors.count(to))
                    breaks.push_back(Where(file, include) + ": a game folder with no floor");
                else if (GameFloors.at(to) > GameFloors.at(top))
                    breaks.push_back(Where(file, include) + ": a floor above");
            }
        }
    }
    return breaks;
}

} // namespace

TEST(LayerRules, TheSourceTreeIsRead) {
    // With few or no files read, the other rules would pass without having checked anything.
    ASSERT_GT(Sources().size(), 100u) << "no sources under " << PRAIRIE_SOURCE_DIR;
    std::set<std::string> top;
    for (const SourceFile& file : Sources())
        top.insert(TopFolder(file.path));
    // A new top folder fails here until it is listed; otherwise the rule for game code would
    // silently pass it over.
    std::set<std::string> known = GameFolders;
    known.insert({"engine", "ecs"});
    for (const std::string& folder : top)
        EXPECT_TRUE(known.count(folder)) << "src/" << folder << " has no layer rule here";
}

TEST(LayerRules, EveryFolderIncludesOnlyItsOwnFloorOrBelow) {
    for (const std::string& broken : FloorBreaks(Sources()))
        ADD_FAILURE() << broken;
}

// A small tree with a few includes in place and two that run back up, one in the engine and one in
// the game: the floor check names those two and nothing else.
TEST(LayerRules, AnIncludeRunningBackUpIsFound) {
    const std::vector<SourceFile> fixture = ReadSources(fs::path(PRAIRIE_TEST_FIXTURES) / "layers" / "src");
    ASSERT_FALSE(fixture.empty());
    const std::vector<std::string> expected = {
        "src/core/RunState.h:4 includes ui/GameUI.h: a floor above",
        "src/engine/scene/SceneView.h:4 includes engine/render/Camera.h: a floor above",
        "src/fx/Sparks.h:5 includes tools/Bot.h: a floor above",
        "src/level/Stop.h:3 includes props/Crate.h: a game folder with no floor",
    };
    EXPECT_EQ(FloorBreaks(fixture), expected);
}

TEST(LayerRules, EngineModulesOnOneFloorIncludeEachOtherOneWayOnly) {
    std::map<std::string, std::set<std::string>> uses;
    ForEachInclude({"engine"}, [&](const SourceFile& file, const Include& include) {
        const std::string from = EngineModuleOf(file.path);
        // Includes within one module are left out, since a module listed as its own target would
        // look like a mutual pair below.
        if (!include.angled && StartsWith(include.name, "engine/") && EngineModuleOf(include.name) != from)
            uses[from].insert(EngineModuleOf(include.name));
    });
    // Only direct pairs are compared, and a mutual pair is reported twice, once from each side.
    // The count() before at() covers targets that include no other module.
    for (const auto& [from, targets] : uses)
        for (const std::string& to : targets)
            EXPECT_FALSE(uses.count(to) && uses.at(to).count(from))
                << "engine/" << from << " and engine/" << to << " include each other";
}

TEST(LayerRules, EngineIncludesNoGameHeader) {
    ForEachInclude({"engine"}, [](const SourceFile& file, const Include& include) {
        // Angled names pass, so libraries are allowed; a quoted name must start with engine/,
        // which rules out "ecs/" as well as the game folders.
        EXPECT_TRUE(include.angled || StartsWith(include.name, "engine/")) << Where(file, include);
    });
}

TEST(LayerRules, EntityFacilityUsesTheStandardLibraryOnly) {
    ForEachInclude({"ecs"}, [](const SourceFile& file, const Include& include) {
        // Standard headers are bare names: <vector>, never <glm/glm.hpp> or <SDL.h>.
        const bool standard = include.angled && include.name.find_first_of("/.") == std::string::npos;
        // The dot also rules out C headers such as <stdint.h>; <cstdint> passes. Quoted includes
        // have to stay inside ecs/.
        EXPECT_TRUE(standard || (!include.angled && StartsWith(include.name, "ecs/")))
            << Where(file, include);
    });
}

TEST(LayerRules, GameCodeIncludesNoPlatformLibrary) {
    // Angled and quoted includes are treated alike here. The match is on the start of the name, so
    // <SDL2/SDL.h> is caught by "SDL", while an engine header with such a word further along its
    // path is not.
    ForEachInclude(GameFolders, [](const SourceFile& file, const Include& include) {
        for (const std::string& platform : PlatformHeaders)
            EXPECT_FALSE(StartsWith(include.name, platform)) << Where(file, include);
    });
}

TEST(LayerRules, DetailHeadersStayInsideTheirModule) {
    ForEachInclude({}, [](const SourceFile& file, const Include& include) {
        if (include.angled || include.name.find("/detail/") == std::string::npos)
            return;
        // The top folder is tested first because EngineModuleOf needs a path with a slash. Both
        // sides must lie in the engine, so a quoted detail header of a game folder is refused even
        // to its own folder.
        const bool sameModule = TopFolder(file.path) == "engine" && StartsWith(include.name, "engine/") &&
                                EngineModuleOf(file.path) == EngineModuleOf(include.name);
        EXPECT_TRUE(sameModule) << Where(file, include) << ": an internal header of another module";
    });
}
