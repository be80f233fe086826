#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Walks an option string "KEY=VALUE,..." item by item, in order: each key and value trimmed of
// spaces and tabs, empty items skipped. An item without '=' is an error of `flag`; an error that
// `apply` returns ends the walk and is returned as it stands.
Status ForEachKeyValue(std::string_view options, const std::string& flag,
                       const std::function<Status(std::string_view key, std::string_view value)>& apply);

// Reads all of `text` as a number; false when it is empty or anything is left over.
bool ParseFloat(std::string_view text, float& out);

} // namespace Engine
