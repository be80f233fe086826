/*
 * Ties each UI widget class, and the members that data may set, to the names they go by in the
 * type registry. Each Behaviour call opens one class, and the Field calls chained to it pair a key
 * with a pointer to a member.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/CallList.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/detail/UiFieldCodecs.h"

namespace Engine {

void RegisterUiTypes(TypeRegistry& types) {
    types.Behaviour<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("sortOrder", &Canvas::sortOrder);
    types.Behaviour<UiRect>("UiRect")
        .Field("anchorMin", &UiRect::anchorMin)
        .Field("anchorMax", &UiRect::anchorMax)
        .Field("offsetMin", &UiRect::offsetMin)
        .Field("offsetMax", &UiRect::offsetMax);
    // fillDirection and fillOrigin are enumerations with FieldCodec specialisations in
    // UiFieldCodecs.h. That header has to be included above these calls, so that the
    // specialisations are known before the templates are instantiated.
    types.Behaviour<Image>("Image")
        .Field<glm::vec4>("color", &Image::color)
        .Field<bool>("raycastTarget", &Image::raycastTarget)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillDirection", &Image::fillDirection)
        .Field("fillOrigin", &Image::fillOrigin);
    types.Behaviour<Text>("Text")
        .Field<glm::vec4>("color", &Text::color)
        .Field<bool>("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("alignment", &Text::alignment)
        .Field("verticalAlignment", &Text::verticalAlignment);
    types.Behaviour<Button>("Button").Field("onClick", &Button::onClick);
}

} // namespace Engine
