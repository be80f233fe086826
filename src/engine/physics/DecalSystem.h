#pragma once

#include "engine/core/EngineModule.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class DecalProjector;
class ModuleHost;
class SceneNode;

// One mark, held in the local space of the node it sits on so that it follows it.
struct Decal {
    Ref<SceneNode> node;
    glm::vec3 localPoint{0.0f};
    glm::vec3 localNormal{0.0f, 1.0f, 0.0f};
    float size = 0.0f;
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 0.0f;
};

// Keeps the marks of every projector: ages them in the late stage of the frame and drops those that
// expired or whose node is gone. Reached as GetServices().decals; the renderer draws Decals().
class DecalSystem : public EngineModule {
public:
    static DecalSystem& Install(ModuleHost& host);

    // Adds a mark of `projector`, dropping its oldest ones beyond maxCount.
    void Add(DecalProjector& projector, Decal decal, int maxCount);
    const std::vector<Decal>& Decals() const { return _decals; }
    // The world position and normal of a mark (the renderer's view of it).
    static glm::vec3 WorldPoint(const Decal& decal);
    static glm::vec3 WorldNormal(const Decal& decal);

    void LateFrame(float dt) override;
    void SceneUnloading() override;

private:
    std::vector<Decal> _decals;
    // Parallel to _decals: which projector made each mark.
    std::vector<Ref<DecalProjector>> _owners;
};

} // namespace Engine
