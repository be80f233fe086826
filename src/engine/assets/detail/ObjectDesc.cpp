/*
 * Turns the JSON of one object, with everything under it, into an ObjectDesc tree that objects can
 * be built from later. ReadObjectDesc checks the keys, reads the name and placement, then either
 * the template and overrides of an instance or the behaviours of a plain object, and last the
 * children, through which it calls itself. Placement is decoded here, while behaviour and override
 * fields are only checked by name and stored undecoded with their JSON pointers. The first error
 * ends the reading and is handed up through the callers.
 */
#include "engine/assets/detail/ObjectDesc.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/FileLoadContext.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {

// Deeper trees than this are taken for a broken or hostile file rather than a level; with the limit
// on nested templates it bounds how deep reading and building recurse.
constexpr int MaxObjectDepth = 64;

// What one object, its templates expanded, may build. Templates are shared when read, so a few small
// files naming each other many times over could otherwise ask for more objects than memory holds.
constexpr size_t MaxBuiltObjects = 100'000;

constexpr std::array<const char*, 7> ObjectKeys = {"name",  "active",     "position", "rotation",
                                                   "scale", "behaviours", "children"};
constexpr std::array<const char*, 8> InstanceKeys = {"template", "name",  "active",    "position",
                                                     "rotation", "scale", "overrides", "children"};

template <size_t N> bool IsOneOf(const std::string& key, const std::array<const char*, N>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* allowed) { return key == allowed; });
}

template <size_t N> std::string ListOf(const std::array<const char*, N>& keys) {
    std::string list;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0)
            list += i + 1 == N ? " and " : ", ";
        list += keys[i];
    }
    return list;
}

// A missing key leaves `out` empty, which keeps "not given" apart from a given value that equals a
// default.
template <class T>
Status ReadAt(std::optional<T>& out, const nlohmann::json& object, const char* key,
              const std::string& pointer, FileLoadContext& context) {
    const auto found = object.find(key);
    if (found == object.end())
        return {};
    T value{};
    // The codec makes its errors at the context's pointer, so that has to be set before the read.
    context.SetPointer(JoinPointer(pointer, key));
    if (Status status = FieldCodec<T>::Read(value, *found, context); !status)
        return status;
    out = value;
    return {};
}

Status ReadScale(ObjectDesc& desc, const nlohmann::json& object, FileLoadContext& context) {
    const auto found = object.find("scale");
    if (found == object.end())
        return {};
    context.SetPointer(JoinPointer(desc.pointer, "scale"));
    // A single number scales all axes alike: 2 becomes (2, 2, 2).
    if (found->is_number()) {
        float uniform = 1.0f;
        if (Status status = FieldCodec<float>::Read(uniform, *found, context); !status)
            return status;
        desc.scale = glm::vec3(uniform);
        return {};
    }
    // Tested here although the vector codec tests it too, because the codec's message would not
    // mention the single number.
    if (!found->is_array())
        return context.MakeError("expected a number or an array of 3 numbers");
    glm::vec3 scale(1.0f);
    if (Status status = FieldCodec<glm::vec3>::Read(scale, *found, context); !status)
        return status;
    desc.scale = scale;
    return {};
}

// Looks the name up and accepts only a type with a behaviour factory. When it returns nullptr,
// `error` says why, placed at `pointer`; otherwise `error` is left untouched.
const TypeInfo* FindBehaviourType(const std::string& name, const std::string& pointer,
                                  FileLoadContext& context, Error& error) {
    const TypeInfo* type = context.Types().Find(name);
    if (!type)
        error = context.ErrorAt(pointer, "unknown behaviour type '" + name + "'");
    else if (!type->IsBehaviour())
        error = context.ErrorAt(pointer, "'" + name + "' is a data asset type, not a behaviour");
    else
        return type;
    return nullptr;
}

