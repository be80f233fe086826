#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// A path nothing is at yet, named for the time it is made: `before` + the UTC time
// ("20261224T021500Z") + `after`, with "-1", "-2", ... before `after` when that name is taken. Kept
// copies and reports never replace an earlier one.
std::filesystem::path StampedFreePath(const std::string& before, const std::string& after = "");

} // namespace Engine
