/*
 * Builds a file path from a UTC timestamp and probes the disk until a name is free.
 */
#include "engine/core/StampedPath.h"

#include "engine/platform/Platform.h"

#include <ctime>
#include <system_error>

namespace Engine {

namespace {

std::string UtcTimestamp() {
    const std::tm utc = Platform::UtcTime(std::time(nullptr));
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

std::filesystem::path StampedFreePath(const std::string& before, const std::string& after) {
    const std::string stem = before + UtcTimestamp();
    std::filesystem::path candidate = stem + after;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as taken too. A second copy
    // within the same second gets "-1", the third "-2".
    for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, error));
         ++attempt)
        candidate = stem + "-" + std::to_string(attempt) + after;
    return candidate;
}

} // namespace Engine
