#include "engine/assets/JsonFile.h"

#include "engine/core/FileReader.h"

#include <utility>
#include <vector>

namespace Engine {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; the reader needs the rest.
std::string WithoutExceptionTag(const std::string& message) {
    if (message.rfind("[json.exception.", 0) == 0)
        if (const size_t end = message.find("] "); end != std::string::npos)
            return message.substr(end + 2);
    return message;
}

// Copying or comparing a parsed value recurses once per level, so deeper documents are refused
// before anything else touches them. Real files stay far below this.
constexpr int MaxJsonDepth = 256;

bool NestedDeeperThan(const nlohmann::json& root, int limit) {
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > limit)
            return true;
        if (value->is_structured())
            for (const nlohmann::json& member : *value)
                pending.push_back({&member, depth + 1});
    }
    return false;
}

} // namespace

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const std::string& name) {
    Result<std::string> read = ReadFileText(file, name);
    if (!read)
        return read.GetError();
    const std::string& text = read.Value();
    try {
        nlohmann::json parsed = nlohmann::json::parse(text);
        if (NestedDeeperThan(parsed, MaxJsonDepth))
            return Error{name, "", "JSON nested more than " + std::to_string(MaxJsonDepth) + " levels deep"};
        return parsed;
    } catch (const nlohmann::json::exception& error) {
        // Parse errors, and numbers too large for a double.
        return Error{name, "", "invalid JSON: " + WithoutExceptionTag(error.what())};
    }
}

void AppendToPointer(std::string& pointer, const std::string& key) {
    pointer += '/';
    for (const char c : key) {
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
}

std::string JoinPointer(const std::string& pointer, const std::string& key) {
    std::string joined = pointer;
    AppendToPointer(joined, key);
    return joined;
}

std::string JoinPointer(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

Result<std::string> NormalizeAssetPath(const std::string& path) {
    if (path.empty())
        return Error{"", "", "expected an asset path"};
    const std::filesystem::path given(path);
    if (given.is_absolute() || given.has_root_path())
        return Error{"", "", "asset path '" + path + "' must be relative to the assets folder"};
    std::string normal;
    for (const std::filesystem::path& part : given) {
        const std::string name = part.string();
        if (name == "..")
            return Error{"", "", "asset path '" + path + "' leaves the assets folder"};
        if (name.empty() || name == ".")
            continue;
        if (!normal.empty())
            normal += '/';
        normal += name;
    }
    if (normal.empty())
        return Error{"", "", "expected an asset path, found '" + path + "'"};
    return normal;
}

} // namespace Engine
