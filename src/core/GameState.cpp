/*
 * Keeps the level progression in the preference store and carries out the two ways a level can
 * end. The static accessors work directly on the store, so they need no GameState. CompleteLevel
 * and GameOver both clear the started flag, settle the outcome if it is still Playing, and queue
 * their screens through AsyncService.
 */
#include "core/GameState.h"

#include "core/AsyncService.h"
#include "core/GameConfig.h"
#include "core/LevelScreens.h"
#include "engine/prefs/PrefsStore.h"

#include <limits>
#include <string>
#include <utility>

namespace Prairie {

namespace {
const std::string LevelKey = "_lvl";
const std::string SerialKey = "_slvl";

// A counter below 0 was not stored by the game: it is reset with a warning like any value out of range.
int ReadCounter(Engine::PrefsStore& prefs, const std::string& key) {
    const int value = prefs.GetIntInRange(key, 0, 0, std::numeric_limits<int>::max());
    if (!prefs.HasKey(key))
        prefs.SetInt(key, value);
    return value;
}
} // namespace

// The played level is read with StoredLevel, so constructing the state writes nothing to the
// store.
GameState::GameState(const GameConfig& gameConfig, Engine::Ref<LevelScreens> screens,
                     AsyncService& asyncService, Engine::PrefsStore& prefs)
    : _screens(std::move(screens)), _gameConfig(gameConfig), _asyncService(asyncService), _prefs(prefs),
      _playedLevel(StoredLevel(prefs)) {}

int GameState::CurrentLevel(Engine::PrefsStore& prefs) {
    return ReadCounter(prefs, LevelKey);
}

int GameState::StoredLevel(const Engine::PrefsStore& prefs) {
    return prefs.GetInt(LevelKey, 0);
}

void GameState::SetCurrentLevel(Engine::PrefsStore& prefs, int level) {
    prefs.SetInt(LevelKey, level);
}

int GameState::CurrentLevelSerial(Engine::PrefsStore& prefs) {
    return ReadCounter(prefs, SerialKey);
}

void GameState::SetCurrentLevelSerial(Engine::PrefsStore& prefs, int serial) {
    prefs.SetInt(SerialKey, serial);
}

void GameState::CompleteLevel() {
    _gameStarted = false;
    const int level = CurrentLevel(_prefs);
    if (_outcome == LevelOutcome::Playing) {
        _outcome = LevelOutcome::Completed;
        // Taken before the stored index advances below; afterwards the store names the next level.
        _playedLevel = level;
    }
    const int levelCount = static_cast<int>(_gameConfig.levels.size());
    // Wraps to the first level after the last: with three levels, 0 goes to 1, 1 to 2 and 2 to 0.
    // An empty list or an index past the end also gives 0.
    SetCurrentLevel(_prefs, level < levelCount - 1 ? level + 1 : 0);
    // The completion count stays at its largest value rather than wrapping past it.
    const int serial = CurrentLevelSerial(_prefs);
    SetCurrentLevelSerial(_prefs, serial < std::numeric_limits<int>::max() ? serial + 1 : serial);
    // The callback holds its own copy of the reference and nothing of this object, and looks the
    // screens up only when it runs.
    const Engine::Ref<LevelScreens> screens = _screens;
    _asyncService.ExecuteDelayed(
        [screens] {
            if (LevelScreens* ui = screens.Get())
                ui->ShowCompletePanel();
        },
        1.0f);
}

void GameState::GameOver() {
    _gameStarted = false;
    if (_outcome == LevelOutcome::Playing)
        _outcome = LevelOutcome::Failed;
    const Engine::Ref<LevelScreens> screens = _screens;
    _asyncService.ExecuteDelayed(
        [screens] {
            if (LevelScreens* ui = screens.Get())
                ui->Blink();
        },
        1.0f);
    // Both delays count from this call, not from each other, so the panel follows the flash by
    // half a second.
    _asyncService.ExecuteDelayed(
        [screens] {
            if (LevelScreens* ui = screens.Get())
                ui->ShowFailPanel();
        },
        1.5f);
}

} // namespace Prairie
