#pragma once

#include "ecs/Error.h"
#include "ecs/Filter.h"
#include "ecs/TypeName.h"
#include "ecs/World.h"

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Ecs {

// The objects handed over to a pipeline, each under its exact type.
using HandOvers = std::map<std::type_index, void*>;

// What the pipeline gives a system while building it: the World, the World's filters and the objects
// handed over, each found by its exact type.
class Inputs {
public:
    Inputs(World& world, const HandOvers& handOvers, std::string_view systemName)
        : _world(world), _handOvers(handOvers), _systemName(systemName) {}

    World& GetWorld() const { return _world; }

    template <class... Include, class... Excluded>
    Filter& FilterFor(Exclude<Excluded...> exclude = {}) const {
        return _world.FilterFor<Include...>(exclude);
    }

    // The object handed over as exactly an S; raises an error naming S when there is none.
    template <class S> S& Get() const {
        if constexpr (std::is_same_v<S, World>) {
            return _world;
        } else {
            const auto found = _handOvers.find(typeid(S));
            if (found == _handOvers.end())
                ThrowMissing(TypeName<S>());
            return *static_cast<S*>(found->second);
        }
    }

private:
    [[noreturn]] void ThrowMissing(std::string_view typeName) const;

    World& _world;
    const HandOvers& _handOvers;
    std::string _systemName;
};

} // namespace Ecs
