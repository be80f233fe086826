// What every command's options share: the usage status and the checks of option values.
#pragma once

#include <CLI/CLI.hpp>

namespace Prairie::Cli {

// The status of a malformed command line.
constexpr int UsageExit = 2;

// Range checks let NaN through (every comparison with it is false), so floats are checked first.
CLI::Validator FiniteNumber();

// An empty path would quietly mean "no file" and the run would do less than asked.
CLI::Validator NonEmpty();

// The human bot's settings, KEY=VALUE,...: each key known and each value in range.
CLI::Validator BotOptionsCheck();

} // namespace Prairie::Cli
