#pragma once

#include "core/RunScore.h"
#include "engine/scene/Ref.h"

namespace Engine {
class PrefsStore;
}

namespace Prairie {

struct GameConfig;
class LevelScreens;
class AsyncService;

// How the level of a run ended, by whichever of completion and failure came first.
enum class LevelOutcome { Playing, Completed, Failed };

// The run's small shared state, and the level progression that is stored between runs.
class GameState {
public:
    // The screens are looked at when a panel is due: once they are removed, none is shown.
    GameState(const GameConfig& gameConfig, Engine::Ref<LevelScreens> screens, AsyncService& asyncService,
              Engine::PrefsStore& prefs);

    bool GameStarted() const { return _gameStarted; }
    void SetGameStarted(bool started) { _gameStarted = started; }
    LevelOutcome Outcome() const { return _outcome; }
    int KillCount() const { return _killCount; }
    void SetKillCount(int count) { _killCount = count; }

    // The index of the level the next scene start plays, and the number of completions on this install.
    // Reading a counter that was never stored stores 0 first.
    static int CurrentLevel(Engine::PrefsStore& prefs);
    static void SetCurrentLevel(Engine::PrefsStore& prefs, int level);
    // The stored level index as it stands, storing nothing (0 when none is stored).
    static int StoredLevel(const Engine::PrefsStore& prefs);
    static int CurrentLevelSerial(Engine::PrefsStore& prefs);
    static void SetCurrentLevelSerial(Engine::PrefsStore& prefs, int serial);

    // The player cleared the last stop: store the next level and show the complete panel a second later.
    void CompleteLevel();
    // The player lost: flash once more after a second and show the fail panel after one and a half.
    void GameOver();

    // The stored index of the level this run plays (read when the level ended, before it advanced).
    int PlayedLevel() const { return _playedLevel; }
    // The run's figures, kept by the feedback on the play screen.
    RunScore& Score() { return _score; }
    const RunScore& Score() const { return _score; }

private:
    bool _gameStarted = true;
    LevelOutcome _outcome = LevelOutcome::Playing;
    Engine::Ref<LevelScreens> _screens;
    const GameConfig& _gameConfig;
    AsyncService& _asyncService;
    int _killCount = 0;
    Engine::PrefsStore& _prefs;
    int _playedLevel = 0;
    RunScore _score;
};

} // namespace Prairie
