#pragma once

// Arrays: each element read with its own codec. The vector is sized first so that deferred references
// can bind to elements whose addresses no longer change.
namespace Engine {

// Reads each element of a JSON array with `readElement`.
template <class E, class ReadElement>
Status ReadArray(std::vector<E>& out, const nlohmann::json& value, LoadContext& context,
                 ReadElement readElement) {
    if (!value.is_array())
        return context.MakeError("expected an array");
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        context.PushPointer(std::to_string(i));
        Status status = readElement(out[i], value[i], context);
        context.PopPointer();
        if (!status)
            return status;
    }
    return {};
}

template <class E>
Status FieldCodec<std::vector<E>>::Read(std::vector<E>& out, const nlohmann::json& value,
                                        LoadContext& context) {
    return ReadArray(out, value, context, FieldCodec<E>::Read);
}

} // namespace Engine
