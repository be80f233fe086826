#include "tools/ChildRun.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Prairie {

namespace {

// Runs the command with stdout thrown away and stderr into `errors`; its exit status, or -1.
int RunChild(const std::vector<std::string>& command, const std::filesystem::path& errors) {
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

PlayLevel ChildProcessPlayer(const ChildRunSetup& setup) {
    return [setup](const std::string& level, uint32_t seed) -> Engine::Result<BalanceRun> {
        std::string name = level + "." + std::to_string(seed);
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
        if (RunChild(command, errors) != 0) {
            std::ifstream in(errors);
            std::stringstream message;
            message << in.rdbuf();
            return Engine::Error{level, "seed " + std::to_string(seed), "the run failed: " + message.str()};
        }
        return ReadRunTrace(trace, setup.fullHealth);
    };
}

} // namespace Prairie
