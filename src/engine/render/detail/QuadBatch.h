#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// The flat shapes the quad shader cuts out of a square.
enum class QuadShape { Square = 0, Circle = 1, Tear = 2, Smile = 3, SoftDisc = 4 };

struct QuadVertex {
    glm::vec3 position;
    glm::vec2 corner; // -1..1 across the quad, for the shape
    glm::vec4 color;
    float shape;
};

// World-space quads drawn in one go: signs and particles facing the camera, shadows and decals lying
// on a surface.
class QuadBatch {
public:
    // A quad of `size` (width, height) in the plane spanned by `right` and `up` (unit vectors).
    void Add(const glm::vec3& centre, const glm::vec2& size, const glm::vec3& right, const glm::vec3& up,
             const glm::vec4& color, QuadShape shape);
    // A square of side `size` lying on the surface with normal `normal`.
    void AddOnSurface(const glm::vec3& centre, const glm::vec3& normal, float size, const glm::vec4& color,
                      QuadShape shape);

    const std::vector<QuadVertex>& Vertices() const { return _vertices; }
    bool Empty() const { return _vertices.empty(); }
    void Clear() { _vertices.clear(); }

private:
    std::vector<QuadVertex> _vertices;
};

} // namespace Engine