Result<BehaviourDesc> ReadBehaviour(const nlohmann::json& value, const std::string& pointer,
                                    FileLoadContext& context) {
    if (!value.is_object())
        return context.ErrorAt(pointer, "expected a behaviour {\"type\": name, fields...}");
    const auto typeName = value.find("type");
    if (typeName == value.end())
        return context.ErrorAt(pointer, "missing \"type\"");
    const std::string typePointer = JoinPointer(pointer, "type");
    if (!typeName->is_string())
        return context.ErrorAt(typePointer, "expected a behaviour type name");
    Error error;
    BehaviourDesc desc;
    desc.pointer = pointer;
    desc.type = FindBehaviourType(typeName->get<std::string>(), typePointer, context, error);
    if (!desc.type)
        return error;
    // nlohmann::json keeps object members sorted by key, so fields are recorded in that order, not
    // in the order of the file.
    for (const auto& [key, fieldValue] : value.items()) {
        if (key == "type")
            continue;
        const std::string fieldPointer = JoinPointer(pointer, key);
        // Only the field's name is checked now. Its pointer is stored with the value so that an
        // error found on decoding can still name the place in the file.
        if (!desc.type->FindField(key))
            return context.ErrorAt(fieldPointer, "unknown field '" + key + "' of " + desc.type->name);
        desc.fields.push_back({key, fieldValue, fieldPointer});
    }
    return desc;
}

// An override key: "Type.field" or "path:Type.field".
Result<OverrideDesc> ReadOverride(const std::string& key, const nlohmann::json& value,
                                  const std::string& pointer, FileLoadContext& context) {
    OverrideDesc desc;
    // The last colon splits off the path, so the path may hold colons itself.
    // "Arm/Hand:Light.colour" gives the path "Arm/Hand" and the target "Light.colour"; without a
    // colon the path stays empty.
    const size_t colon = key.rfind(':');
    const std::string target = colon == std::string::npos ? key : key.substr(colon + 1);
    desc.path = colon == std::string::npos ? std::string() : key.substr(0, colon);
    const size_t dot = target.find('.');
    // The first dot parts type from field, and neither may be empty: ".colour" has its dot at 0,
    // "Light." has it last.
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        return context.ErrorAt(pointer, "expected an override key \"Type.field\" or \"path:Type.field\"");
    const std::string typeName = target.substr(0, dot);
    const std::string fieldName = target.substr(dot + 1);
    Error error;
    desc.type = FindBehaviourType(typeName, pointer, context, error);
    if (!desc.type)
        return error;
    if (!desc.type->FindField(fieldName))
        return context.ErrorAt(pointer, "unknown field '" + fieldName + "' of " + typeName);
    desc.field = {fieldName, value, pointer};
    return desc;
}

// Reads what only an instance has. The caller must have seen "template" in `object`, since the
// search result is used without a test for the end.
Status ReadInstance(ObjectDesc& desc, const nlohmann::json& object, FileLoadContext& context) {
    const auto source = object.find("template");
    const std::string pointer = JoinPointer(desc.pointer, "template");
    if (!source->is_string())
        return context.ErrorAt(pointer, "expected a template path");
    context.SetPointer(pointer);
    Result<std::shared_ptr<Template>> loaded = context.Load<Template>(source->get<std::string>());
    if (!loaded)
        return loaded.GetError();
    desc.instanceOf = loaded.Value();

    const auto overrides = object.find("overrides");
    if (overrides == object.end())
        return {};
    const std::string overridesPointer = JoinPointer(desc.pointer, "overrides");
    if (!overrides->is_object())
        return context.ErrorAt(overridesPointer, "expected an object of \"Type.field\": value");
    for (const auto& [key, value] : overrides->items()) {
        // This settles that the key is well formed and its type and field are registered; whether
        // the template has such a behaviour at the path is not looked at here.
        Result<OverrideDesc> read = ReadOverride(key, value, JoinPointer(overridesPointer, key), context);
        if (!read)
            return read.GetError();
        desc.overrides.push_back(std::move(read.Value()));
    }
    return {};
}

Status ReadBehaviours(ObjectDesc& desc, const nlohmann::json& object, FileLoadContext& context) {
    const auto behaviours = object.find("behaviours");
    if (behaviours == object.end())
        return {};
    const std::string pointer = JoinPointer(desc.pointer, "behaviours");
    if (!behaviours->is_array())
        return context.ErrorAt(pointer, "expected an array of behaviours");
    for (size_t i = 0; i < behaviours->size(); ++i) {
        Result<BehaviourDesc> read = ReadBehaviour((*behaviours)[i], JoinPointer(pointer, i), context);
        if (!read)
            return read.GetError();
        desc.behaviours.push_back(std::move(read.Value()));
    }
    return {};
}

