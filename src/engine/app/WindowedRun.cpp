#include "engine/app/WindowedRun.h"

#include "engine/app/ControllerRumble.h"
#include "engine/app/EngineModules.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace Engine {

bool UnansweredPauseRequest(const Services& services) {
    return services.input && services.input->PauseRequested() && !services.input->PauseRequestTaken();
}

void FitToWindow(Runtime& runtime, const Window& window) {
    const ViewportRect& picture = window.Picture();
    if (Input* input = runtime.GetServices().input)
        input->SetScreenSize(glm::vec2(picture.size));
    if (Renderer* renderer = runtime.GetServices().renderer) {
        renderer->SetDrawableSize(window.DrawableSize());
        renderer->SetViewport(picture);
    }
}

void AddWindowModules(Runtime& runtime, Window& window) {
    AddRenderer(runtime, window.DrawableSize());
    ControllerRumble::Install(runtime);
    FitToWindow(runtime, window);
}

} // namespace Engine
