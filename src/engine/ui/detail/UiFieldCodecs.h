/*
 * Turns strings from JSON into the enumeration values used by images and text. Each FieldCodec
 * specialisation holds only a table of names and values and hands it to ReadEnumName, which does
 * the search and builds the error. A new enumerator therefore needs just a row in its table, and
 * the error text follows by itself.
 */
#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/render/ScreenPainter.h"
#include "engine/ui/Image.h"

#include <string>
#include <utility>

namespace Engine {

// Enumerations are written in data files by name; anything else is an error naming the choices.
template <class E, size_t N>
Status ReadEnumName(E& out, const nlohmann::json& value, LoadContext& context,
                    const std::pair<const char*, E> (&names)[N]) {
    // The match is exact, including case, and the first equal name wins. A value that is not a
    // string skips the search and ends in the same error as an unknown name; in both cases `out`
    // keeps what it held.
    if (value.is_string())
        for (const auto& [name, choice] : names)
            if (value.get<std::string>() == name) {
                out = choice;
                return {};
            }
    // Built from the table, so for FillDirection it reads: expected one of "none", "horizontal",
    // "vertical".
    std::string expected = "expected one of";
    for (size_t i = 0; i < N; ++i)
        expected += std::string(i == 0 ? " \"" : ", \"") + names[i].first + "\"";
    return context.MakeError(expected);
}

template <> struct FieldCodec<FillDirection> {
    static Status Read(FillDirection& out, const nlohmann::json& value, LoadContext& context) {
        static constexpr std::pair<const char*, FillDirection> names[] = {
            {"none", FillDirection::None},
            {"horizontal", FillDirection::Horizontal},
            {"vertical", FillDirection::Vertical}};
        return ReadEnumName(out, value, context, names);
    }
};

// Two names share each value, so that a file can use the word that suits the direction: "left" and
// "bottom" both give Start, "right" and "top" both give End. The codec does not look at
// fillDirection, so "left" is accepted for a vertical fill too and means Start.
template <> struct FieldCodec<FillOrigin> {
    static Status Read(FillOrigin& out, const nlohmann::json& value, LoadContext& context) {
        static constexpr std::pair<const char*, FillOrigin> names[] = {{"left", FillOrigin::Start},
                                                                       {"bottom", FillOrigin::Start},
                                                                       {"right", FillOrigin::End},
                                                                       {"top", FillOrigin::End}};
        return ReadEnumName(out, value, context, names);
    }
};

template <> struct FieldCodec<TextAlign> {
    static Status Read(TextAlign& out, const nlohmann::json& value, LoadContext& context) {
        static constexpr std::pair<const char*, TextAlign> names[] = {
            {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
        return ReadEnumName(out, value, context, names);
    }
};

template <> struct FieldCodec<TextVerticalAlign> {
    static Status Read(TextVerticalAlign& out, const nlohmann::json& value, LoadContext& context) {
        static constexpr std::pair<const char*, TextVerticalAlign> names[] = {
            {"top", TextVerticalAlign::Top},
            {"middle", TextVerticalAlign::Middle},
            {"bottom", TextVerticalAlign::Bottom}};
        return ReadEnumName(out, value, context, names);
    }
};

} // namespace Engine
