#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Prairie {

// The one-time tracking-permission step: remembers under "_attr" that it has run. It shows no prompt
// and asks the system for nothing.
class ATTR : public Engine::Behaviour {
public:
    static constexpr const char* Key = "_attr";
    static void Register(Engine::TypeRegistry& types);

    void ATTRequest();
};

} // namespace Prairie
