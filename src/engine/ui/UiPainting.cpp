/*
 * Walks each canvas's tree depth first and sends its images and texts to the painter. Since later
 * calls paint over earlier ones, the order of canvases, behaviours and children decides what ends
 * up on top.
 */
#include "engine/ui/UiPainting.h"

#include "engine/render/ScreenPainter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
// One object and its subtree, node first, children in order; a canvas below is drawn in its own turn.
void PaintTree(const SceneObject& object, ScreenPainter& painter) {
    // Returning here hides the whole subtree, whatever the children's own active state.
    if (!object.ActiveSelf())
        return;
    for (const auto& behaviour : object.Behaviours()) {
        if (behaviour->IsRemoved())
            continue;
        if (const auto* image = dynamic_cast<const Image*>(behaviour.get()))
            painter.FillRect(image->FilledRect(), image->color);
        else if (const auto* text = dynamic_cast<const Text*>(behaviour.get()))
            painter.DrawText(text->text, text->Rect(), text->Style());
    }
    const SceneNode& node = object.Node();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const SceneObject& child = node.ChildObject(i);
        // CanvasesInDrawOrder already lists a nested active canvas, so descending into it here
        // would paint it twice and ignore its sortOrder.
        if (!child.GetBehaviour<Canvas>())
            PaintTree(child, painter);
    }
}
} // namespace

void PaintUi(const Scene& scene, ScreenPainter& painter) {
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder(scene);
    for (const Canvas* canvas : canvases)
        PaintTree(canvas->Object(), painter);
}

} // namespace Engine
