#include "ecs/TypeName.h"

namespace Ecs {

// The compiler spells a template's signature as "... [with T = Prairie::Enemy]"; the name is what follows
// "T = " up to the first ';' or ']' outside template brackets.
std::string TypeNameFromSignature(std::string_view signature) {
    const std::string_view marker = "T = ";
    const std::size_t start = signature.find(marker);
    if (start == std::string_view::npos)
        return std::string(signature);
    int depth = 0;
    std::size_t end = start + marker.size();
    for (; end < signature.size(); ++end) {
        const char c = signature[end];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && (c == ';' || c == ']'))
            break;
    }
    return std::string(signature.substr(start + marker.size(), end - start - marker.size()));
}

// Drops the namespaces and enclosing scopes: "Prairie::PlayerDamageSystem" -> "PlayerDamageSystem".
std::string ShortTypeName(std::string_view qualifiedName) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
        const char c = qualifiedName[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':')
            start = i + 2;
    }
    return std::string(qualifiedName.substr(start));
}

} // namespace Ecs
