#include "tools/HumanBotSettings.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace Prairie {

namespace {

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

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string KeyNames() {
    std::string names;
    for (const Key& key : Keys)
        names += std::string(names.empty() ? "" : ", ") + key.name;
    return names;
}

} // namespace

Engine::Status ApplyBotOptions(const std::string& options, HumanBotSettings& settings) {
    HumanBotSettings next = settings;
    std::string_view rest = options;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = Trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty())
            continue;
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return Engine::Error{"--bot", "", "expected KEY=VALUE, got '" + std::string(item) + "'"};
        const std::string_view name = Trimmed(item.substr(0, equals));
        const std::string_view text = Trimmed(item.substr(equals + 1));
        const Key* key = nullptr;
        for (const Key& candidate : Keys)
            if (name == candidate.name)
                key = &candidate;
        if (!key)
            return Engine::Error{
                "--bot", "", "unknown key '" + std::string(name) + "' (expected one of " + KeyNames() + ")"};
        float value = 0.0f;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            return Engine::Error{"--bot", "",
                                 std::string(key->name) + " needs a number, got '" + std::string(text) + "'"};
        if (value < key->min || value > key->max)
            return Engine::Error{"--bot", "", std::string(key->name) + " is " + key->meaning};
        next.*(key->member) = value;
    }
    settings = next;
    return {};
}

} // namespace Prairie
