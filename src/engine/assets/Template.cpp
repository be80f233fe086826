/*
 * Turns a template into objects of a scene. The objects come either from a builder function or
 * from the object tree of a file, which is read through the asset database on first use if it is
 * not there yet and then cloned by ObjectBuilder. Both ways yield a detached root that joins the
 * scene only as the last step, so a failed read or build attaches nothing. The codec at the end
 * fills fields with templates whose files are read that late.
 */
#include "engine/assets/Template.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/detail/ObjectBuilder.h"
#include "engine/assets/detail/ObjectDesc.h"
#include "engine/scene/Scene.h"

namespace Engine {

Template::Template(std::string path, std::shared_ptr<const ObjectDesc> desc, AssetDatabase& assets)
    : _path(std::move(path)), _desc(std::move(desc)), _assets(&assets) {}

Template::Template(std::string path, AssetDatabase& assets) : _path(std::move(path)), _assets(&assets) {}

Template::Template(std::function<std::shared_ptr<SceneObject>(Scene&)> build, std::string name)
    : _path(std::move(name)), _build(std::move(build)) {}

Status Template::Read() const {
    // A tree already held, a builder or a missing database leaves nothing to read. After a failed
    // load _desc stays empty, so the next call tries again.
    if (_desc || _build || !_assets)
        return {};
    Result<std::shared_ptr<Template>> read = _assets->Load<Template>(_path);
    if (!read)
        return read.GetError();
    // The tree is shared with the template the database returned, not copied.
    _desc = read.Value()->_desc;
    return {};
}

Result<SceneObject*> Template::Instantiate(Scene& scene, SceneNode* parent) const {
    std::shared_ptr<SceneObject> root;
    if (_build) {
        root = _build(scene);
        if (!root)
            return Error{_path, "", "the template's builder made no object"};
        // A root that is already live, or made for another scene, is turned away before Attach
        // sees it.
        if (root->IsLive() || &root->GetScene() != &scene)
            return Error{_path, "", "the template's builder must return a detached object of the scene"};
    } else {
        if (!_assets)
            return Error{_path, "", "the template has no description"};
        if (Status read = Read(); !read)
            return read.GetError();
        Result<std::shared_ptr<SceneObject>> built = ObjectBuilder(scene, *_assets).BuildTemplate(*this);
        if (!built)
            return built.GetError();
        root = built.Value();
    }
    return &scene.Attach(root, parent);
}

Status TemplateOnUseCodec::Read(std::shared_ptr<Template>& out, const nlohmann::json& value,
                                LoadContext& context) {
    if (value.is_null()) {
        out = nullptr;
        return {};
    }
    if (!value.is_string())
        return context.MakeError("expected an asset path or null");
    Result<std::shared_ptr<Template>> found = context.LoadTemplateOnUse(value.get<std::string>());
    if (!found)
        return found.GetError();
    out = found.Value();
    return {};
}

Status TemplateOnUseCodec::Read(std::vector<std::shared_ptr<Template>>& out, const nlohmann::json& value,
                                LoadContext& context) {
    return ReadArray(out, value, context,
                     [](std::shared_ptr<Template>& element, const nlohmann::json& path,
                        LoadContext& elementContext) { return Read(element, path, elementContext); });
}

} // namespace Engine
