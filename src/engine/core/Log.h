#pragma once

#include <string>

namespace Engine {

// The engine's diagnostic log: one line per message on standard error. Game logic never logs.
class Log {
public:
    static void Info(const std::string& message);
    static void Warn(const std::string& message);
    static void Error(const std::string& message);
    // Tests silence the log so expected warnings do not clutter their output.
    static void SetQuiet(bool quiet);
};

} // namespace Engine
