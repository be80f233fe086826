#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace Engine {

// One call bound in a layout: a method of the first behaviour of `type` on `target`, with a fixed
// argument.
struct PersistentCall {
    Ref<SceneObject> target;
    std::string type;
    std::string method;
    CallArgument argument;
};
using CallList = std::vector<PersistentCall>;

// Makes the calls in order. A call whose target is gone, or no longer carries such a behaviour, is
// skipped.
void Invoke(const CallList& calls, const TypeRegistry& types);

// {"target": "../Startup", "method": "EcsStartup.OnStart", "arg": false}: the method must be registered
// and take an argument of the kind given (none when "arg" is left out); the target must carry a
// behaviour of that type.
template <> struct FieldCodec<PersistentCall> {
    static Status Read(PersistentCall& out, const nlohmann::json& value, LoadContext& context);
};

} // namespace Engine
