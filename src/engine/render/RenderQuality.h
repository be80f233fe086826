#pragma once

namespace Engine {

// How much the picture costs to draw: sun shadows from a shadow map, and the share of the screen's
// resolution the world is drawn at (the screen layer is always drawn at full resolution).
struct RenderQuality {
    bool shadows = true;
    float renderScale = 1.0f;

    // The two settings a player chooses between: everything on, or no shadows and 70 % resolution
    // for a slow phone.
    static RenderQuality High() { return {true, 1.0f}; }
    static RenderQuality Low() { return {false, 0.7f}; }
    bool IsHigh() const { return shadows && renderScale >= 1.0f; }
};

} // namespace Engine
