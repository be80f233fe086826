/*
 * Keeps one TypeInfo per registered name and finds it by name or by C++ type. Add makes or resets
 * the entry, the templates in the header then set its factories, and the builder they return
 * appends fields and methods. Lookups give nullptr for what is not registered.
 */
#include "engine/assets/TypeRegistry.h"

#include <algorithm>

namespace Engine {

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const FieldInfo& field : fields)
        if (field.name == fieldName)
            return &field;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
    for (const MethodInfo& method : methods)
        if (method.name == methodName)
            return &method;
    return nullptr;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
    // Registering a name again replaces what was known of it; the entry keeps its address, so
    // descriptions that already point at it stay valid.
    TypeInfo* info = nullptr;
    if (auto existing = _byName.find(name); existing != _byName.end()) {
        info = existing->second;
        // The type may have passed to another name since: with A and then B registered for T, T
        // leads to B, and registering A again must leave that entry alone.
        if (auto byType = _byType.find(info->type); byType != _byType.end() && byType->second == info)
            _byType.erase(byType);
        *info = TypeInfo{};
    } else {
        // Each entry is allocated on its own, so its address holds when _types grows.
        _types.push_back(std::make_unique<TypeInfo>());
        info = _types.back().get();
        _byName[name] = info;
    }
    info->name = name;
    info->type = type;
    _byType[type] = info;
    return *info;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto found = _byName.find(name);
    return found == _byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto found = _byType.find(type);
    return found == _byType.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Engine::Behaviour& behaviour) const {
    // typeid of a reference to a polymorphic object gives its dynamic class, not Behaviour.
    return Find(std::type_index(typeid(behaviour)));
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_byName.size());
    for (const auto& entry : _byName)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Engine
