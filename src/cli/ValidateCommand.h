// `prairie validate [PATH...]`: checks the assets and lists every problem.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace Prairie::Cli {

class ValidateCommand {
public:
    void AddTo(CLI::App& app);
    bool Chosen() const { return command_->parsed(); }
    // Lists every problem of the assets as "file: pointer: message"; 1 when there is any.
    int Run(const std::string& assetsOption, const char* executable) const;

private:
    CLI::App* command_ = nullptr;
    std::vector<std::string> files_;
};

} // namespace Prairie::Cli
