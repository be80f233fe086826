#pragma once

#include <typeinfo>
#include <unordered_map>

namespace Engine {

class Behaviour;
class SceneObject;

// What the UI looks for in a behaviour, by its class.
struct UiKind {
    bool canvas = false;
    bool graphic = false;
    bool button = false;
    bool handler = false;
};

// The kinds of behaviour classes, each worked out once: the hit test looks at every behaviour of every
// UI object every frame, and a dynamic_cast for each was most of its cost.
class UiKinds {
public:
    const UiKind& Of(const Behaviour& behaviour);
    // Whether the object holds a canvas that has not been removed.
    bool HasCanvas(const SceneObject& object);

private:
    std::unordered_map<const std::type_info*, UiKind> _byClass;
};

} // namespace Engine
