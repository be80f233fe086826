#pragma once

#include "engine/core/EngineModule.h"
#include "engine/scene/Ref.h"
#include "engine/ui/detail/UiKinds.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Graphic;
class ModuleHost;
class SceneObject;

// The UI event system. In the input stage, after Input, it hit-tests the pointer against the active
// raycast targets of the active canvases (later in drawing order is on top) and delivers pointer
// enter, exit and click to the control under it: the nearest object at or above the hit widget that
// carries a PointerHandler. Publishes Services::ui.
class UiSystem : public EngineModule {
public:
    explicit UiSystem(ModuleHost& host);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Whether the pointer was over an active raycast target when this frame's input was read.
    bool IsPointerOverUi() const { return _overUi; }
    // The control the pointer is over (the object whose handlers got the last enter), or nullptr.
    SceneObject* Hovered() const { return _hovered.Get(); }

    // Every active graphic under the active canvases, back to front as the renderer paints them:
    // canvases by sortOrder (ties in scene order), each tree depth first with children in order, a
    // canvas further down taking its own turn.
    std::vector<Graphic*> DrawList() const;
    // The topmost active raycast target at a screen point, or nullptr.
    SceneObject* HitTest(glm::vec2 point) const;

    void ReadInput() override;
    void SceneUnloading() override;

private:
    // The object that takes events for a hit widget: the nearest one at or above it with a handler.
    SceneObject* ControlOf(SceneObject* hit) const;
    void Press(glm::vec2 point);
    void Release(glm::vec2 point);

    ModuleHost& _host;
    Ref<SceneObject> _hovered;
    Ref<SceneObject> _pressed;
    bool _overUi = false;
    mutable UiKinds _kinds;
};

} // namespace Engine
