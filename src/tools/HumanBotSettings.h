#pragma once

#include "engine/core/Result.h"

#include <string>

namespace Prairie {

// How the human bot plays: how fast it reacts and aims, how well it taps, how it picks.
struct HumanBotSettings {
    // Seconds from a bandit coming into sight to the first tap at it, spread evenly by ± `reactionSpread`.
    float reaction = 0.35f;
    float reactionSpread = 0.1f;
    // Degrees a second the aim moves across the picture.
    float aimSpeed = 120.0f;
    // Standard deviation, in degrees, of the angle between the aimed and the tapped direction.
    float aimError = 1.0f;
    // Seconds between two taps at the fastest.
    float tapInterval = 0.3f;
    // Chance of going for an explosive it sees beside a group of two or more bandits.
    float explosiveChance = 0.5f;
    // Most seconds, after a reaction, until it notices the bonus button is full.
    float bonusDelay = 1.0f;
};

// Reads `KEY=VALUE,...` (reaction, reaction_spread, aim_speed, aim_error, tap_interval,
// explosive_chance, bonus_delay) over `settings`; a bad key or value changes nothing.
Engine::Status ApplyBotOptions(const std::string& options, HumanBotSettings& settings);

} // namespace Prairie
