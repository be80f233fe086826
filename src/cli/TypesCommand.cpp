/*
 * Adds the types subcommand, which fills a registry of its own with the engine's and the game's
 * types and prints a line for each, without starting a runtime.
 */
#include "cli/TypesCommand.h"

#include "engine/app/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "game/GameTypes.h"

#include <cstdio>
#include <string>

namespace Prairie::Cli {

void TypesCommand::AddTo(CLI::App& app) {
    command_ = app.add_subcommand("types",
                                  "list every behaviour and data type data files may name, with its fields");
}

int TypesCommand::Run() const {
    Engine::TypeRegistry registry;
    Engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    for (const std::string& name : registry.Names()) {
        // Dereferenced unchecked because the name comes from this same registry.
        const Engine::TypeInfo& info = *registry.Find(name);
        std::string line = name + (info.IsBehaviour() ? " (behaviour)" : " (data)");
        // Separators depend on the index, so a type without fields or methods gets no stray colon
        // or "calls:".
        for (size_t i = 0; i < info.fields.size(); ++i)
            line += (i == 0 ? ": " : ", ") + info.fields[i].name;
        for (size_t i = 0; i < info.methods.size(); ++i)
            line += (i == 0 ? "; calls: " : ", ") + info.methods[i].name;
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace Prairie::Cli
