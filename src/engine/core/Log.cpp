/*
 * Sends all three levels through one function, which adds the prefix and level and checks the
 * quiet switch.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace Engine {

namespace {
// Atomic, so one thread can switch the log while others are writing.
std::atomic<bool> quietLog{false};

void Write(const char* level, const std::string& message) {
    if (quietLog.load())
        return;
    std::fprintf(stderr, "prairie: %s: %s\n", level, message.c_str());
}
} // namespace

void Log::Info(const std::string& message) {
    Write("info", message);
}
void Log::Warn(const std::string& message) {
    Write("warning", message);
}
void Log::Error(const std::string& message) {
    Write("error", message);
}
void Log::SetQuiet(bool quiet) {
    quietLog.store(quiet);
}

} // namespace Engine
