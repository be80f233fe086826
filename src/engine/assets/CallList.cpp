/*
 * Reads calls bound in data files and makes them at run time. Reading checks the method, then the
 * argument, and leaves the target to be resolved later, when objects can be looked up. A call
 * stores the type and method by name, so invoking looks both up again, and it picks the behaviour
 * by the same rule that the check of the target used.
 */
#include "engine/assets/CallList.h"

#include "engine/scene/SceneObject.h"

#include <type_traits>

namespace Engine {

namespace {

std::string KindName(const CallArgument& kind) {
    // The case numbers follow the order of the alternatives in CallArgument and must change with
    // it. The default covers the empty alternative, giving "takes no argument".
    switch (kind.index()) {
    case 1:
        return "a bool";
    case 2:
        return "an integer";
    case 3:
        return "a number";
    case 4:
        return "a string";
    default:
        return "no";
    }
}

// Takes the first match that is not removed: with two behaviours of the type on one object, only
// the first gets the call.
Behaviour* FirstBehaviourOf(const SceneObject& object, const TypeInfo& type) {
    for (const auto& behaviour : object.Behaviours())
        if (!behaviour->IsRemoved() && type.isInstance(*behaviour))
            return behaviour.get();
    return nullptr;
}

Status ReadArgument(PersistentCall& out, const MethodInfo& method, const nlohmann::json& call,
                    const std::string& name, LoadContext& context) {
    const auto given = call.find("arg");
    // An explicit null counts as no argument given.
    const bool hasArgument = given != call.end() && !given->is_null();
    const bool takesArgument = !std::holds_alternative<std::monostate>(method.argumentKind);
    if (hasArgument != takesArgument) {
        // A surplus argument is blamed at "arg"; a missing one has no place of its own, so the
        // call itself is blamed.
        if (hasArgument)
            context.PushPointer("arg");
        Error error =
            context.MakeError("'" + name + "' takes " + KindName(method.argumentKind) + " argument");
        if (hasArgument)
            context.PopPointer();
        return error;
    }
    out.argument = std::monostate{};
    if (!takesArgument)
        return {};
    context.PushPointer("arg");
    // Only the alternative held by `argumentKind` matters here, not its value: it selects the type
    // to read, so a kind holding a bool reads the argument with FieldCodec<bool>.
    Status status = std::visit(
        [&](auto kind) -> Status {
            using Kind = decltype(kind);
            if constexpr (std::is_same_v<Kind, std::monostate>) {
                return {};
            } else {
                Kind argument{};
                Status read = FieldCodec<Kind>::Read(argument, *given, context);
                out.argument = argument;
                return read;
            }
        },
        method.argumentKind);
    context.PopPointer();
    return status;
}

} // namespace

void Invoke(const CallList& calls, const TypeRegistry& types) {
    // A call may rebind the very list it came from, so the calls are made from a copy.
    const CallList pending = calls;
    for (const PersistentCall& call : pending) {
        SceneObject* target = call.target.Get();
        const TypeInfo* type = types.Find(call.type);
        // A call whose target is gone or whose type is unknown is skipped silently, and the rest
        // are still made.
        if (!target || !type)
            continue;
        const MethodInfo* method = type->FindMethod(call.method);
        Behaviour* behaviour = FirstBehaviourOf(*target, *type);
        if (!method || !behaviour)
            continue;
        // Shares ownership for the length of the call, since the method may remove its own
        // behaviour from the object.
        std::shared_ptr<Behaviour> keep = behaviour->shared_from_this();
        method->call(*keep, call.argument);
    }
}

Status FieldCodec<PersistentCall>::Read(PersistentCall& out, const nlohmann::json& value,
                                        LoadContext& context) {
    if (!value.is_object())
        return context.MakeError("expected a call {\"target\": path, \"method\": \"Type.Method\"}");
    for (const auto& member : value.items()) {
        if (member.key() == "target" || member.key() == "method" || member.key() == "arg")
            continue;
        context.PushPointer(member.key());
        // The error is made while the key is still pushed, so that it can carry that place;
        // popping first would lose it.
        Error error =
            context.MakeError("unknown key '" + member.key() + "' (a call has target, method and arg)");
        context.PopPointer();
        return error;
    }

    const auto method = value.find("method");
    if (method == value.end())
        return context.MakeError("missing \"method\"");
    context.PushPointer("method");
    // A value that is not a string becomes an empty name, which has no dot and so ends in the
    // "expected" error below.
    const std::string name = method->is_string() ? method->get<std::string>() : std::string();
    // Splits at the first dot: "Door.Open" gives the type "Door" and the method "Open", while
    // "Open" and ".Open" are both refused as malformed.
    const size_t dot = name.find('.');
    const TypeInfo* type = dot == std::string::npos ? nullptr : context.Types().Find(name.substr(0, dot));
    const MethodInfo* methodInfo = type ? type->FindMethod(name.substr(dot + 1)) : nullptr;
    Error error;
    if (dot == std::string::npos || dot == 0)
        error = context.MakeError("expected \"Type.Method\"");
    else if (!type || !type->IsBehaviour())
        error = context.MakeError("unknown behaviour type '" + name.substr(0, dot) + "'");
    else if (!methodInfo)
        error = context.MakeError(type->name + " has no bindable method '" + name.substr(dot + 1) + "'");
    context.PopPointer();
    // A method is only looked up on a type that was found, so `type` is not null once `methodInfo`
    // is set.
    if (!methodInfo || !type->IsBehaviour())
        return error;
    out.type = type->name;
    out.method = methodInfo->name;
    if (Status status = ReadArgument(out, *methodInfo, value, name, context); !status)
        return status;

    const auto target = value.find("target");
    if (target == value.end())
        return context.MakeError("missing \"target\"");
    context.PushPointer("target");
    if (!target->is_string()) {
        Error wrongKind = context.MakeError("expected an object path");
        context.PopPointer();
        return wrongKind;
    }
    // The callback keeps a reference to `out`, so the call must stay at the same address until the
    // deferred references are resolved.
    context.DeferObjectRef(target->get_ref<const std::string&>(),
                           [&out, type](SceneObject* object, const std::string& path) -> std::string {
                               if (!object)
                                   return "no object at path '" + path + "'";
                               if (!FirstBehaviourOf(*object, *type))
                                   return "the object at '" + path + "' has no " + type->name + " behaviour";
                               out.target = object;
                               // An empty message stands for success.
                               return {};
                           });
    context.PopPointer();
    return {};
}

} // namespace Engine
