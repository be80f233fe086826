#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace Ecs {

std::string TypeNameFromSignature(std::string_view signature);
std::string ShortTypeName(std::string_view qualifiedName);

// Readable name of T for error messages and step names, e.g. "Prairie::Enemy".
template <class T> std::string TypeName() {
    return TypeNameFromSignature(std::source_location::current().function_name());
}

} // namespace Ecs
