#include "engine/assets/Template.h"

#include "engine/assets/detail/ObjectBuilder.h"
#include "engine/assets/detail/ObjectDesc.h"
#include "engine/scene/Scene.h"

namespace Engine {

Template::Template(std::string path, std::shared_ptr<const ObjectDesc> desc, AssetDatabase& assets)
    : _path(std::move(path)), _desc(std::move(desc)), _assets(&assets) {}

Template::Template(std::function<std::shared_ptr<SceneObject>(Scene&)> build, std::string name)
    : _path(std::move(name)), _build(std::move(build)) {}

Result<SceneObject*> Template::Instantiate(Scene& scene, SceneNode* parent) const {
    std::shared_ptr<SceneObject> root;
    if (_build) {
        root = _build(scene);
        if (!root)
            return Error{_path, "", "the template's builder made no object"};
        if (root->IsLive() || &root->GetScene() != &scene)
            return Error{_path, "", "the template's builder must return a detached object of the scene"};
    } else {
        if (!_assets)
            return Error{_path, "", "the template has no description"};
        Result<std::shared_ptr<SceneObject>> built = ObjectBuilder(scene, *_assets).BuildTemplate(*this);
        if (!built)
            return built.GetError();
        root = built.Value();
    }
    return &scene.Attach(root, parent);
}

} // namespace Engine
