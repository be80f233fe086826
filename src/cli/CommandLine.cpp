/*
 * Builds the checks CLI11 runs on option values while parsing; each returns an empty string to
 * accept the text, or the message to refuse it with.
 */
#include "cli/CommandLine.h"

#include "tools/HumanBotSettings.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace Prairie::Cli {

CLI::Validator FiniteNumber() {
    return CLI::Validator(
        [](std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod stops where the number ends, so "1.5x" leaves end one short and is refused,
            // while "inf" is read whole and left to isfinite.
            if (text.empty() || end != text.c_str() + text.size())
                return std::string("expected a number, found '" + text + "'");
            return std::isfinite(value) ? std::string()
                                        : std::string("expected a finite number, found '" + text + "'");
        },
        "NUMBER");
}

CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& text) {
            return text.empty() ? std::string("expected a path, found an empty one") : std::string();
        },
        "PATH");
}

CLI::Validator BotOptionsCheck() {
    return CLI::Validator(
        [](std::string& text) {
            // Scratch settings: only the status matters here.
            HumanBotSettings settings;
            const Engine::Status status = ApplyBotOptions(text, settings);
            return status ? std::string() : status.GetError().message;
        },
        "KEY=VALUE,...");
}

} // namespace Prairie::Cli
