#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/core/Result.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Engine {

class LoadContext;

// The fixed argument of a call bound in a layout.
using CallArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct FieldInfo {
    std::string name;
    std::function<Status(void* instance, const nlohmann::json& value, LoadContext& context)> read;
};

struct MethodInfo {
    std::string name;
    // The argument the method takes: monostate for none.
    CallArgument argumentKind;
    std::function<void(Behaviour& target, const CallArgument& argument)> call;
};

// What the loader knows of one behaviour or data-asset type: its name, how to make one, its fields
// and the methods that layouts and animation events may call.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Behaviour>()> createBehaviour;
    std::function<std::shared_ptr<void>()> createAsset;
    std::function<bool(const Behaviour&)> isInstance;
    // The behaviour seen as the registered type: the address that field readers write through.
    std::function<void*(Behaviour&)> castBehaviour;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    bool IsBehaviour() const { return static_cast<bool>(createBehaviour); }
    const FieldInfo* FindField(const std::string& fieldName) const;
    const MethodInfo* FindMethod(const std::string& methodName) const;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class F> TypeBuilder& Field(std::string name, F T::*member) {
        _info.fields.push_back(
            {std::move(name), [member](void* instance, const nlohmann::json& value, LoadContext& context) {
                 return FieldCodec<F>::Read(static_cast<T*>(instance)->*member, value, context);
             }});
        return *this;
    }

    // A template, or a list of them, read only when first instantiated: for a long list of which a run
    // places one or two, such as a game's levels. A missing file is still reported at once.
    template <class F> TypeBuilder& FieldReadOnUse(std::string name, F T::*member) {
        _info.fields.push_back(
            {std::move(name), [member](void* instance, const nlohmann::json& value, LoadContext& context) {
                 return TemplateOnUseCodec::Read(static_cast<T*>(instance)->*member, value, context);
             }});
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*method)()) {
        _info.methods.push_back(
            {std::move(name), std::monostate{},
             [method](Behaviour& target, const CallArgument&) { (static_cast<T&>(target).*method)(); }});
        return *this;
    }
    template <class A> TypeBuilder& Method(std::string name, void (T::*method)(A)) {
        using Plain = std::remove_cvref_t<A>;
        _info.methods.push_back(
            {std::move(name), Plain{}, [method](Behaviour& target, const CallArgument& arg) {
                 const Plain* value = std::get_if<Plain>(&arg);
                 (static_cast<T&>(target).*method)(value ? *value : Plain{});
             }});
        return *this;
    }

private:
    TypeInfo& _info;
};

// One registry of every type that data files may name. Each module registers its types once.
class TypeRegistry {
public:
    template <class T> TypeBuilder<T> Behaviour(const std::string& name) {
        TypeInfo& info = Add(name, typeid(T));
        info.createBehaviour = [] { return std::make_shared<T>(); };
        info.isInstance = [](const Engine::Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; };
        info.castBehaviour = [](Engine::Behaviour& b) -> void* { return dynamic_cast<T*>(&b); };
        return TypeBuilder<T>(info);
    }
    // A plain data type read from a JSON file of its own ({"type": name, fields...}).
    template <class T> TypeBuilder<T> Asset(const std::string& name) {
        TypeInfo& info = Add(name, typeid(T));
        info.createAsset = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        return TypeBuilder<T>(info);
    }

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The type registered for the behaviour's own class, or nullptr (an unregistered subclass has none).
    const TypeInfo* TypeOf(const Engine::Behaviour& behaviour) const;
    std::vector<std::string> Names() const;

private:
    TypeInfo& Add(const std::string& name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

} // namespace Engine
