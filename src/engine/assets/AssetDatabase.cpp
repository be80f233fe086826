/*
 * Loads assets and scenes from JSON or through registered loaders, and shares each asset loaded
 * from the assets folder by type and normalized path. A request passes through LoadReferenced,
 * which consults the cache, refuses cycles and deep nesting, then lets ReadAsset pick the reader.
 * Readers come back here for the assets their file refers to, so loads nest: _loading is the stack
 * of files being read, and _uses records which paths each of them named. Failures travel back as
 * an Error with the file and JSON pointer to blame. Scenes are built afresh on each call and are
 * not cached.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/FileLoadContext.h"
#include "engine/assets/detail/ObjectBuilder.h"
#include "engine/assets/detail/ObjectDesc.h"
#include "engine/core/Services.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

namespace {

// Assets that load assets that load assets...: deeper than this is taken for a broken file.
constexpr size_t MaxLoadNesting = 16;

// Why nothing can be read at `file`, or "" when a regular file is there.
std::string WhyNotAFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports a failure through the returned status instead of throwing.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::is_regular_file(status))
        return "";
    if (std::filesystem::is_directory(status))
        return "is a folder, not a file";
    return std::filesystem::exists(status) ? "is not a regular file" : "no such file";
}
constexpr const char* SceneListFile = "scenes.json";

// Keeps the list of assets being loaded right however a load ends.
class LoadingMark {
public:
    LoadingMark(std::vector<std::string>& loading, const std::string& path) : _loading(loading) {
        // The path goes on the stack for as long as the mark lives. Marks are locals of nested
        // calls, so they end in reverse order and pop_back removes the mark's own entry, also on
        // an early return or an exception.
        _loading.push_back(path);
    }
    ~LoadingMark() { _loading.pop_back(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::vector<std::string>& _loading;
};

// Checks the outer shape of a file that holds one array under one key. Unknown keys are refused
// before the missing key is reported, so a misspelt key is named in the error. After success,
// callers may index root[key] as an array without checking again.
Status CheckOnlyKey(const nlohmann::json& root, const char* key, const std::string& file, const char* what) {
    if (!root.is_object())
        return Error{file, "", std::string("expected an object with \"") + key + "\" (" + what + ")"};
    for (const auto& member : root.items())
        if (member.key() != key)
            return Error{file, JoinPointer("", member.key()),
                         "unknown key '" + member.key() + "' (" + what + " has only \"" + key + "\")"};
    // Must come before the indexing below: reading an absent key from a const json object with []
    // is undefined.
    if (!root.contains(key))
        return Error{file, "", std::string("missing \"") + key + "\""};
    if (!root[key].is_array())
        return Error{file, JoinPointer("", key), "expected an array"};
    return {};
}

} // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root, TypeRegistry& types)
    : _root(std::move(root)), _types(types) {}

AssetDatabase::~AssetDatabase() = default;

// A direct request has no referring file, so the path itself stands in as the place to blame.
Result<std::shared_ptr<void>> AssetDatabase::Load(std::type_index type, const std::string& path) {
    return LoadReferenced(type, path, path, "");
}

// Normalizes a referenced path and records it as used by the innermost asset being loaded. With
// nothing on the stack there is no user to record. The reference is noted before the file is
// looked for, so a missing file still counts as used. A bad path is blamed on the file and pointer
// that wrote it.
Result<std::string> AssetDatabase::NoteReference(const std::string& path, const std::string& fromFile,
                                                 const std::string& fromPointer) {
    Result<std::string> normal = NormalizeAssetPath(path);
    if (!normal)
        return Error{fromFile, fromPointer, normal.GetError().message};
    if (!_loading.empty())
        _uses[_loading.back()].insert(normal.Value());
    return normal;
}

Result<std::shared_ptr<void>> AssetDatabase::LoadReferenced(std::type_index type, const std::string& path,
                                                            const std::string& fromFile,
                                                            const std::string& fromPointer) {
    Result<std::string> normal = NoteReference(path, fromFile, fromPointer);
    if (!normal)
        return normal.GetError();
    const std::string& key = normal.Value();
    // A hit returns here, after NoteReference, so a use is recorded even when nothing has to be
    // read.
    if (auto cached = _cache.find({type, key}); cached != _cache.end())
        return cached->second;

    // A path already on the stack would load itself without end. If a loads b and b asks for a,
    // the stack is [a, b] and the message ends in "a -> b -> a". Only paths are compared, whatever
    // type is asked for.
    if (auto first = std::find(_loading.begin(), _loading.end(), key); first != _loading.end()) {
        std::string chain;
        for (auto it = first; it != _loading.end(); ++it)
            chain += *it + " -> ";
        return Error{fromFile, fromPointer, "'" + key + "' includes itself: " + chain + key};
    }
    // With 16 loads already on the stack, the next one is refused before it starts.
    if (_loading.size() >= MaxLoadNesting)
        return Error{fromFile, fromPointer,
                     "assets nested more than " + std::to_string(MaxLoadNesting) + " deep"};
    if (!CanLoad(type))
        return Error{fromFile, fromPointer, "'" + key + "' is of a kind of asset that nothing loads"};
    const std::filesystem::path file = _root / key;
    if (const std::string missing = WhyNotAFile(file); !missing.empty())
        return Error{fromFile, fromPointer, "cannot read '" + key + "': " + missing};

    // The mark goes on after the checks above, otherwise the asset would find itself on the stack
    // and be taken for a cycle.
    LoadingMark mark(_loading, key);
    // Forgets the references of an earlier reading, since the file may have changed; NoteReference
    // fills the set again during ReadAsset.
    _uses[key].clear();
    Result<std::shared_ptr<void>> loaded = ReadAsset(type, key, file);
    // Only a success is cached, so a failed asset is read again at the next request.
    if (loaded)
        _cache[{type, key}] = loaded.Value();
    return loaded;
}

// Hands out a template without reading its file here: a cached one is shared, otherwise a new
// Template is made from its path and this database. Only the file's presence is checked. Nothing
// goes on the loading stack, so the cycle and nesting checks of LoadReferenced do not apply, and
// the new object is not put in the cache.
Result<std::shared_ptr<Template>> AssetDatabase::LoadTemplateOnUse(const std::string& path,
                                                                   const std::string& fromFile,
                                                                   const std::string& fromPointer) {
    Result<std::string> normal = NoteReference(path, fromFile, fromPointer);
    if (!normal)
        return normal.GetError();
    const std::string& key = normal.Value();
    if (auto cached = _cache.find({typeid(Template), key}); cached != _cache.end())
        return std::static_pointer_cast<Template>(cached->second);
    if (const std::string missing = WhyNotAFile(_root / key); !missing.empty())
        return Error{fromFile, fromPointer, "cannot read '" + key + "': " + missing};
    return std::make_shared<Template>(key, *this);
}

Result<NamedFile> AssetDatabase::FindNamed(const std::string& given) const {
    if (given.empty())
        return Error{"", "", "expected a file"};
    std::error_code error;
    // A path that exists as given, seen from the working folder, wins over one of the same name in
    // the assets folder.
    if (std::filesystem::exists(given, error)) {
        if (!std::filesystem::is_regular_file(given, error))
            return Error{given, "", "is not a file"};
        const std::filesystem::path file = std::filesystem::canonical(given, error);
        if (error)
            return Error{given, "", "cannot read the file"};
        const std::filesystem::path root = std::filesystem::canonical(_root, error);
        const std::filesystem::path inside = error ? std::filesystem::path() : file.lexically_relative(root);
        // Both paths are canonical, so links and ".." are resolved before they are compared. With
        // the root /game/assets, /game/assets/ui/a.json becomes "ui/a.json" and counts as an
        // asset, while /game/b.json becomes "../b.json" and stays outside. A root that cannot be
        // resolved gives an empty path, which also counts as outside.
        if (!inside.empty() && *inside.begin() != "..")
            return NamedFile{file, inside.generic_string(), inside.generic_string()};
        return NamedFile{file, "", given};
    }
    Result<std::string> normal = NormalizeAssetPath(given);
    if (normal && std::filesystem::is_regular_file(_root / normal.Value(), error))
        return NamedFile{_root / normal.Value(), normal.Value(), normal.Value()};
    return Error{given, "", "no such file, neither from the working folder nor in the assets folder"};
}

// A file inside the assets folder takes the normal cached route. One outside is read anew on each
// call and never cached, but it still gets a loading mark and a set of uses, so FilesUsedBy can
// follow its references.
Result<std::shared_ptr<void>> AssetDatabase::LoadNamed(std::type_index type, const NamedFile& named) {
    if (!named.asset.empty())
        return Load(type, named.asset);
    if (!CanLoad(type))
        return Error{named.name, "", "is of a kind of file that nothing loads"};
    // An absolute path is never an asset path, so the key cannot meet one.
    const std::string key = named.file.generic_string();
    LoadingMark mark(_loading, key);
    _uses[key].clear();
    return ReadAsset(type, named.name, named.file);
}

// Collects the file and what it refers to, directly or through other assets, as far as loads so
// far have recorded it. The list grows while it is walked: if a uses b and c, and b uses d, the
// order is a, b, c, d.
std::vector<std::filesystem::path> AssetDatabase::FilesUsedBy(const NamedFile& named) const {
    std::vector<std::string> keys{named.asset.empty() ? named.file.generic_string() : named.asset};
    std::set<std::string> seen(keys.begin(), keys.end());
    // Goes by index because push_back may move the vector's storage. The seen set keeps a shared
    // asset from being listed twice and ends the walk when references form a circle.
    for (size_t i = 0; i < keys.size(); ++i)
        if (auto uses = _uses.find(keys[i]); uses != _uses.end())
            for (const std::string& used : uses->second)
                if (seen.insert(used).second)
                    keys.push_back(used);
    std::vector<std::filesystem::path> files;
    // The first key may be an absolute path outside the assets folder, so the given file is used
    // for it; the others are relative to the root.
    for (const std::string& key : keys)
        files.push_back(key == keys.front() ? named.file : _root / key);
    return files;
}

// Runs a load against an empty cache, so assets are read from disk again and not taken from
// earlier loads. On failure the old cache comes back with the same objects and whatever the failed
// attempt cached is dropped. On success the new cache stays, and the old objects live on only
// where someone else holds them.
Status AssetDatabase::Reread(const std::function<Status()>& load) {
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> before;
    before.swap(_cache);
    Status status = load();
    if (!status)
        _cache.swap(before);
    return status;
}

// An asset type can be loaded if it has a registered loader, is Template, or is known to the
// registry with a createAsset function. ReadAsset tries the same three in the same order, so the
// two must change together.
bool AssetDatabase::CanLoad(std::type_index type) const {
    if (_loaders.count(type) || type == std::type_index(typeid(Template)))
        return true;
    const TypeInfo* info = _types.Find(type);
    return info && info->createAsset;
}

Result<std::shared_ptr<void>> AssetDatabase::ReadAsset(std::type_index type, const std::string& path,
                                                       const std::filesystem::path& file) {
    try {
        if (auto loader = _loaders.find(type); loader != _loaders.end())
            return loader->second(file, path, *this);
        if (type == std::type_index(typeid(Template)))
            return ReadTemplate(path, file);
        // Find is dereferenced without a check because both callers have already passed CanLoad,
        // which leaves only registered types here.
        return ReadDataAsset(*_types.Find(type), path, file);
    } catch (const nlohmann::json::exception& error) {
        // The readers check every kind before they read, so this is a last line of defence.
        return Error{path, "", std::string("unreadable data: ") + error.what()};
    }
}

Result<std::shared_ptr<void>> AssetDatabase::ReadTemplate(const std::string& path,
                                                          const std::filesystem::path& file) {
    Result<nlohmann::json> json = ReadJsonFile(file, path);
    if (!json)
        return json.GetError();
    if (!json.Value().is_object())
        return Error{path, "", "expected an object (a template file holds one object)"};
    // The context resolves the references met in this file and names it in errors.
    FileLoadContext context(*this, path);
    Result<ObjectDesc> desc = ReadObjectDesc(json.Value(), "", context);
    if (!desc)
        return desc.GetError();
    auto loaded =
        std::make_shared<Template>(path, std::make_shared<const ObjectDesc>(std::move(desc.Value())), *this);

    // A trial clone reads every field value and resolves every reference now, so a broken template
    // fails when it is loaded rather than when it is first placed.
    Services noServices;
    // The trial scene and its empty services last only for this call. The trial object is thrown
    // away with them, and what is returned is the template holding the description.
    Scene trialScene(noServices);
    Result<std::shared_ptr<SceneObject>> trial = ObjectBuilder(trialScene, *this).BuildTemplate(*loaded);
    if (!trial)
        return trial.GetError();
    return std::static_pointer_cast<void>(loaded);
}

Result<std::shared_ptr<void>> AssetDatabase::ReadDataAsset(const TypeInfo& type, const std::string& path,
                                                           const std::filesystem::path& file) {
    Result<nlohmann::json> json = ReadJsonFile(file, path);
    if (!json)
        return json.GetError();
    const nlohmann::json& root = json.Value();
    if (!root.is_object())
        return Error{path, "", "expected an object {\"type\": \"" + type.name + "\", fields...}"};
    const auto typeName = root.find("type");
    if (typeName == root.end())
        return Error{path, "", "missing \"type\""};
    // The file must name exactly the type it is loaded as, so a reference to the wrong kind of
    // asset fails here and not at some field further on.
    if (!typeName->is_string() || typeName->get<std::string>() != type.name)
        return Error{path, "/type", "expected \"" + type.name + "\" (the asset is loaded as one)"};

    // The object is held as void and filled through the field readers of the type that created it.
    // Fields the file leaves out keep the value createAsset gave them.
    std::shared_ptr<void> asset = type.createAsset();
    FileLoadContext context(*this, path);
    for (const auto& [key, value] : root.items()) {
        if (key == "type")
            continue;
        const std::string pointer = JoinPointer("", key);
        const FieldInfo* field = type.FindField(key);
        if (!field)
            return Error{path, pointer, "unknown field '" + key + "' of " + type.name};
        // Set before each read, so that an error or a deferred reference points at this field.
        context.SetPointer(pointer);
        if (Status status = field->read(asset.get(), value, context); !status)
            return status.GetError();
    }
    // A reference to a scene object is put off until a scene's objects exist. A data asset belongs
    // to no scene, so one such reference fails the whole load.
    if (const std::string* pointer = context.FirstDeferredPointer())
        return Error{path, *pointer, "a data asset cannot refer to scene objects"};
    return asset;
}

// Reads the build's scene paths in file order, normalized. The scene files themselves are not
// opened, so a missing one shows up only when it is built.
Result<std::vector<std::string>> AssetDatabase::SceneList() {
    const std::filesystem::path file = _root / SceneListFile;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return Error{SceneListFile, "", "cannot read '" + std::string(SceneListFile) + "': no such file"};
    Result<nlohmann::json> json = ReadJsonFile(file, SceneListFile);
    if (!json)
        return json.GetError();
    if (Status shape = CheckOnlyKey(json.Value(), "scenes", SceneListFile, "the scene list"); !shape)
        return shape.GetError();
    const nlohmann::json& scenes = json.Value()["scenes"];
    std::vector<std::string> list;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string pointer = JoinPointer("/scenes", i);
        if (!scenes[i].is_string())
            return Error{SceneListFile, pointer, "expected a scene path"};
        Result<std::string> normal = NormalizeAssetPath(scenes[i].get<std::string>());
        if (!normal)
            return Error{SceneListFile, pointer, normal.GetError().message};
        list.push_back(normal.Value());
    }
    return list;
}

Result<std::vector<std::shared_ptr<SceneObject>>> AssetDatabase::BuildScene(const std::string& path,
                                                                            Scene& scene) {
    Result<std::string> normal = NormalizeAssetPath(path);
    if (!normal)
        return Error{path, "", normal.GetError().message};
    const std::string& name = normal.Value();
    const std::filesystem::path file = _root / name;
    if (const std::string missing = WhyNotAFile(file); !missing.empty())
        return Error{name, "", "cannot read '" + name + "': " + missing};
    // The normalized path serves as both display name and asset path, so errors name the scene the
    // same way however it was written.
    return BuildScene(NamedFile{file, name, name}, scene);
}

Result<std::vector<std::shared_ptr<SceneObject>>> AssetDatabase::BuildScene(const NamedFile& named,
                                                                            Scene& scene) {
    const std::filesystem::path& file = named.file;
    const std::string& name = named.name;
    try {
        Result<nlohmann::json> json = ReadJsonFile(file, name);
        if (!json)
            return json.GetError();
        if (Status shape = CheckOnlyKey(json.Value(), "objects", name, "a scene file"); !shape)
            return shape.GetError();
        const nlohmann::json& objects = json.Value()["objects"];

        // One context serves the whole file, so references deferred in one object can be resolved
        // against the others.
        FileLoadContext context(*this, name);
        std::vector<ObjectDesc> descs;
        // All descriptions are read before the first object is built, so a malformed object late
        // in the file stops the load before building starts.
        for (size_t i = 0; i < objects.size(); ++i) {
            Result<ObjectDesc> desc = ReadObjectDesc(objects[i], JoinPointer("/objects", i), context);
            if (!desc)
                return desc.GetError();
            descs.push_back(std::move(desc.Value()));
        }

        // Everything is built detached and every reference resolved before anything is handed back.
        std::vector<std::shared_ptr<SceneObject>> roots;
        // The context keeps a pointer to this vector, which is still empty here and fills as
        // objects are built; it must stay alive until ResolveDeferred has run.
        context.SetTops(&roots);
        ObjectBuilder builder(scene, *this);
        for (const ObjectDesc& desc : descs) {
            Result<std::shared_ptr<SceneObject>> root = builder.Build(desc, context);
            if (!root)
                return root.GetError();
            roots.push_back(root.Value());
        }
        // Waits until the last root is in place, because an object may refer to one that comes
        // later in the file.
        if (Status resolved = context.ResolveDeferred(); !resolved)
            return resolved.GetError();
        return roots;
    } catch (const nlohmann::json::exception& failure) {
        // Turns a JSON library exception into an ordinary Error, as ReadAsset does for assets.
        return Error{name, "", std::string("unreadable data: ") + failure.what()};
    }
}

void AssetDatabase::ClearCache() {
    // Drops only the cache's own shares: objects held elsewhere stay alive, and the next request
    // reads a new copy. The recorded uses are kept.
    _cache.clear();
}

} // namespace Engine
