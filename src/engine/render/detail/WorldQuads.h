#pragma once

#include "engine/render/detail/QuadBatch.h"

namespace Engine {

class Camera;
class Environment;
class Scene;
struct Services;

// This frame's quads lying on surfaces: blob shadows on the ground under flagged meshes (the first
// static collider below, else the environment's ground height) when `blobShadows` (no shadow map
// draws real ones), and the decal system's marks.
void CollectSurfaceQuads(const Scene& scene, const Environment& environment, const Services& services,
                         bool blobShadows, QuadBatch& out);
// This frame's camera-facing quads: billboards and particles, farthest first so they blend in order.
void CollectFacingQuads(const Scene& scene, const Camera& camera, QuadBatch& out);

} // namespace Engine
