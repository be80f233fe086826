#pragma once

namespace Engine {

class Scene;
class ScreenPainter;

// Paints the UI widgets of every active canvas of the scene, in tree order (later ones on top).
void PaintUi(const Scene& scene, ScreenPainter& painter);

} // namespace Engine
