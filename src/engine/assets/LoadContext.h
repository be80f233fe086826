#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

class SceneObject;
class Template;
class TypeRegistry;

// What a field reader may ask of the loader while one file is read.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    // An error at the value being read (the loader knows the file and the JSON pointer).
    virtual Error MakeError(const std::string& message) const = 0;
    // Narrows the JSON pointer of later errors to one element or member of the value being read;
    // every PushPointer is matched by a PopPointer.
    virtual void PushPointer(const std::string& /*segment*/) {}
    virtual void PopPointer() {}
    // Resolves an object path relative to the object being built once the whole file has been read,
    // then hands the object found (nullptr when nothing is there) and the path to `bind`. It returns
    // what is wrong, or nothing when it bound the object; the error is placed where the path was read.
    virtual void DeferObjectRef(const std::string& path,
                                std::function<std::string(SceneObject*, const std::string& path)> bind) = 0;
    // Loads an asset of the given type from a path relative to the assets folder (cached).
    virtual Result<std::shared_ptr<void>> LoadAsset(std::type_index type, const std::string& path) = 0;
    // A template whose file is found now but read, and checked, when it is first instantiated.
    virtual Result<std::shared_ptr<Template>> LoadTemplateOnUse(const std::string& path) = 0;
    // The registered types, for values that name a type or a method.
    virtual const TypeRegistry& Types() const = 0;

    template <class A> Result<std::shared_ptr<A>> Load(const std::string& path) {
        Result<std::shared_ptr<void>> loaded = LoadAsset(typeid(A), path);
        if (!loaded)
            return loaded.GetError();
        return std::static_pointer_cast<A>(loaded.Value());
    }
};

} // namespace Engine
