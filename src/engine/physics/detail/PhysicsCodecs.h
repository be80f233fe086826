#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layer.h"

namespace Engine {

// A layer is written by name ("Bullet") or by number (0 to LayerCount - 1).
template <> struct FieldCodec<Layer> {
    static Status Read(Layer& out, const nlohmann::json& value, LoadContext& context);
};

// "coneTwist" or "hinge".
template <> struct FieldCodec<JointType> {
    static Status Read(JointType& out, const nlohmann::json& value, LoadContext& context);
};

} // namespace Engine
