#pragma once

// Indices into GameConfig::EffectPrefabs.
namespace Prairie::EffectType {

constexpr int MuzzleFlash = 0;
constexpr int Explosion = 1;
constexpr int PropHit = 2;
constexpr int CactusHit = 3;
constexpr int EnemyKilled = 4;
constexpr int PropDestroyed = 8;
constexpr int BulletImpact = 9;
constexpr int HeadHit = 10;
// A shooter's shot: larger and brighter than the player's own, so that it is seen from its stop.
constexpr int EnemyMuzzleFlash = 11;
constexpr int Count = 12;

} // namespace Prairie::EffectType
