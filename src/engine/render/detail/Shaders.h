#pragma once

// The renderer's shader bodies (the version line is added by GlProgram).
namespace Engine::Shaders {

struct Source {
    const char* vertex;
    const char* fragment;
};

// The sky gradient on a full-screen triangle, by the height of the view direction.
extern const Source Sky;
// Lit meshes, drawn instanced (MeshCache.h has their inputs): per-vertex diffuse light from the sun,
// kept out where the shadow map says the sun does not reach, plus ambient light and a rim of sky light
// on edges, then distance fog.
extern const Source Mesh;
// The same meshes' depth as the sun sees them, for the shadow map.
extern const Source Shadow;
// Translucent world quads whose shape is cut out in the fragment shader, fogged like meshes.
extern const Source Quad;
// The flat 2-D layer: coloured rectangles and text from the font atlas, in screen pixels.
extern const Source Screen;

} // namespace Engine::Shaders
