#pragma once

#include "support/game/GameFixture.h"

#include <algorithm>
#include <vector>

namespace Testing {

// An effect that appeared during one step, without the impact effect that every bullet contact places.
struct NewEffect {
    int type;
    glm::vec3 position;
    bool operator==(const NewEffect&) const = default;
};

// Steps one frame and returns the effects it started, in the order they were requested.
inline std::vector<NewEffect> StepAndSeeNewEffects(GameFixture& game) {
    constexpr int BulletImpact = 9;
    // Handles, not addresses: a removed effect's memory may be taken by a new one.
    std::vector<Engine::Ref<Engine::SceneObject>> before;
    for (const GameFixture::Effect& effect : game.Effects())
        before.push_back(effect.root);
    game.Step();
    std::vector<NewEffect> seen;
    for (const GameFixture::Effect& effect : game.Effects())
        if (effect.type != BulletImpact &&
            std::find(before.begin(), before.end(), effect.root) == before.end())
            seen.push_back({effect.type, effect.position});
    return seen;
}

} // namespace Testing
