/*
 * Resolves a widget's screen rectangle by climbing to the nearest canvas, or to the tree's root if
 * there is none, and then placing each level inside the one above on the way back. One scale,
 * taken from the nearest canvas, serves the whole climb.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {

ScreenRect RectWithin(const SceneObject& object, float scale) {
    // A canvas ends the climb even when nested, so its parents and any UiRect on it have no
    // effect.
    if (const Canvas* canvas = object.GetBehaviour<Canvas>())
        return canvas->Rect();
    const SceneNode* parentNode = object.Node().Parent();
    ScreenRect parent;
    if (parentNode) {
        parent = RectWithin(parentNode->Object(), scale);
    } else {
        const Input* input = object.GetScene().GetServices().input;
        parent = {glm::vec2(0.0f), input ? input->ScreenSize() : Input::DefaultScreenSize};
    }
    if (const UiRect* rect = object.GetBehaviour<UiRect>())
        return rect->PlaceIn(parent, scale);
    return parent;
}

} // namespace

ScreenRect UiRect::PlaceIn(const ScreenRect& parent, float scale) const {
    const glm::vec2 size = parent.max - parent.min;
    // With a parent 0 to 1080 wide, both anchors at 0.5, offsets -100 and 100 and scale 2, the
    // widget spans 340 to 740.
    return {parent.min + anchorMin * size + offsetMin * scale,
            parent.min + anchorMax * size + offsetMax * scale};
}

ScreenRect UiRect::Rect() const {
    return ScreenRectOf(Object());
}

ScreenRect ScreenRectOf(const SceneObject& object) {
    const Canvas* canvas = CanvasOf(object);
    return RectWithin(object, canvas ? canvas->Scale() : 1.0f);
}

Canvas* CanvasOf(const SceneObject& object) {
    return object.GetBehaviourInParents<Canvas>();
}

bool Contains(const ScreenRect& rect, glm::vec2 point) {
    // Edges count as inside, so a point on a border shared by two rectangles is in both.
    return point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y && point.y <= rect.max.y;
}

} // namespace Engine
