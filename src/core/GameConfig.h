#pragma once

#include "core/EngineTypes.h"

#include <memory>
#include <vector>

namespace Prairie {

// The configuration asset: templates, effects, levels and the game's tuning.
struct GameConfig {
    std::shared_ptr<Engine::Template> bulletPrefab;
    std::shared_ptr<Engine::Template> playerViewPrefab;
    std::shared_ptr<Engine::Template> hitDecalPrefab;
    float ragdolledStateTime = 3.0f;
    std::vector<std::shared_ptr<Engine::Template>> EffectPrefabs;
    std::shared_ptr<Engine::Material> killedEnemyMaterial;
    int playerHealth = 5;
    // Each read and checked when first played, so that starting a run builds one level rather than all.
    std::vector<std::shared_ptr<Engine::Template>> levels;
    float enemyMoveSpeed = 1.0f;
    float bonusTime = 5.0f;
    std::shared_ptr<Engine::DecalSettings> hitDecal;
    std::vector<std::shared_ptr<Engine::AudioClip>> sounds;
    // When given, a volley sounds as one of these at random in place of the shot of `sounds`.
    std::vector<std::shared_ptr<Engine::AudioClip>> shotVariants;
};

} // namespace Prairie
