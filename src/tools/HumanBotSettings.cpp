/*
 * Turns the text of the --bot option into settings for the human bot. One table holds the name,
 * target field, allowed range and range wording of the keys; the parser looks keys up in it and
 * builds the list in its unknown-key error from it, so both follow when a row is added. Values
 * gather in a copy that replaces the caller's settings after the whole text has parsed.
 */
#include "tools/HumanBotSettings.h"

#include "engine/core/KeyValues.h"

#include <cmath>
#include <string_view>

namespace Prairie {

namespace {

// `member` points at a field of the settings, so one loop can check and store any key without a
// branch per name.
struct Key {
    const char* name;
    float HumanBotSettings::*member;
    float min, max;
    const char* meaning;
};

constexpr Key Keys[] = {
    {"reaction", &HumanBotSettings::reaction, 0.0f, 10.0f, "seconds from 0 to 10"},
    {"reaction_spread", &HumanBotSettings::reactionSpread, 0.0f, 10.0f, "seconds from 0 to 10"},
    {"aim_speed", &HumanBotSettings::aimSpeed, 1.0f, 10000.0f, "degrees a second from 1 to 10000"},
    {"aim_error", &HumanBotSettings::aimError, 0.0f, 45.0f, "degrees from 0 to 45"},
    {"tap_interval", &HumanBotSettings::tapInterval, 0.05f, 10.0f, "seconds from 0.05 to 10"},
    {"explosive_chance", &HumanBotSettings::explosiveChance, 0.0f, 1.0f, "a chance from 0 to 1"},
    {"bonus_delay", &HumanBotSettings::bonusDelay, 0.0f, 60.0f, "seconds from 0 to 60"},
};

std::string KeyNames() {
    std::string names;
    for (const Key& key : Keys)
        names += std::string(names.empty() ? "" : ", ") + key.name;
    return names;
}

} // namespace

// Keys left out keep the value they had in `settings`. With "reaction=0.5,aim_speed=0" the 0 is
// below the minimum of 1, so the call fails and the caller's reaction stays as it was.
Engine::Status ApplyBotOptions(const std::string& options, HumanBotSettings& settings) {
    HumanBotSettings next = settings;
    const Engine::Status parsed = Engine::ForEachKeyValue(
        options, "--bot", [&](std::string_view name, std::string_view text) -> Engine::Status {
            const Key* key = nullptr;
            for (const Key& candidate : Keys)
                if (name == candidate.name)
                    key = &candidate;
            if (!key)
                return Engine::Error{"--bot", "",
                                     "unknown key '" + std::string(name) + "' (expected one of " +
                                         KeyNames() + ")"};
            float value = 0.0f;
            // NaN has to be stopped here: both range comparisons below are false for it, so it
            // would be stored.
            if (!Engine::ParseFloat(text, value) || !std::isfinite(value))
                return Engine::Error{
                    "--bot", "", std::string(key->name) + " needs a number, got '" + std::string(text) + "'"};
            if (value < key->min || value > key->max)
                return Engine::Error{"--bot", "", std::string(key->name) + " is " + key->meaning};
            next.*(key->member) = value;
            return {};
        });
    if (!parsed)
        return parsed;
    settings = next;
    return {};
}

} // namespace Prairie
