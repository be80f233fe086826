#include "engine/ui/UiSystem.h"

#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/detail/UiKinds.h"

#include <algorithm>
#include <memory>

namespace Engine {

namespace {

// Every active object of the UI trees, back to front, in the order the renderer paints them: the
// canvases by sortOrder (ties in scene order), each tree node first with children in order, a canvas
// further down taking its own turn.
// `parents` gets, for each object, the place of its parent in `objects` (-1 for a tree's canvas).
void CollectActive(SceneObject& object, int parent, UiKinds& kinds, std::vector<SceneObject*>& objects,
                   std::vector<int>& parents) {
    if (!object.ActiveSelf())
        return;
    const int place = static_cast<int>(objects.size());
    objects.push_back(&object);
    parents.push_back(parent);
    for (size_t i = 0; i < object.Node().ChildCount(); ++i) {
        SceneObject& child = object.Node().ChildObject(i);
        // Switched off, it adds nothing: its behaviours need no look (hidden panels are many).
        if (child.ActiveSelf() && !kinds.HasCanvas(child))
            CollectActive(child, place, kinds, objects, parents);
    }
}

std::vector<SceneObject*> UiObjects(const Scene& scene, UiKinds& kinds, std::vector<int>& parents) {
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder(scene);
    // Room for a screen's worth of widgets at once, rather than growing step by step every frame.
    constexpr size_t UsualCount = 64;
    std::vector<SceneObject*> objects;
    objects.reserve(UsualCount);
    parents.reserve(UsualCount);
    for (Canvas* canvas : canvases)
        if (std::find(objects.begin(), objects.end(), &canvas->Object()) == objects.end())
            CollectActive(canvas->Object(), -1, kinds, objects, parents);
    return objects;
}

std::vector<SceneObject*> UiObjects(const Scene& scene, UiKinds& kinds) {
    std::vector<int> parents;
    return UiObjects(scene, kinds, parents);
}

// The screen rectangle of each object of UiObjects, as ScreenRectOf works it out, but from the canvas
// down through the parents' rectangles instead of up from each object, and only for the objects asked
// about and their parents (a hit test looks at the raycast targets alone, from the top until one holds).
class TreeRects {
public:
    TreeRects(const std::vector<SceneObject*>& objects, const std::vector<int>& parents)
        : _objects(objects), _parents(parents), _rects(objects.size()), _scales(objects.size(), 1.0f),
          _known(objects.size(), false) {}

