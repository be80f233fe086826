#pragma once

#include <string>
#include <string_view>

namespace Ecs {

std::string TypeNameFromSignature(std::string_view signature);
std::string ShortTypeName(std::string_view qualifiedName);

// Readable name of T for error messages and step names, e.g. "Prairie::Enemy". Both compilers the
// project builds with spell the signature "... [with T = X; ...]" or "... [T = X]".
template <class T> std::string TypeName() {
    return TypeNameFromSignature(__PRETTY_FUNCTION__);
}

} // namespace Ecs
