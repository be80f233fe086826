#pragma once

namespace Engine {

class TypeRegistry;

// Registers the UI widgets (Canvas, UiRect, Image, Text, Button) and their fields with the loader.
void RegisterUiTypes(TypeRegistry& types);

} // namespace Engine
