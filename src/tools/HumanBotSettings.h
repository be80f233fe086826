#pragma once

#include "engine/core/Result.h"

#include <string>
#include <vector>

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

// Every setting as `KEY=VALUE,...` that ApplyBotOptions reads back to the same values.
std::string BotOptionsText(const HumanBotSettings& settings);

// The settings that weigh most, in words: "reaction 0.35 s, aim error 1 deg, aim 120 deg/s, tap every 0.3 s".
std::string DescribeSettings(const HumanBotSettings& settings);

// A kind of player the balance tool measures the levels with: a preset of the human bot's settings,
// and where its figures come from.
struct PlayerModel {
    std::string name;
    HumanBotSettings settings;
    std::string basis;
};

// The presets, from the slowest player to the quickest: casual, typical (the bot's defaults), skilled.
const std::vector<PlayerModel>& PlayerPresets();

// Reads a list of preset names, "casual,typical", in the order given; an unknown or repeated name
// is an error that names the presets.
Engine::Result<std::vector<PlayerModel>> ParsePlayers(const std::string& names);

} // namespace Prairie