Status ReadChildren(ObjectDesc& desc, const nlohmann::json& object, FileLoadContext& context, int depth) {
    const auto children = object.find("children");
    if (children == object.end())
        return {};
    const std::string pointer = JoinPointer(desc.pointer, "children");
    if (!children->is_array())
        return context.ErrorAt(pointer, "expected an array of objects");
    for (size_t i = 0; i < children->size(); ++i) {
        Result<ObjectDesc> child =
            ReadObjectDesc((*children)[i], JoinPointer(pointer, i), context, depth + 1);
        if (!child)
            return child.GetError();
        desc.children.push_back(std::move(child.Value()));
    }
    return {};
}

} // namespace

Result<ObjectDesc> ReadObjectDesc(const nlohmann::json& value, const std::string& pointer,
                                  FileLoadContext& context, int depth) {
    if (depth > MaxObjectDepth)
        return context.ErrorAt(pointer,
                               "objects nested more than " + std::to_string(MaxObjectDepth) + " deep");
    if (!value.is_object())
        return context.ErrorAt(pointer, "expected an object");
    ObjectDesc desc;
    desc.pointer = pointer;
    // The presence of "template" alone makes an instance, and this picks both the allowed keys and
    // the reader used further down.
    const bool isInstance = value.contains("template");
    // Unknown keys are refused before any member is read, so a misspelt optional key is an error
    // instead of being passed over in silence.
    for (const auto& [key, member] : value.items()) {
        if (isInstance ? IsOneOf(key, InstanceKeys) : IsOneOf(key, ObjectKeys))
            continue;
        const std::string allowed = isInstance ? "a template instance has " + ListOf(InstanceKeys)
                                               : "an object has " + ListOf(ObjectKeys);
        return context.ErrorAt(JoinPointer(pointer, key), "unknown key '" + key + "' (" + allowed + ")");
    }

    if (const auto name = value.find("name"); name != value.end()) {
        if (!name->is_string())
            return context.ErrorAt(JoinPointer(pointer, "name"), "expected a string");
        desc.name = name->get<std::string>();
    } else if (!isInstance) {
        return context.ErrorAt(pointer, "missing \"name\"");
    }
    // A Status is true while all is well, so after the first failure the later steps are skipped
    // and that error is the one returned.
    Status status = ReadAt(desc.active, value, "active", pointer, context);
    if (status)
        status = ReadAt(desc.position, value, "position", pointer, context);
    if (status)
        status = ReadAt(desc.rotation, value, "rotation", pointer, context);
    if (status)
        status = ReadScale(desc, value, context);
    // The key check above leaves no "behaviours" on an instance and no "overrides" on a plain
    // object, so choosing one reader drops nothing.
    if (status)
        status = isInstance ? ReadInstance(desc, value, context) : ReadBehaviours(desc, value, context);
    if (status)
        status = ReadChildren(desc, value, context, depth);
    if (!status)
        return status.GetError();
    const ObjectDesc* instance = desc.instanceOf ? desc.instanceOf->Desc() : nullptr;
    // An instance starts from its template's total, which includes the template's root; without a
    // tree to ask it counts as 1. An instance of a 5-object template with children of 1 and 3
    // comes to 9.
    desc.objects = instance ? instance->objects : 1;
    for (const ObjectDesc& child : desc.children)
        desc.objects += child.objects;
    // Totals multiply through nested templates: if each file's root holds ten instances of the
    // next, they run 1, 11, 111, 1111, 11111, 111111, and the last is refused. Children have
    // passed the same check already, so the error lands on the innermost object that goes over.
    if (desc.objects > MaxBuiltObjects)
        return context.ErrorAt(pointer, "builds more than " + std::to_string(MaxBuiltObjects) + " objects");
    return desc;
}

} // namespace Engine
