// The command line: chooses a command (play, validate, types or balance) and runs it.
#include "cli/BalanceCommand.h"
#include "cli/CommandLine.h"
#include "cli/PlayCommand.h"
#include "cli/TypesCommand.h"
#include "cli/ValidateCommand.h"
#include "engine/app/CrashGuard.h"
#include "engine/prefs/PrefsStore.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

namespace {

int RunChosen(int argc, char** argv) {
    using namespace Prairie::Cli;
    CLI::App app{"Prairie: a rail shooter in the old west"};
    app.set_version_flag("--version", std::string("prairie ") + PRAIRIE_VERSION,
                         "print the version and exit");
    app.footer(HelpFooter(argv[0]));
    PlayCommand play;
    play.AddTo(app);
    ValidateCommand validate;
    validate.AddTo(app);
    TypesCommand types;
    types.AddTo(app);
    BalanceCommand balance;
    balance.AddTo(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::printf("%s\n", version.what());
        return 0;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "prairie: %s\n\n%s", error.what(), app.help().c_str());
        return UsageExit;
    }
    if (validate.Chosen())
        return validate.Run(play.Assets(), argv[0]);
    if (types.Chosen())
        return types.Run();
    if (balance.Chosen())
        return balance.Run(play.Assets(), argv[0]);
    return play.Run(app, argv[0]);
}

} // namespace

int main(int argc, char** argv) {
    // Reports go beside the saved progress; a play run with --prefs moves them beside its file.
    Engine::InstallCrashHandler(Engine::PrefsStore::DefaultFile().parent_path());
    // Whatever a command lets through ends it with the crash report, never with an abort.
    try {
        return RunChosen(argc, argv);
    } catch (...) {
        Engine::ExitWithCrashReport(Engine::CurrentFailure());
    }
}
