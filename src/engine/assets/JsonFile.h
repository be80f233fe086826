#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

// Reads and parses one JSON file; `name` is how errors name it (its asset path).
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const std::string& name);

// The JSON pointer of a member or an element below `pointer` ("" is the document root).
std::string JoinPointer(const std::string& pointer, const std::string& key);
std::string JoinPointer(const std::string& pointer, size_t index);
// The same, in place: the pointer's storage is reused.
void AppendToPointer(std::string& pointer, const std::string& key);

// An asset path in the one spelling used as a cache key ("a/./b.json" is "a/b.json"). Paths come from
// data files, so absolute paths and ".." are refused: nothing outside the assets folder is read.
Result<std::string> NormalizeAssetPath(const std::string& path);

} // namespace Engine
