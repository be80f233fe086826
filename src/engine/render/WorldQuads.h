#pragma once

#include "engine/render/QuadBatch.h"

namespace Engine {

class Camera;
class Environment;
class Scene;

// This frame's quads lying on surfaces: blob shadows on the ground under flagged meshes, and decals.
void CollectSurfaceQuads(const Scene& scene, const Environment& environment, QuadBatch& out);
// This frame's camera-facing quads: billboards and particles, farthest first so they blend in order.
void CollectFacingQuads(const Scene& scene, const Camera& camera, QuadBatch& out);

} // namespace Engine
