#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layer.h"
#include "engine/physics/WatchedField.h"

namespace Engine {

// A layer is written by name ("Bullet") or by number (0 to LayerCount - 1).
template <> struct FieldCodec<Layer> {
    static Status Read(Layer& out, const nlohmann::json& value, LoadContext& context);
};

// "coneTwist" or "hinge".
template <> struct FieldCodec<JointType> {
    static Status Read(JointType& out, const nlohmann::json& value, LoadContext& context);
};

// A watched field is read as its value and set once, so that the world hears of it.
template <class T, class Owner> struct FieldCodec<WatchedField<T, Owner>> {
    static Status Read(WatchedField<T, Owner>& out, const nlohmann::json& value, LoadContext& context) {
        T read = out.Get();
        Status status = FieldCodec<T>::Read(read, value, context);
        if (status)
            out = read;
        return status;
    }
};

} // namespace Engine
