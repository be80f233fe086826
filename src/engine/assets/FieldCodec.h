#pragma once

#include "engine/assets/LoadContext.h"
#include "engine/core/Result.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <cfloat>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

// How one C++ field type is read from JSON. Specialised below for every type data files may set.
template <class F> struct FieldCodec;

template <> struct FieldCodec<bool> {
    static Status Read(bool& out, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_boolean())
            return context.MakeError("expected true or false");
        out = value.get<bool>();
        return {};
    }
};

template <> struct FieldCodec<int> {
    static Status Read(int& out, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_number_integer())
            return context.MakeError("expected an integer");
        // Large unsigned values would wrap when read as signed, so they are checked as they are.
        if (value.is_number_unsigned() && value.get<unsigned long long>() > INT32_MAX)
            return context.MakeError("integer out of range");
        const auto wide = value.get<long long>();
        if (wide < INT32_MIN || wide > INT32_MAX)
            return context.MakeError("integer out of range");
        out = static_cast<int>(wide);
        return {};
    }
};

template <> struct FieldCodec<float> {
    static Status Read(float& out, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_number())
            return context.MakeError("expected a number");
        const double wide = value.get<double>();
        if (wide < -FLT_MAX || wide > FLT_MAX)
            return context.MakeError("number out of range");
        out = static_cast<float>(wide);
        return {};
    }
};

template <> struct FieldCodec<std::string> {
    static Status Read(std::string& out, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_string())
            return context.MakeError("expected a string");
        out = value.get<std::string>();
        return {};
    }
};

// Vectors are arrays of numbers; colours (vec4) may also be "#RRGGBB" or "#RRGGBBAA".
template <int N> struct VectorCodec {
    static Status Read(glm::vec<N, float>& out, const nlohmann::json& value, LoadContext& context);
};
template <> struct FieldCodec<glm::vec2> : VectorCodec<2> {};
template <> struct FieldCodec<glm::vec3> : VectorCodec<3> {};
template <> struct FieldCodec<glm::vec4> : VectorCodec<4> {};

// A reference to a scene object, a node or a behaviour: a path relative to the object that holds the
// field ("Child/Part", "../Sibling", "." for itself, "/Top/Child" from the top of the file), or null
// for none. A behaviour reference names the object and takes its first behaviour of the field's type.
template <class T> struct FieldCodec<Ref<T>> {
    static Status Read(Ref<T>& out, const nlohmann::json& value, LoadContext& context) {
        if (value.is_null()) {
            out = nullptr;
            return {};
        }
        if (!value.is_string())
            return context.MakeError("expected an object path or null");
        context.DeferObjectRef(value.get_ref<const std::string&>(),
                               [&out](SceneObject* object, const std::string& path) -> std::string {
                                   if (!object)
                                       return "no object at path '" + path + "'";
                                   if constexpr (std::is_same_v<T, SceneObject>) {
                                       out = object;
                                   } else if constexpr (std::is_same_v<T, SceneNode>) {
                                       out = &object->Node();
                                   } else {
                                       T* behaviour = object->GetBehaviour<T>();
                                       if (!behaviour)
                                           return "the object at '" + path +
                                                  "' has no behaviour of the expected type";
                                       out = behaviour;
                                   }
                                   return {};
                               });
        return {};
    }
};

// An asset: a path relative to the assets folder, or null for none.
template <class A> struct FieldCodec<std::shared_ptr<A>> {
    static Status Read(std::shared_ptr<A>& out, const nlohmann::json& value, LoadContext& context) {
        if (value.is_null()) {
            out = nullptr;
            return {};
        }
        if (!value.is_string())
            return context.MakeError("expected an asset path or null");
        Result<std::shared_ptr<A>> loaded = context.Load<A>(value.get<std::string>());
        if (!loaded)
            return loaded.GetError();
        out = loaded.Value();
        return {};
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static Status Read(std::vector<E>& out, const nlohmann::json& value, LoadContext& context);
};

// A template path, or an array of them, whose files are found now and read when each template is first
// instantiated: faults inside a file are reported then (TypeBuilder::FieldReadOnUse).
struct TemplateOnUseCodec {
    static Status Read(std::shared_ptr<Template>& out, const nlohmann::json& value, LoadContext& context);
    static Status Read(std::vector<std::shared_ptr<Template>>& out, const nlohmann::json& value,
                       LoadContext& context);
};

} // namespace Engine

#include "engine/assets/detail/FieldCodecVector.h"
