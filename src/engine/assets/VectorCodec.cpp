/*
 * Reads float vectors of 2, 3 and 4 components from JSON arrays, and those of 4 also from hex
 * colour strings. Each form is read into a local first and copied to the caller's vector at the
 * end, so a value that fails leaves the old one in place.
 */
#include "engine/assets/FieldCodec.h"

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA": each channel byte becomes 0..1 as written (no conversion from sRGB).
bool ReadHexColour(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    glm::vec4 colour(1.0f);
    // Seven characters give channels 0 to 2 and nine give 0 to 3; with seven, alpha keeps the 1
    // set above.
    for (size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
        const int high = HexDigit(text[1 + channel * 2]);
        const int low = HexDigit(text[2 + channel * 2]);
        if (high < 0 || low < 0)
            return false;
        // "#FF8000" gives the bytes 255, 128 and 0, so 1, about 0.502 and 0.
        colour[static_cast<glm::length_t>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = colour;
    return true;
}

template <int N> std::string ExpectedVector() {
    if constexpr (N == 4)
        return "expected an array of 4 numbers (3 for an opaque colour) or a colour \"#RRGGBB\" or "
               "\"#RRGGBBAA\"";
    else
        return "expected an array of " + std::to_string(N) + " numbers";
}

} // namespace

template <int N>
Status VectorCodec<N>::Read(glm::vec<N, float>& out, const nlohmann::json& value, LoadContext& context) {
    if constexpr (N == 4) {
        if (value.is_string()) {
            glm::vec4 colour;
            if (!ReadHexColour(value.get_ref<const std::string&>(), colour))
                return context.MakeError(ExpectedVector<N>());
            out = colour;
            return {};
        }
    }
    // A colour given as three numbers is opaque.
    const size_t fewest = N == 4 ? 3 : N;
    if (!value.is_array() || value.size() < fewest || value.size() > static_cast<size_t>(N))
        return context.MakeError(ExpectedVector<N>());
    glm::vec<N, float> result(0.0f);
    if constexpr (N == 4)
        result.w = 1.0f;
    for (size_t i = 0; i < value.size(); ++i) {
        context.PushPointer(std::to_string(i));
        Status status = FieldCodec<float>::Read(result[static_cast<glm::length_t>(i)], value[i], context);
        // Popped before the status is looked at, so a failed element leaves the pointer balanced
        // too; its error was already made with the index in place.
        context.PopPointer();
        if (!status)
            return status;
    }
    out = result;
    return {};
}

// The body of Read is defined in this source file, so each size used elsewhere must be
// instantiated here.
template struct VectorCodec<2>;
template struct VectorCodec<3>;
template struct VectorCodec<4>;

} // namespace Engine
