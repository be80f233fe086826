#pragma once

namespace Engine {
class PrefsStore;
}

namespace Prairie {

// The figures of one play of a level, for the play screen and the end panels. Kept beside the rules,
// never read by them.
struct RunScore {
    // Taps that fired, bullets they sent, and bullets that struck a living enemy.
    int volleys = 0;
    int bullets = 0;
    int hits = 0;
    int kills = 0;
    // Kills by a bullet to the head.
    int headShots = 0;
    // Seconds of game time from the start to the end of the level.
    float seconds = 0.0f;
    // Stops cleared so far (the last one clears the level).
    int stopsCleared = 0;
    // Set once the level is over: the stars earned (0 for a lost level) and whether they beat the best.
    bool rated = false;
    int stars = 0;
    bool newBest = false;

    // Bullets that struck an enemy, of the bullets fired (1 when none was fired).
    float Accuracy() const;
};

// One to three stars for a completed level: three for a clean, sharp run, one for getting through.
// Health left counts of the most a stop gives, accuracy from 0 to 1.
int StarRating(int healthLeft, int maxHealth, float accuracy);

// The best stars ever earned on the level of index `level` (0 when never completed; a stored value
// out of range is dropped), and keeping a new rating when it beats that. Returns whether it did.
int BestStars(Engine::PrefsStore& prefs, int level);
bool KeepBestStars(Engine::PrefsStore& prefs, int level, int stars);

} // namespace Prairie
