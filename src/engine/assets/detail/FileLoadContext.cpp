/*
 * Tracks where in a JSON file reading currently stands and queues object references until they can
 * be looked up. Codecs move the pointer with push and pop, while the code that walks objects sets
 * it outright along with the holder. DeferObjectRef copies that state into each queued entry,
 * since it will have moved on by the time ResolveDeferred looks up the paths and calls the
 * binders.
 */
#include "engine/assets/detail/FileLoadContext.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonFile.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

FileLoadContext::FileLoadContext(AssetDatabase& assets, std::string file)
    : _assets(assets), _file(std::move(file)) {}

Error FileLoadContext::MakeError(const std::string& message) const {
    return Error{_file, _pointer, message};
}

Error FileLoadContext::ErrorAt(const std::string& pointer, const std::string& message) const {
    return Error{_file, pointer, message};
}

void FileLoadContext::PushPointer(const std::string& segment) {
    _pushed.push_back(_pointer.size());
    AppendToPointer(_pointer, segment);
}

// With nothing saved the pointer stays as it is.
void FileLoadContext::PopPointer() {
    if (_pushed.empty())
        return;
    // Cutting back to the saved length works however the segment was written when it was appended.
    _pointer.resize(_pushed.back());
    _pushed.pop_back();
}

void FileLoadContext::SetPointer(const std::string& pointer) {
    _pointer.assign(pointer);
    // Saved lengths belong to the old pointer; a later pop would cut the new one at the wrong
    // place.
    _pushed.clear();
}

void FileLoadContext::DeferObjectRef(const std::string& path,
                                     std::function<std::string(SceneObject*, const std::string&)> bind) {
    // `_tops` is stored as a bare pointer, so the list must outlive ResolveDeferred.
    _deferred.push_back({_holder, _tops, path, _pointer, std::move(bind)});
}

Result<std::shared_ptr<void>> FileLoadContext::LoadAsset(std::type_index type, const std::string& path) {
    return _assets.LoadReferenced(type, path, _file, _pointer);
}

Result<std::shared_ptr<Template>> FileLoadContext::LoadTemplateOnUse(const std::string& path) {
    return _assets.LoadTemplateOnUse(path, _file, _pointer);
}

const TypeRegistry& FileLoadContext::Types() const {
    return _assets.Types();
}

// The result points into the queue, so it holds only until a reference is added or the queue is
// resolved.
const std::string* FileLoadContext::FirstDeferredPointer() const {
    return _deferred.empty() ? nullptr : &_deferred.front().pointer;
}

Status FileLoadContext::ResolveDeferred() {
    std::vector<Deferred> waiting;
    // Emptying the queue first lets a binder defer again without disturbing this loop; after a
    // failure the remaining references are dropped.
    waiting.swap(_deferred);
    // The binder runs even when the path found nothing (a null object) and decides whether that is
    // a fault; an empty string means success.
    for (const Deferred& reference : waiting)
        if (std::string fault = reference.bind(Resolve(reference), reference.path); !fault.empty())
            return Error{_file, reference.pointer, std::move(fault)};
    return {};
}

SceneObject* FileLoadContext::Resolve(const Deferred& reference) {
    const std::string& path = reference.path;
    if (!reference.holder || path.empty())
        return nullptr;
    if (path[0] != '/' || !reference.tops)
        return reference.holder->FindByPath(path);
    // In a scene file "/Name/..." starts at the top-level object of that name.
    const size_t end = path.find('/', 1);
    // For "/Door/Handle" `end` is 5, so `first` is "Door" and `rest` below is "Handle"; "/Door"
    // and "/Door/" both give the top-level object itself.
    const std::string first = path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    for (const auto& top : *reference.tops) {
        // The first object of that name decides: if the rest of the path fails under it, later
        // ones of the same name are not tried.
        if (top->Name() != first)
            continue;
        if (end == std::string::npos)
            return top.get();
        const std::string rest = path.substr(end + 1);
        return rest.empty() ? top.get() : top->FindByPath(rest);
    }
    return nullptr;
}

} // namespace Engine
