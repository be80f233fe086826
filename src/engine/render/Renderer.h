#pragma once

#include "engine/core/EngineModule.h"
#include "engine/render/FrameImage.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderStats.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace Engine {

class ModuleHost;
class Scene;
class ScreenPainter;

// Paints a scene's own flat shapes (its UI widgets) on the screen layer, under the overlays.
using ScenePainting = std::function<void(const Scene&, ScreenPainter&)>;

// The part of the drawable the game's picture fills (the 9:16 letterbox), pixels from the bottom-left.
struct ViewportRect {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
};

// Draws the current scene each frame (Draw stage) through the current GL context: sky, lit meshes,
// sun shadows from a shadow map (or blob shadows), fog, billboards, particles, decals, then the UI and
// overlays, then writes requested screen captures. Meshes the camera cannot see are left out, the rest are
// drawn instanced by mesh, and far round ones with fewer faces. Made by the window layer once the context
// exists; publishes Services::renderer and Services::capture, and takes them back when it goes. It frees its
// GL objects as it goes, so the engine that owns it must go while the context is still current.
class Renderer : public EngineModule {
public:
    Renderer(ModuleHost& host, glm::ivec2 drawableSize, ScenePainting paintScene);
    ~Renderer() override;

    // The whole drawable (a resized window); the viewport is reset to fill it.
    void SetDrawableSize(glm::ivec2 size);
    glm::ivec2 DrawableSize() const;
    // Where the picture goes inside the drawable; the rest is cleared to black bars.
    void SetViewport(const ViewportRect& rect);
    const ViewportRect& Viewport() const;
    // Sun shadows on or off (off draws a soft disc under each character instead) and the render scale.
    void SetQuality(const RenderQuality& quality);
    const RenderQuality& Quality() const;

    // Something drawn over everything, every frame until removed (advertisement screens, flashes).
    // The painter works in the UI's screen pixels. Returns an id for RemoveOverlay.
    int AddOverlay(std::function<void(ScreenPainter&)> paint);
    void RemoveOverlay(int id);

    // The frame last drawn, read back from the drawable.
    FrameImage ReadFrame() const;
    // GL errors seen after drawing frames so far (each kind is also logged once).
    int GlErrorCount() const;
    // What drawing the last frame asked of the GPU.
    const RenderStats& LastFrameStats() const;

    void Draw() override;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Engine
