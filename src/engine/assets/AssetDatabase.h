#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;
class Template;
class TypeRegistry;
struct TypeInfo;

// A file the author names on the command line, as found by AssetDatabase::FindNamed.
struct NamedFile {
    std::filesystem::path file;
    // Its asset path when the file lies in the assets folder; empty for a file outside it.
    std::string asset;
    // How messages name it: the asset path, or the path as the author gave it.
    std::string name;
};

// Loads the game's data files from the assets folder, caching each by (type, path). JSON data assets
// of registered types, templates and scenes come built in; other kinds (sounds, say) register a loader.
class AssetDatabase {
public:
    using Loader = std::function<Result<std::shared_ptr<void>>(
        const std::filesystem::path& file, const std::string& path, AssetDatabase& assets)>;

    AssetDatabase(std::filesystem::path root, TypeRegistry& types);
    ~AssetDatabase();

    const std::filesystem::path& Root() const { return _root; }
    TypeRegistry& Types() const { return _types; }

    template <class A>
    void
    RegisterLoader(std::function<Result<std::shared_ptr<A>>(const std::filesystem::path& file,
                                                            const std::string& path, AssetDatabase& assets)>
                       loader) {
        _loaders[typeid(A)] = [loader](const std::filesystem::path& file, const std::string& path,
                                       AssetDatabase& assets) -> Result<std::shared_ptr<void>> {
            Result<std::shared_ptr<A>> loaded = loader(file, path, assets);
            if (!loaded)
                return loaded.GetError();
            return std::static_pointer_cast<void>(loaded.Value());
        };
    }

    template <class A> Result<std::shared_ptr<A>> Load(const std::string& path) {
        Result<std::shared_ptr<void>> loaded = Load(typeid(A), path);
        if (!loaded)
            return loaded.GetError();
        return std::static_pointer_cast<A>(loaded.Value());
    }
    Result<std::shared_ptr<void>> Load(std::type_index type, const std::string& path);
    // Loads an asset that another file names at `fromPointer`: a bad path, a missing file or a cycle
    // is reported there; faults inside the asset's own file are reported in that file.
    Result<std::shared_ptr<void>> LoadReferenced(std::type_index type, const std::string& path,
                                                 const std::string& fromFile, const std::string& fromPointer);
    // A template that another file names at `fromPointer`, read on first use: a bad path or a missing
    // file is reported now, faults inside the file when the template is first instantiated. A template
    // loaded already is handed back as it is.
    Result<std::shared_ptr<Template>> LoadTemplateOnUse(const std::string& path, const std::string& fromFile,
                                                        const std::string& fromPointer);

    // Finds a file the author names: a path from the working folder or an absolute one, or else, as
    // before, a path in the assets folder.
    Result<NamedFile> FindNamed(const std::string& given) const;
    // Loads a named file. One outside the assets folder is read afresh each time; what it refers to
    // still comes from the assets folder.
    Result<std::shared_ptr<void>> LoadNamed(std::type_index type, const NamedFile& named);
    template <class A> Result<std::shared_ptr<A>> LoadNamed(const NamedFile& named) {
        Result<std::shared_ptr<void>> loaded = LoadNamed(typeid(A), named);
        if (!loaded)
            return loaded.GetError();
        return std::static_pointer_cast<A>(loaded.Value());
    }
    // The files a loaded file was read from: its own, then those of everything it refers to, however
    // deep, including references that failed to load.
    std::vector<std::filesystem::path> FilesUsedBy(const NamedFile& named) const;
    // Runs `load` with an empty cache, so that every asset it reaches is read from disk again. When it
    // fails the cache is left as it was before.
    Status Reread(const std::function<Status()>& load);

    // The build's list of scenes (scenes.json): asset paths in build order.
    Result<std::vector<std::string>> SceneList();
    // Builds the objects of the scene file at `path` for `scene`, detached: the caller attaches them
    // once the old scene is gone. All of them, or nothing and an error.
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildScene(const std::string& path, Scene& scene);
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildScene(const NamedFile& named, Scene& scene);

    // Forgets cached assets (a test may rewrite files between loads).
    void ClearCache();

private:
    // The asset path of a reference, noted as used by the file being loaded; a bad path is an error at
    // the place that names it.
    Result<std::string> NoteReference(const std::string& path, const std::string& fromFile,
                                      const std::string& fromPointer);
    bool CanLoad(std::type_index type) const;
    Result<std::shared_ptr<void>> ReadAsset(std::type_index type, const std::string& path,
                                            const std::filesystem::path& file);
    Result<std::shared_ptr<void>> ReadTemplate(const std::string& path, const std::filesystem::path& file);
    Result<std::shared_ptr<void>> ReadDataAsset(const TypeInfo& type, const std::string& path,
                                                const std::filesystem::path& file);

    std::filesystem::path _root;
    TypeRegistry& _types;
    std::map<std::type_index, Loader> _loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> _cache;
    std::vector<std::string> _loading;
    // What each file (by cache key) referred to when it was last read.
    std::map<std::string, std::set<std::string>> _uses;
};

} // namespace Engine