    const ScreenRect& Of(size_t i) {
        if (_known[i])
            return _rects[i];
        const int parent = _parents[i];
        if (parent < 0) {
            const Canvas* canvas = CanvasOf(*_objects[i]);
            _rects[i] = ScreenRectOf(*_objects[i]);
            _scales[i] = canvas ? canvas->Scale() : 1.0f;
        } else {
            const ScreenRect& outer = Of(static_cast<size_t>(parent));
            _scales[i] = _scales[parent];
            const UiRect* rect = _objects[i]->GetBehaviour<UiRect>();
            _rects[i] = rect ? rect->PlaceIn(outer, _scales[i]) : outer;
        }
        _known[i] = true;
        return _rects[i];
    }

private:
    const std::vector<SceneObject*>& _objects;
    const std::vector<int>& _parents;
    std::vector<ScreenRect> _rects;
    std::vector<float> _scales;
    std::vector<bool> _known;
};

bool IsRaycastTarget(const SceneObject& object, UiKinds& kinds) {
    for (const auto& behaviour : object.Behaviours()) {
        if (behaviour->IsRemoved())
            continue;
        const UiKind& kind = kinds.Of(*behaviour);
        if (kind.graphic && static_cast<const Graphic*>(behaviour.get())->raycastTarget)
            return true;
        if (kind.button)
            return true;
    }
    return false;
}

bool HasHandler(const SceneObject& object, UiKinds& kinds) {
    for (const auto& behaviour : object.Behaviours())
        if (!behaviour->IsRemoved() && kinds.Of(*behaviour).handler)
            return true;
    return false;
}

// Calls `deliver` on every pointer handler of the object, in behaviour order. The handlers are held
// for the duration, since one of them may remove another.
template <class Deliver> void DeliverTo(SceneObject& object, Deliver&& deliver) {
    std::vector<std::shared_ptr<Behaviour>> handlers;
    for (const auto& behaviour : object.Behaviours())
        if (!behaviour->IsRemoved() && dynamic_cast<PointerHandler*>(behaviour.get()))
            handlers.push_back(behaviour);
    for (const auto& handler : handlers)
        if (!handler->IsRemoved())
            deliver(*dynamic_cast<PointerHandler*>(handler.get()));
}

} // namespace

UiSystem::UiSystem(ModuleHost& host) : _host(host) {
    _host.GetServices().ui = this;
}

UiSystem::~UiSystem() {
    if (_host.GetServices().ui == this)
        _host.GetServices().ui = nullptr;
}

std::vector<Graphic*> UiSystem::DrawList() const {
    std::vector<Graphic*> graphics;
    for (SceneObject* object : UiObjects(_host.CurrentScene(), _kinds))
        for (const auto& behaviour : object->Behaviours())
            if (!behaviour->IsRemoved() && _kinds.Of(*behaviour).graphic)
                graphics.push_back(static_cast<Graphic*>(behaviour.get()));
    return graphics;
}

SceneObject* UiSystem::HitTest(glm::vec2 point) const {
    std::vector<int> parents;
    const std::vector<SceneObject*> objects = UiObjects(_host.CurrentScene(), _kinds, parents);
    TreeRects rects(objects, parents);
    for (size_t i = objects.size(); i-- > 0;)
        if (IsRaycastTarget(*objects[i], _kinds) && Contains(rects.Of(i), point))
            return objects[i];
    return nullptr;
}

SceneObject* UiSystem::ControlOf(SceneObject* hit) const {
    for (SceneObject* object = hit; object;) {
        if (HasHandler(*object, _kinds))
            return object;
        if (_kinds.HasCanvas(*object))
            return nullptr;
        SceneNode* parent = object->Node().Parent();
        object = parent ? &parent->Object() : nullptr;
    }
    return nullptr;
}

void UiSystem::ReadInput() {
    const Input* input = _host.GetServices().input;
    if (!input) {
        _overUi = false;
        return;
    }
    const glm::vec2 point = input->PointerPosition();
    SceneObject* hit = input->HasPointer() ? HitTest(point) : nullptr;
    _overUi = hit != nullptr;

    // Exit goes to the control left behind even when it was just switched off, so a tint it set on
    // enter does not stay; only a removed control is simply forgotten.
    SceneObject* control = ControlOf(hit);
    if (control != _hovered.Get()) {
        SceneObject* previous = _hovered.Get();
        _hovered = control;
        if (previous)
            DeliverTo(*previous, [](PointerHandler& handler) { handler.OnPointerExit(); });
        if (control)
            DeliverTo(*control, [](PointerHandler& handler) { handler.OnPointerEnter(); });
    }

    // A release and a new press in one frame: the old press ends before the new one starts.
    if (input->PointerWentUp() && input->PointerWentDown() && input->PointerHeld()) {
        Release(point);
        Press(input->PressPosition());
        return;
    }
    if (input->PointerWentDown())
        Press(input->PressPosition());
    if (input->PointerWentUp())
        Release(point);
}

void UiSystem::Press(glm::vec2 point) {
    _pressed = ControlOf(HitTest(point));
}

void UiSystem::Release(glm::vec2 point) {
    SceneObject* pressed = _pressed.Get();
    _pressed.Reset();
    if (pressed && ControlOf(HitTest(point)) == pressed)
        DeliverTo(*pressed, [](PointerHandler& handler) { handler.OnPointerClick(); });
}

void UiSystem::SceneUnloading() {
    _hovered.Reset();
    _pressed.Reset();
    _overUi = false;
}

} // namespace Engine
