/*
 * Reads option text. The walker cuts trimmed views out of the caller's string and hands each pair
 * to a callback, so pairs before a bad item have already been applied. The number parser stands
 * apart and reports failure as false.
 */
#include "engine/core/KeyValues.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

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
        // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". An empty key, as in
        // "=5", still reaches apply.
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return Error{flag, "", "expected KEY=VALUE, got '" + std::string(item) + "'"};
        if (Status status = apply(Trimmed(item.substr(0, equals)), Trimmed(item.substr(equals + 1))); !status)
            return status;
    }
    return {};
}

bool ParseFloat(std::string_view text, float& out) {
    // A plain decimal number only: strtof alone would also take leading blanks, a '+' and hexadecimal.
    const std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
    // "--5" fails here, since one '-' is still left in front. The letters admit strtof's inf and
    // nan, so a true result may be non-finite.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.' ||
                            digits[0] == 'i' || digits[0] == 'I' || digits[0] == 'n' || digits[0] == 'N'))
        return false;
    if (digits.find_first_of("xX") != std::string_view::npos)
        return false;
    // strtof needs a terminating NUL, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    // "1e50" overflows with ERANGE and "1.5s" stops at the s; both leave out unchanged.
    if (errno == ERANGE || end != copy.c_str() + copy.size())
        return false;
    out = value;
    return true;
}

} // namespace Engine
