/*
 * Names effect slots 0 to 4 and 8 to 10; Count is one past the highest, so it also spans 5 to 7.
 */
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
constexpr int Count = 11;

} // namespace Prairie::EffectType
