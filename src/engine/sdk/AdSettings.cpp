/*
 * Turns advertising settings given as option text or JSON into an AdSettings. One table ties key
 * names to fields and kinds; both sources look their numeric keys up in it and pass the values
 * through the same range check. Option text may name a JSON file, whose values go in first so that
 * the options override them. Work is done on a copy, which replaces the caller's settings only
 * after the whole input has passed.
 */
#include "engine/sdk/AdSettings.h"

#include "engine/assets/JsonFile.h"
#include "engine/core/KeyValues.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

namespace {

enum class Kind { Chance, Seconds };

struct Key {
    const char* name;
    float AdSettings::*member;
    Kind kind;
};

// A row here makes a key accepted in both option text and JSON, and listed in the unknown-key
// messages. The boolean `offline` and the option `file` are not float fields, so the parsers
// handle them by name.
constexpr Key Keys[] = {
    {"fill", &AdSettings::fill, Kind::Chance},
    {"latency", &AdSettings::latency, Kind::Seconds},
    {"load_fail", &AdSettings::loadFail, Kind::Chance},
    {"show_fail", &AdSettings::showFail, Kind::Chance},
    {"countdown", &AdSettings::countdown, Kind::Seconds},
    {"reward_countdown", &AdSettings::rewardCountdown, Kind::Seconds},
    {"linger", &AdSettings::linger, Kind::Seconds},
};

// An hour is far beyond any advertisement; larger values are typing mistakes.
constexpr float MaxSeconds = 3600.0f;

const Key* FindKey(std::string_view name) {
    for (const Key& key : Keys)
        if (name == key.name)
            return &key;
    return nullptr;
}

std::string KeyNames() {
    std::string names;
    for (const Key& key : Keys)
        names += std::string(names.empty() ? "" : ", ") + key.name;
    return names;
}

// Checks a value for its key; an empty string means it is fine.
std::string Check(const Key& key, float value) {
    // Has to come before the range tests: NaN compares false with both bounds and would pass them.
    if (!std::isfinite(value))
        return std::string(key.name) + " must be a number";
    // Both ends are allowed: fill=1 passes, fill=1.2 is refused.
    if (key.kind == Kind::Chance && (value < 0.0f || value > 1.0f))
        return std::string(key.name) + " is a chance from 0 to 1";
    if (key.kind == Kind::Seconds && (value < 0.0f || value > MaxSeconds))
        return std::string(key.name) + " is seconds from 0 to 3600";
    return {};
}

} // namespace

Status ApplyAdOptions(const std::string& options, AdSettings& settings) {
    AdSettings next = settings;
    std::string file;
    // Numbers wait here until the file has been applied, wherever `file` stands in the text. The
    // key pointers point into the constant table, so they stay valid.
    std::vector<std::pair<const Key*, float>> values;
    const Status parsed =
        ForEachKeyValue(options, "--ads", [&](std::string_view name, std::string_view text) -> Status {
            if (name == "file") {
                file = std::string(text);
                return {};
            }
            const Key* key = FindKey(name);
            if (!key)
                return Error{"--ads", "",
                             "unknown key '" + std::string(name) + "' (expected one of " + KeyNames() +
                                 ", file)"};
            float value = 0.0f;
            if (!ParseFloat(text, value))
                return Error{"--ads", "",
                             std::string(key->name) + " needs a number, got '" + std::string(text) + "'"};
            if (std::string problem = Check(*key, value); !problem.empty())
                return Error{"--ads", "", problem};
            values.emplace_back(key, value);
            return {};
        });
    if (!parsed)
        return parsed;
    // With "fill=0.5,file=a.json" and a fill of 0.8 in the file, `next` gets 0.8 here and 0.5 in
    // the loop below.
    if (!file.empty())
        if (Status status = ApplyAdSettingsFile(file, next); !status)
            return status;
    for (const auto& [key, value] : values)
        next.*(key->member) = value;
    settings = next;
    return {};
}

// The path doubles as the name that error messages show.
Status ApplyAdSettingsFile(const std::filesystem::path& file, AdSettings& settings) {
    Result<nlohmann::json> parsed = ReadJsonFile(file, file.string());
    if (!parsed)
        return parsed.GetError();
    return ApplyAdSettingsJson(parsed.Value(), file.string(), settings);
}

Status ApplyAdSettingsJson(const nlohmann::json& value, const std::string& fileName, AdSettings& settings) {
    if (!value.is_object())
        return Error{fileName, "", "expected an object of advertising settings"};
    AdSettings next = settings;
    for (const auto& [name, member] : value.items()) {
        const std::string pointer = JoinPointer("", name);
        // Tested before FindKey, which does not know this key and would have it refused as
        // unknown.
        if (name == "offline") {
            if (!member.is_boolean())
                return Error{fileName, pointer, "expected true or false"};
            next.offline = member.get<bool>();
            continue;
        }
        const Key* key = FindKey(name);
        if (!key)
            return Error{fileName, pointer, "unknown key (expected one of " + KeyNames() + " or offline)"};
        if (!member.is_number())
            return Error{fileName, pointer, "expected a number"};
        // Check sees the value after its conversion to float, the same one that is stored.
        const float number = member.get<float>();
        if (std::string problem = Check(*key, number); !problem.empty())
            return Error{fileName, pointer, problem};
        next.*(key->member) = number;
    }
    settings = next;
    return {};
}

} // namespace Engine
