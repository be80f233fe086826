#pragma once

// Indices into GameConfig::sounds: the sounds the game's systems play themselves. The rest come with
// the content (effect templates, screens, the level).
namespace Prairie::SoundType {

constexpr int Shot = 0;
constexpr int EnemyShot = 1;
constexpr int BonusStart = 2;

} // namespace Prairie::SoundType
