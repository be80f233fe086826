#pragma once

// Arrays: each element read with its own codec. The vector is sized first so that deferred references
// can bind to elements whose addresses no longer change.
namespace Engine {

template <class E>
Status FieldCodec<std::vector<E>>::Read(std::vector<E>& out, const nlohmann::json& value,
                                        LoadContext& context) {
    if (!value.is_array())
        return context.MakeError("expected an array");
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        context.PushPointer(std::to_string(i));
        Status status = FieldCodec<E>::Read(out[i], value[i], context);
        context.PopPointer();
        if (!status)
            return status;
    }
    return {};
}

} // namespace Engine
