/*
 * Reads layers and joint types from JSON. The output is written only once the value is recognised;
 * any other value returns an error from the load context and leaves the output as it was.
 */
#include "engine/physics/detail/PhysicsCodecs.h"

#include <string>

namespace Engine {

Status FieldCodec<Layer>::Read(Layer& out, const nlohmann::json& value, LoadContext& context) {
    if (value.is_string()) {
        if (std::optional<Layer> layer = LayerFromName(value.get<std::string>())) {
            out = *layer;
            return {};
        }
        return context.MakeError("unknown layer '" + value.get<std::string>() +
                                 "' (Default, Player, Bullet, Enemy, Prop, Ground, Sensor)");
    }
    if (value.is_number_integer()) {
        // Checked at full width before the cast, so that -1 or LayerCount is refused rather than
        // turned into a layer that does not exist.
        const long long number = value.get<long long>();
        if (number < 0 || number >= LayerCount)
            return context.MakeError("layer number out of range 0 to " + std::to_string(LayerCount - 1));
        out = static_cast<Layer>(number);
        return {};
    }
    return context.MakeError("expected a layer name or number");
}

Status FieldCodec<JointType>::Read(JointType& out, const nlohmann::json& value, LoadContext& context) {
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (value.is_string() && value.get<std::string>() == "coneTwist") {
        out = JointType::ConeTwist;
        return {};
    }
    if (value.is_string() && value.get<std::string>() == "hinge") {
        out = JointType::Hinge;
        return {};
    }
    return context.MakeError("expected \"coneTwist\" or \"hinge\"");
}

} // namespace Engine
