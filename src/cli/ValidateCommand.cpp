/*
 * Adds the validate subcommand, which finds the assets folder, has ValidateAssets check it and
 * prints what comes back, problems before warnings, on stdout.
 */
#include "cli/ValidateCommand.h"

#include "engine/app/AssetsLocation.h"
#include "engine/core/Result.h"
#include "tools/Validator.h"

#include <cstdio>

namespace Prairie::Cli {

void ValidateCommand::AddTo(CLI::App& app) {
    command_ =
        app.add_subcommand("validate", "check the assets (all, or the files given) and list every problem");
    // Optional: with no files given, files_ stays empty and is passed on like that, which stands
    // for all the assets.
    command_
        ->add_option("files", files_,
                     "files to check: paths from the working folder, or else in the assets folder")
        ->type_name("FILE");
}

int ValidateCommand::Run(const std::string& assetsOption, const char* executable) const {
    const auto assets = Engine::FindAssets(assetsOption, executable);
    if (!assets) {
        std::fprintf(stderr, "prairie: no assets folder found\n");
        return 1;
    }
    // Warnings follow the problems; alone they leave the assets playable, so the exit stays 0.
    std::vector<Engine::Error> warnings;
    const std::vector<Engine::Error> problems = ValidateAssets(*assets, files_, &warnings);
    for (const Engine::Error& problem : problems)
        std::printf("%s\n", problem.ToString().c_str());
    // An empty pointer is printed as "/", so the line keeps its "file: pointer: warning: message"
    // shape.
    for (const Engine::Error& warning : warnings)
        std::printf("%s: %s: warning: %s\n", warning.file.c_str(),
                    warning.pointer.empty() ? "/" : warning.pointer.c_str(), warning.message.c_str());
    if (problems.empty() && warnings.empty())
        std::printf("assets are clean\n");
    // The status is 1 for problems and also for a missing assets folder; only the latter writes to
    // stderr.
    return problems.empty() ? 0 : 1;
}

} // namespace Prairie::Cli
