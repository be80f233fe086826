/*
 * Turns checked descriptions into detached scene objects by recursion. Build makes a plain object
 * with its behaviours and then its children, or hands a template instance to BuildInstance, which
 * clones the template and lays the instance's own changes over it. A clone is read through a
 * context of its own and its references are resolved before BuildTemplate returns. References
 * written in the outer file stay queued in the caller's context, which the caller resolves once
 * everything is built.
 */
#include "engine/assets/detail/ObjectBuilder.h"

#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/detail/FileLoadContext.h"
#include "engine/assets/detail/ObjectDesc.h"
#include "engine/scene/Scene.h"

#include <set>
#include <utility>

namespace Engine {

namespace {

// A value that was not written leaves the node alone: a new object keeps its defaults, an instance
// keeps what its template gave it.
void ApplyPlacement(SceneNode& node, const ObjectDesc& desc) {
    if (desc.position)
        node.SetLocalPosition(*desc.position);
    if (desc.rotation)
        node.SetLocalEuler(*desc.rotation);
    if (desc.scale)
        node.SetLocalScale(*desc.scale);
}

// Only the first match in the object's behaviour order is found, so an override cannot reach a
// second behaviour of the same type.
Behaviour* FirstBehaviourOf(const SceneObject& object, const TypeInfo& type) {
    for (const auto& behaviour : object.Behaviours())
        if (type.isInstance(*behaviour))
            return behaviour.get();
    return nullptr;
}

// The caller must have set the context's holder, because a reference deferred by the codec starts
// from it.
Status ReadField(Behaviour& behaviour, const TypeInfo& type, const FieldDesc& field,
                 FileLoadContext& context) {
    const FieldInfo* info = type.FindField(field.name);
    if (!info)
        return context.ErrorAt(field.pointer, "unknown field '" + field.name + "' of " + type.name);
    // Set before the read so that codec errors and deferred references carry this field's place in
    // the file.
    context.SetPointer(field.pointer);
    return info->read(type.castBehaviour(behaviour), field.value, context);
}

} // namespace

Result<std::shared_ptr<SceneObject>> ObjectBuilder::Build(const ObjectDesc& desc, FileLoadContext& context) {
    if (desc.instanceOf)
        return BuildInstance(desc, context);
    // ReadObjectDesc refuses a plain object without a name, so the empty name is only a fallback.
    std::shared_ptr<SceneObject> object = _scene.CreateDetached(desc.name.value_or(std::string()));
    object->SetActive(desc.active.value_or(true));
    ApplyPlacement(object->Node(), desc);
    Status status = AddBehaviours(*object, desc, context);
    if (status)
        status = AddChildren(*object, desc, context);
    if (!status)
        return status.GetError();
    return object;
}

Result<std::shared_ptr<SceneObject>> ObjectBuilder::BuildTemplate(const Template& source) {
    if (!source.Desc())
        return Error{source.Path(), "", "the template has no description"};
    // A fresh context makes errors name the template's file and keeps its references apart from
    // those of the instancing file. No top-level list is set, so "/..." paths start at the clone's
    // own root.
    FileLoadContext context(_assets, source.Path());
    Result<std::shared_ptr<SceneObject>> root = Build(*source.Desc(), context);
    if (!root)
        return root;
    // The clone's root is not under anything yet, so paths cannot leave the clone.
    if (Status resolved = context.ResolveDeferred(); !resolved)
        return resolved.GetError();
    return root;
}

Result<std::shared_ptr<SceneObject>> ObjectBuilder::BuildInstance(const ObjectDesc& desc,
                                                                  FileLoadContext& context) {
    // The clone comes back with its references already bound. Were they still waiting, they would
    // be bound after the overrides and could replace an overridden reference with the template's.
    Result<std::shared_ptr<SceneObject>> built = BuildTemplate(*desc.instanceOf);
    if (!built)
        return built;
    SceneObject& root = *built.Value();
    // Renaming after the clone is resolved means the new name cannot affect paths written inside
    // the template.
    if (desc.name)
        root.SetName(*desc.name);
    if (desc.active)
        root.SetActive(*desc.active);
    ApplyPlacement(root.Node(), desc);
    // Overrides go before the extra children, so their paths are looked up in the template's own
    // tree and cannot pick one of those children.
    Status status = ApplyOverrides(root, desc, context);
    if (status)
        status = AddChildren(root, desc, context);
    if (!status)
        return status.GetError();
    return built;
}

Status ObjectBuilder::AddBehaviours(SceneObject& object, const ObjectDesc& desc, FileLoadContext& context) {
    // Set here for every object, since building a child or an instance moves the holder elsewhere.
    context.SetHolder(&object);
    for (const BehaviourDesc& behaviourDesc : desc.behaviours) {
        std::shared_ptr<Behaviour> behaviour = behaviourDesc.type->createBehaviour();
        object.AddBehaviour(behaviour);
        for (const FieldDesc& field : behaviourDesc.fields)
            if (Status status = ReadField(*behaviour, *behaviourDesc.type, field, context); !status)
                return status;
    }
    return {};
}

Status ObjectBuilder::AddChildren(SceneObject& parent, const ObjectDesc& desc, FileLoadContext& context) {
    for (const ObjectDesc& childDesc : desc.children) {
        Result<std::shared_ptr<SceneObject>> child = Build(childDesc, context);
        if (!child)
            return child.GetError();
        // The child is already built with everything under it. Its references may still be
        // waiting, which is fine, as they are looked up only after the whole tree is joined.
        child.Value()->Node().SetParent(&parent.Node(), false);
    }
    return {};
}

// Overrides are applied in list order and the first failure ends the build. `context` is that of
// the instancing file, so errors point at the override, not into the template.
Status ObjectBuilder::ApplyOverrides(SceneObject& root, const ObjectDesc& desc, FileLoadContext& context) {
    // A field set twice would have its first value's deferred references bound into storage that the
    // second value replaced.
    std::set<std::pair<const Behaviour*, std::string>> overridden;
    for (const OverrideDesc& change : desc.overrides) {
        const std::string& pointer = change.field.pointer;
        SceneObject* target = change.path.empty() ? &root : root.FindByPath(change.path);
        if (!target)
            return context.ErrorAt(pointer,
                                   "no object at '" + change.path + "' in " + desc.instanceOf->Path());
        Behaviour* behaviour = FirstBehaviourOf(*target, *change.type);
        if (!behaviour)
            return context.ErrorAt(pointer, "the object at '" + (change.path.empty() ? "." : change.path) +
                                                "' has no " + change.type->name + " behaviour");
        // The key is the behaviour reached, not the text written: "Type.field" and ":Type.field"
        // are different JSON keys, but both name the root's behaviour and the second is refused.
        if (!overridden.insert({behaviour, change.field.name}).second)
            return context.ErrorAt(pointer, "this field is overridden twice");
        // Values written in the instancing file refer to objects of that file.
        context.SetHolder(target);
        if (Status status = ReadField(*behaviour, *change.type, change.field, context); !status)
            return status;
    }
    return {};
}

} // namespace Engine
