/*
 * Passes a click to the bound onClick calls; without a type registry nothing happens.
 */
#include "engine/ui/Button.h"

#include "engine/core/Services.h"

namespace Engine {

void Button::OnPointerClick() {
    if (const TypeRegistry* types = GetServices().types)
        Invoke(onClick, *types);
}

} // namespace Engine
