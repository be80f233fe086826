/*
 * Drives one play session frame by frame on a new game, then hands back its summary and the lines
 * of its trace. The level list is read straight from the game's configuration, so tests can pick
 * levels by position.
 */
#include "support/game/ShippedRun.h"

#include "engine/app/Runtime.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedGame.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Testing {

Outcome PlayShipped(const Prairie::SessionOptions& given, uint32_t seed, int maxFrames, const FrameHook& hook,
                    bool offline) {
    TempDir folder;
    Prairie::SessionOptions options = given;
    if (options.traceFile.empty())
        options.traceFile = (folder.Path() / "trace.jsonl").string();
    Outcome run;
    {
        // This scope destroys the session and the game before the trace is read, so nothing they
        // write on the way out is missed.
        ShippedGame game(seed, offline);
        Engine::Runtime& runtime = game.Runtime();
        Prairie::PlaySession session(runtime, options);
        const Engine::Status begun = session.Begin();
        EXPECT_TRUE(begun.Ok()) << (begun.Ok() ? "" : begun.GetError().ToString());
        if (!begun.Ok())
            return run;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (hook)
                hook(runtime, frame);
            session.BeforeFrame();
            runtime.Frame(1.0f / 60.0f);
            if (!session.AfterFrame())
                break;
        }
        run.summary = session.Summary();
    }
    std::ifstream in(options.traceFile);
    for (std::string line; std::getline(in, line);)
        run.trace.push_back(line);
    return run;
}

std::vector<std::string> ShippedLevels() {
    std::ifstream in(std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / "config" / "game.json");
    // With exceptions off, a missing or malformed file parses to a discarded value, which is not
    // an object, so the list comes back empty.
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    if (config.is_object() && config.contains("levels"))
        for (const auto& level : config["levels"])
            levels.push_back(level.get<std::string>());
    return levels;
}

} // namespace Testing
