#pragma once

namespace Engine {

// What the renderer asked of the GPU for one frame.
struct RenderStats {
    int drawCalls = 0;
    // Meshes drawn, after culling (each instance of an instanced draw is one).
    int instances = 0;
    int triangles = 0;
    int uniformUploads = 0;
    int bufferUploads = 0;
};

} // namespace Engine
