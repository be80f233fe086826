/*
 * Boots the real headless engine on the game's source assets and registers the game's types,
 * keeping preferences in a temporary folder so that runs share none.
 */
#include "support/game/ShippedGame.h"

#include "game/GameTypes.h"

namespace Testing {

ShippedGame::ShippedGame(uint32_t seed, bool offline) {
    Engine::EngineSettings settings;
    settings.assets = PRAIRIE_SOURCE_ASSETS;
    settings.prefsFile = _folder.Path() / "prefs.json";
    settings.seed = seed;
    settings.headless = true;
    settings.offline = offline;
    _runtime = std::make_unique<Engine::Runtime>(settings);
    Prairie::RegisterGameTypes(_runtime->Types());
}

ShippedGame::~ShippedGame() = default;

} // namespace Testing
