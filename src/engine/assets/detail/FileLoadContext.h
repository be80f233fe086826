#pragma once

#include "engine/assets/LoadContext.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AssetDatabase;

// The load context of one file being read: errors carry the file and the JSON pointer of the value
// being read, object references wait until every object of the file (or template clone) is built,
// asset paths load through the database.
class FileLoadContext : public LoadContext {
public:
    FileLoadContext(AssetDatabase& assets, std::string file);

    const std::string& File() const { return _file; }
    Error MakeError(const std::string& message) const override;
    Error ErrorAt(const std::string& pointer, const std::string& message) const;
    void PushPointer(const std::string& segment) override;
    void PopPointer() override;
    void DeferObjectRef(const std::string& path,
                        std::function<std::string(SceneObject*, const std::string&)> bind) override;
    Result<std::shared_ptr<void>> LoadAsset(std::type_index type, const std::string& path) override;
    Result<std::shared_ptr<Template>> LoadTemplateOnUse(const std::string& path) override;
    const TypeRegistry& Types() const override;

    // Where the values read next sit: their JSON pointer, and the object whose behaviour holds them
    // (the object relative paths start from).
    void SetPointer(const std::string& pointer);
    void SetHolder(SceneObject* holder) { _holder = holder; }
    // The top-level objects of a scene file, where "/Name/..." paths start. Without them such a path
    // starts at the top of the holder's own tree: a template clone's root while it is being built.
    void SetTops(const std::vector<std::shared_ptr<SceneObject>>* tops) { _tops = tops; }

    // The pointer of the first reference still waiting, or nullptr when none waits.
    const std::string* FirstDeferredPointer() const;
    // Resolves every waiting reference in the order they were read; stops at the first failure.
    Status ResolveDeferred();

private:
    struct Deferred {
        SceneObject* holder = nullptr;
        const std::vector<std::shared_ptr<SceneObject>>* tops = nullptr;
        std::string path;
        std::string pointer;
        std::function<std::string(SceneObject*, const std::string&)> bind;
    };
    static SceneObject* Resolve(const Deferred& reference);

    AssetDatabase& _assets;
    std::string _file;
    std::string _pointer;
    std::vector<size_t> _pushed;
    SceneObject* _holder = nullptr;
    const std::vector<std::shared_ptr<SceneObject>>* _tops = nullptr;
    std::vector<Deferred> _deferred;
};

} // namespace Engine
