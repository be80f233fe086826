/*
 * Builds a player that runs each game in a child process and turns the trace it leaves into a
 * BalanceRun. Level and seed together name the run's files, which keeps runs side by side from
 * writing over each other.
 */
#include "tools/ChildRun.h"

#include "engine/platform/Platform.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace Prairie {

PlayLevel ChildProcessPlayer(const ChildRunSetup& setup) {
    // The setup is captured by value because the returned function can outlive the caller's copy.
    return [setup](const std::string& level, uint32_t seed) -> Engine::Result<BalanceRun> {
        std::string name = level + "." + std::to_string(seed);
        // Slashes would make subfolders, so "a/b" with seed 7 becomes "a_b.7", and its trace
        // "a_b.7.jsonl".
        for (char& c : name)
            if (c == '/')
                c = '_';
        const std::filesystem::path trace = setup.folder / (name + ".jsonl");
        const std::filesystem::path errors = setup.folder / (name + ".err");
        std::vector<std::string> command = {setup.executable.string(),
                                            "--headless",
                                            "--assets",
                                            setup.assets.string(),
                                            "--autoplay",
                                            "human",
                                            "--level",
                                            level,
                                            "--seed",
                                            std::to_string(seed),
                                            "--fresh",
                                            "--prefs",
                                            (setup.folder / (name + ".prefs")).string(),
                                            "--trace",
                                            trace.string()};
        if (!setup.bot.empty())
            command.insert(command.end(), {"--bot", setup.bot});
        if (Engine::Platform::RunProcess(command, errors) != 0) {
            // On a non-zero exit the trace is not read; the text of the errors file goes into the
            // returned error instead.
            std::ifstream in(errors);
            std::stringstream message;
            message << in.rdbuf();
            return Engine::Error{level, "seed " + std::to_string(seed), "the run failed: " + message.str()};
        }
        return ReadRunTrace(trace, setup.fullHealth);
    };
}

} // namespace Prairie
