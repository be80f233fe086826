/*
 * Expands each quad into two triangles of plain vertices, appended in call order, so a caller that
 * needs blending order must add its quads in that order. AddOnSurface derives two axes from the
 * normal and hands over to Add.
 */
#include "engine/render/detail/QuadBatch.h"

#include <cmath>

namespace Engine {

void QuadBatch::Add(const glm::vec3& centre, const glm::vec2& size, const glm::vec3& right,
                    const glm::vec3& up, const glm::vec4& color, QuadShape shape) {
    const glm::vec3 across = right * (size.x * 0.5f);
    const glm::vec3 along = up * (size.y * 0.5f);
    // Stored as a float vertex attribute; the fragment shader rounds it back to a whole number.
    const float kind = static_cast<float>(shape);
    const QuadVertex a{centre - across - along, {-1, -1}, color, kind};
    const QuadVertex b{centre + across - along, {1, -1}, color, kind};
    const QuadVertex c{centre + across + along, {1, 1}, color, kind};
    const QuadVertex d{centre - across + along, {-1, 1}, color, kind};
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
}

void QuadBatch::AddOnSurface(const glm::vec3& centre, const glm::vec3& normal, float size,
                             const glm::vec4& color, QuadShape shape) {
    const glm::vec3 n = glm::normalize(normal);
    // Any direction not along the normal gives the quad's first axis.
    const glm::vec3 helper = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 right = glm::normalize(glm::cross(helper, n));
    // Already unit length, since n and right are perpendicular unit vectors.
    const glm::vec3 up = glm::cross(n, right);
    Add(centre, glm::vec2(size), right, up, color, shape);
}

} // namespace Engine
