/*
 * Sorts behaviours by what the UI needs to know of them, with the answer cached per concrete
 * class. The first behaviour of a class pays for four dynamic_casts; later ones cost a map lookup.
 */
#include "engine/ui/detail/UiKinds.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

const UiKind& UiKinds::Of(const Behaviour& behaviour) {
    // typeid on a reference to a polymorphic object gives its actual class, not Behaviour.
    const std::type_info* type = &typeid(behaviour);
    if (auto known = _byClass.find(type); known != _byClass.end())
        return known->second;
    UiKind kind;
    kind.canvas = dynamic_cast<const Canvas*>(&behaviour) != nullptr;
    kind.graphic = dynamic_cast<const Graphic*>(&behaviour) != nullptr;
    kind.button = dynamic_cast<const Button*>(&behaviour) != nullptr;
    kind.handler = dynamic_cast<const PointerHandler*>(&behaviour) != nullptr;
    // References into an unordered_map survive later insertions, so the result stays valid as more
    // classes are added.
    return _byClass.emplace(type, kind).first->second;
}

bool UiKinds::HasCanvas(const SceneObject& object) {
    for (const auto& behaviour : object.Behaviours())
        if (!behaviour->IsRemoved() && Of(*behaviour).canvas)
            return true;
    return false;
}

} // namespace Engine
