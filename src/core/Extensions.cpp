/*
 * Searches a subtree for an object by name, through a visitor callback, and yields null when none
 * matches.
 */
#include "core/Extensions.h"

#include "engine/scene/SceneObject.h"

namespace Prairie {

Engine::SceneNode* FindRecursively(Engine::SceneNode& transform, const std::string& name) {
    Engine::SceneNode* found = nullptr;
    transform.Object().VisitSubtree(false, [&](const Engine::SceneObject& object) {
        if (object.Name() == name)
            found = &const_cast<Engine::SceneObject&>(object).Node();
        // True only until a match is stored.
        return found == nullptr;
    });
    return found;
}

} // namespace Prairie
