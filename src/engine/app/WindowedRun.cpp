/*
 * Connects a window to the runtime's input and renderer, and decides when a pause request counts
 * as unanswered.
 */
#include "engine/app/WindowedRun.h"

#include "engine/app/ControllerRumble.h"
#include "engine/app/EngineModules.h"
#include "engine/app/PlayerSettings.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"

namespace Engine {

bool UnansweredPauseRequest(const Services& services) {
    return services.input && services.input->PauseRequested() && !services.input->PauseRequestTaken();
}

void FitToWindow(Runtime& runtime, const Window& window) {
    const ViewportRect& picture = window.Picture();
    // Input gets the picture's size without the bars, while the renderer needs the whole drawable
    // and the picture's place in it. Either service may be absent.
    if (Input* input = runtime.GetServices().input)
        input->SetScreenSize(glm::vec2(picture.size));
    if (Renderer* renderer = runtime.GetServices().renderer) {
        renderer->SetDrawableSize(window.DrawableSize());
        renderer->SetViewport(picture);
    }
}

void AddWindowModules(Runtime& runtime, Window& window) {
    Renderer& renderer = AddRenderer(runtime, window.DrawableSize());
    if (PrefsStore* prefs = runtime.GetServices().prefs)
        renderer.SetQuality(LoadRenderQuality(*prefs));
    ControllerRumble::Install(runtime);
    // Comes after AddRenderer, so the new renderer gets its viewport before the first frame.
    FitToWindow(runtime, window);
}

} // namespace Engine
