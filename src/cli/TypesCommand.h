// `prairie types`: lists every type and field a data file may name.
#pragma once

#include <CLI/CLI.hpp>

namespace Prairie::Cli {

class TypesCommand {
public:
    void AddTo(CLI::App& app);
    bool Chosen() const { return command_->parsed(); }
    // Prints each registered type as "Name (behaviour|data): field, field, ...; calls: Method, ...".
    int Run() const;

private:
    CLI::App* command_ = nullptr;
};

} // namespace Prairie::Cli
