#pragma once

namespace Engine {

class TypeRegistry;

// Registers the drawing behaviours (Camera, MeshRenderer, BodyRenderer, Billboard, Environment) and
// the Material asset with the loader.
void RegisterRenderTypes(TypeRegistry& types);

} // namespace Engine
