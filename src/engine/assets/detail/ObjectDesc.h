#pragma once

#include "engine/core/Result.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class FileLoadContext;
class Template;
struct TypeInfo;

// One field value as written, read with the field's codec each time the object is built.
struct FieldDesc {
    std::string name;
    nlohmann::json value;
    std::string pointer;
};

struct BehaviourDesc {
    const TypeInfo* type = nullptr;
    std::vector<FieldDesc> fields;
    std::string pointer;
};

// A field set on a template instance: on the first behaviour of `type` of the object at `path` below
// the instance root ("" for the root itself).
struct OverrideDesc {
    std::string path;
    const TypeInfo* type = nullptr;
    FieldDesc field;
};

// An object of a scene or template file, read and checked: a plain object, or an instance of a
// template (`instanceOf`) with its own name, placement, overrides and extra children.
struct ObjectDesc {
    std::string pointer;
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation;
    std::optional<glm::vec3> scale;
    std::vector<BehaviourDesc> behaviours;
    std::shared_ptr<const Template> instanceOf;
    std::vector<OverrideDesc> overrides;
    std::vector<ObjectDesc> children;
    // The scene objects that building it makes, its templates' included.
    size_t objects = 1;
};

// Reads the object at `pointer` of the file `context` stands for. Templates it names are loaded, and
// so checked, on the way; field values are checked when the object is first built.
Result<ObjectDesc> ReadObjectDesc(const nlohmann::json& value, const std::string& pointer,
                                  FileLoadContext& context, int depth = 0);

} // namespace Engine
