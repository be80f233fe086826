#pragma once

#include "engine/core/Result.h"

#include <memory>

namespace Engine {

class AssetDatabase;
class FileLoadContext;
class Scene;
class SceneObject;
class Template;
struct ObjectDesc;

// Builds described objects into a scene, detached: nothing is live and no behaviour hook runs until
// the caller attaches the result. Field values are read as objects are made; object references
// wait in the file's context until the file (or template clone) is complete.
class ObjectBuilder {
public:
    ObjectBuilder(Scene& scene, AssetDatabase& assets) : _scene(scene), _assets(assets) {}

    // One object of the file `context` stands for, with everything under it.
    Result<std::shared_ptr<SceneObject>> Build(const ObjectDesc& desc, FileLoadContext& context);
    // A clone of a file template, the references inside it resolved inside the clone.
    Result<std::shared_ptr<SceneObject>> BuildTemplate(const Template& source);

private:
    Result<std::shared_ptr<SceneObject>> BuildInstance(const ObjectDesc& desc, FileLoadContext& context);
    Status AddBehaviours(SceneObject& object, const ObjectDesc& desc, FileLoadContext& context);
    Status AddChildren(SceneObject& parent, const ObjectDesc& desc, FileLoadContext& context);
    Status ApplyOverrides(SceneObject& root, const ObjectDesc& desc, FileLoadContext& context);

    Scene& _scene;
    AssetDatabase& _assets;
};

} // namespace Engine
