/*
 * Parses option strings and numbers without copying the text: items, keys and values are views
 * into the caller's string, so they are valid only as long as it is. An empty key or value is
 * still passed to `apply`.
 */
#include "engine/core/KeyValues.h"

#include <charconv>

namespace Engine {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

Status ForEachKeyValue(std::string_view options, const std::string& flag,
                       const std::function<Status(std::string_view key, std::string_view value)>& apply) {
    std::string_view rest = options;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = Trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty())
            continue;
        // Only the first '=' splits, so "a=b=c" gives the key "a" and the value "b=c".
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return Error{flag, "", "expected KEY=VALUE, got '" + std::string(item) + "'"};
        if (Status status = apply(Trimmed(item.substr(0, equals)), Trimmed(item.substr(equals + 1))); !status)
            return status;
    }
    return {};
}

bool ParseFloat(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out);
    // "1.5x" stops before the 'x' and is refused, though `out` already holds 1.5; use `out` only
    // when this returns true.
    return error == std::errc() && at == end && !text.empty();
}

} // namespace Engine
