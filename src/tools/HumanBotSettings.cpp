/*
 * Turns text into human bot settings and back, and holds the ready-made kinds of player. One
 * table, Keys, ties a setting's name to its member, range and wording; ApplyBotOptions reads
 * through it and BotOptionsText writes through it, so a setting added there is known to both.
 * Player names are looked up among the presets. Both parsers build their result aside and hand it
 * over only when the whole text is good.
 */
#include "tools/HumanBotSettings.h"

#include "engine/core/KeyValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

namespace Prairie {

namespace {

// The member pointer lets one loop read or write whichever setting is named, without a branch for
// each.
struct Key {
    const char* name;
    float HumanBotSettings::*member;
    float min, max;
    const char* meaning;
};

// The limits are inclusive. aim_speed starts above 0, since at 0 the aim would never reach a
// target.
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

// The shortest text that reads back as the same float.
std::string NumberText(float value) {
    char text[32];
    // Six digits are enough for 0.35, which prints as 0.35. Nine are enough for any float, so the
    // last try needs no check.
    for (int digits = 6; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            return text;
    }
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// One degree near the middle of the picture is about 2 mm on a phone: the 60 degree view fills a
// picture about 130 mm tall, 130 * tan(1 deg) / (2 * tan(30 deg)).
const std::vector<PlayerModel> Presets = {
    {"casual",
     {0.45f, 0.15f, 90.0f, 1.3f, 0.4f, 0.3f, 2.0f},
     "someone playing now and then, one-handed: reaction 0.45 s (a simple reaction to a light is "
     "0.2-0.25 s; spotting which bandit to tap and starting the thumb adds about as much again, more "
     "when not playing often); aim error 1.3 deg, about 2.6 mm (a thumb hits 95 % of taps on targets of "
     "9-10 mm when careful, Parhi, Karlson and Bederson 2006; hurried taps at moving targets spread more); "
     "a tap every 0.4 s (aimed taps one after another, thumb only)"},
    {"typical",
     {},
     "the human bot's defaults: reaction 0.35 s; aim error 1 deg, about 2 mm (95 % of touches within "
     "about 8 mm, Holz and Baudisch 2010); aim 120 deg/s (a thumb crosses a third of the picture in "
     "a sixth of a second); a tap every 0.3 s"},
    {"skilled",
     {0.25f, 0.05f, 180.0f, 0.7f, 0.22f, 0.7f, 0.5f},
     "a practised player of shooting games, two hands: reaction 0.25 s (near a simple reaction); aim "
     "error 0.7 deg, about 1.4 mm (an index finger that knows the screen); aim 180 deg/s; a tap every "
     "0.22 s (in-place finger tapping reaches 5-6 taps a second, aimed taps somewhat fewer)"},
};

} // namespace

// For the defaults the text starts reaction=0.35,reaction_spread=0.1,aim_speed=120 and goes on in
// the order of Keys.
std::string BotOptionsText(const HumanBotSettings& settings) {
    std::string text;
    for (const Key& key : Keys)
        text += std::string(text.empty() ? "" : ",") + key.name + "=" + NumberText(settings.*(key.member));
    return text;
}

std::string DescribeSettings(const HumanBotSettings& settings) {
    return "reaction " + NumberText(settings.reaction) + " s, aim error " + NumberText(settings.aimError) +
           " deg, aim " + NumberText(settings.aimSpeed) + " deg/s, tap every " +
           NumberText(settings.tapInterval) + " s";
}

const std::vector<PlayerModel>& PlayerPresets() {
    return Presets;
}

// Blank entries are skipped, so a trailing comma does no harm, but a text with no names at all is
// an error. The known names are gathered first for use in the error texts.
Engine::Result<std::vector<PlayerModel>> ParsePlayers(const std::string& names) {
    std::string known;
    for (const PlayerModel& preset : Presets)
        known += std::string(known.empty() ? "" : ", ") + preset.name;
    std::vector<PlayerModel> players;
    std::set<std::string> seen;
    size_t start = 0;
    while (start <= names.size()) {
        // Without a further comma find gives npos, which min cuts to the length; start then passes
        // the end and the loop stops.
        const size_t end = std::min(names.find(',', start), names.size());
        std::string name = names.substr(start, end - start);
        // For a name of blanks alone this erases everything, and the next line then works on an
        // empty string: npos plus one wraps to 0.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        start = end + 1;
        if (name.empty())
            continue;
        const PlayerModel* found = nullptr;
        for (const PlayerModel& preset : Presets)
            if (preset.name == name)
                found = &preset;
        if (!found)
            return Engine::Error{"--players", "", "no player model '" + name + "' (expected " + known + ")"};
        // The check is on the trimmed name, so "casual, casual" counts as a repeat.
        if (!seen.insert(name).second)
            return Engine::Error{"--players", "", "player model '" + name + "' is given twice"};
        players.push_back(*found);
    }
    if (players.empty())
        return Engine::Error{"--players", "", "no player model given (expected " + known + ")"};
    return players;
}

Engine::Status ApplyBotOptions(const std::string& options, HumanBotSettings& settings) {
    // Pairs are applied to a copy, so an error in the third leaves even the first two without
    // effect.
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
            // Infinity and NaN are turned down here; NaN would pass the range check below, as both
            // comparisons are false for it.
            if (!Engine::ParseFloat(text, value) || !std::isfinite(value))
                return Engine::Error{
                    "--bot", "", std::string(key->name) + " needs a number, got '" + std::string(text) + "'"};
            // The wording completes the sentence, as in "aim_error is degrees from 0 to 45".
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
