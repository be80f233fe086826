#include "core/RunScore.h"

#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <string>

namespace Prairie {

namespace {

std::string StarsKey(int level) {
    return "_stars" + std::to_string(level);
}

} // namespace

float RunScore::Accuracy() const {
    if (bullets <= 0)
        return 1.0f;
    return std::clamp(static_cast<float>(hits) / static_cast<float>(bullets), 0.0f, 1.0f);
}

int StarRating(int healthLeft, int maxHealth, float accuracy) {
    const float health =
        maxHealth > 0 ? static_cast<float>(healthLeft) / static_cast<float>(maxHealth) : 0.0f;
    // Both halves count: a sharp shooter who soaked up every shot, or an unhurt one who sprayed,
    // earns two.
    if (health >= 0.8f && accuracy >= 0.5f)
        return 3;
    if (health >= 0.4f && accuracy >= 0.25f)
        return 2;
    return 1;
}

int BestStars(Engine::PrefsStore& prefs, int level) {
    // A value no rating gives (edited by hand, a damaged file) is dropped like any bad setting.
    return prefs.GetIntInRange(StarsKey(level), 0, 0, 3);
}

bool KeepBestStars(Engine::PrefsStore& prefs, int level, int stars) {
    if (level < 0 || stars <= BestStars(prefs, level))
        return false;
    prefs.SetInt(StarsKey(level), std::clamp(stars, 1, 3));
    return true;
}

} // namespace Prairie
