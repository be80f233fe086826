#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class AssetDatabase;
class Scene;
class SceneNode;
class SceneObject;
struct ObjectDesc;

// An object tree to clone into a scene: read from a template file, or built by code (tests).
// References inside a clone point into the clone.
class Template {
public:
    // A template read from a file; `desc` is the parsed and checked tree.
    Template(std::string path, std::shared_ptr<const ObjectDesc> desc, AssetDatabase& assets);
    // A template of the file at `path` that is read and checked when first instantiated
    // (AssetDatabase::LoadTemplateOnUse).
    Template(std::string path, AssetDatabase& assets);
    // A template whose clones are made by `build` (which returns a detached subtree).
    explicit Template(std::function<std::shared_ptr<SceneObject>(Scene&)> build, std::string name = "built");

    const std::string& Path() const { return _path; }
    // The parsed tree; nullptr for a built template and for one not read yet.
    const ObjectDesc* Desc() const { return _desc.get(); }

    // Reads and checks a template read on use, if that has not happened yet; nothing for the others.
    Status Read() const;

    // Clones the template into `scene` under `parent` (top level when nullptr), with the template's own
    // placement. Nothing is added when the clone cannot be built, or when a template not read yet
    // turns out to be broken.
    Result<SceneObject*> Instantiate(Scene& scene, SceneNode* parent = nullptr) const;

private:
    std::string _path;
    // Filled in on first use for a template read on use; the same tree as the checked cached one.
    mutable std::shared_ptr<const ObjectDesc> _desc;
    AssetDatabase* _assets = nullptr;
    std::function<std::shared_ptr<SceneObject>(Scene&)> _build;
};

} // namespace Engine
