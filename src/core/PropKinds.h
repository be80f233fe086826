#pragma once

#include "core/EffectType.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Prairie {

// One kind of breakable scenery. Its view is written `<name>View` in data files, its hit step is
// `BulletHit<name>System`, and traces call it by `traceName`.
struct PropKind {
    std::string_view name;
    std::string_view traceName;
    int hitEffect = EffectType::PropHit;
};

// Every kind of breakable scenery, in the order their hit steps run. A new kind is one line here
// (and its assets): its component, view, hit step, level start-up, trace name and type follow.
inline constexpr std::array PropKinds = {
    PropKind{"Crate", "crate"},
    PropKind{"Barrel", "barrel"},
    PropKind{"CartWheel", "cart wheel"},
    PropKind{"Cart", "cart"},
    PropKind{"Coffin", "coffin"},
    PropKind{"Fence", "fence"},
    PropKind{"MessageBoard", "message board"},
    PropKind{"RoadSign", "road sign"},
    PropKind{"Cactus", "cactus", EffectType::CactusHit},
};

// The bullet hits one prop has taken. A component type of its own for each kind, so that each kind's
// hit step counts only its own props.
template <size_t Kind> struct PropDamage { int damage = 0; };

// Calls `visit.template operator()<Kind>()` for every kind, in list order.
template <class Visit> void ForEachPropKind(Visit&& visit) {
    [&]<size_t... Kind>(std::index_sequence<Kind...>) {
        (visit.template operator()<Kind>(), ...);
    }
    (std::make_index_sequence<PropKinds.size()>{});
}

// The index of the kind called `name`; naming a kind that is not in the list does not compile.
consteval size_t PropKindNamed(std::string_view name) {
    for (size_t kind = 0; kind < PropKinds.size(); ++kind)
        if (PropKinds[kind].name == name)
            return kind;
    throw std::invalid_argument("no prop kind of that name");
}

} // namespace Prairie
