/*
 * Makes the vertices and triangles of the primitive shapes, centred on the origin. BuildPrimitive
 * halves the size, picks a tessellation and hands over to one builder per shape; cylinders and
 * cones are put together from a wall and caps in one mesh. The builders append through AddVertex
 * and AddQuad, so indices count from the vertices already there. Round outlines repeat their first
 * vertex at the end, which lets each segment join its neighbour without wrapping round.
 */
#include "engine/render/detail/PrimitiveMesh.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {
constexpr int Segments = 24;
constexpr int Rings = 16;

// Segments around and rings from pole to pole of each detail of a round mesh; rings stay even, so
// that a capsule's two halves meet at an equator.
struct Tessellation {
    int segments;
    int rings;
};
// MeshBatches derives its switching sizes from these segments: 12 serve up to a radius of about
// 14.7 pixels, 6 up to about 3.7. Keep the rows going from fine to coarse, one for each detail; a
// missing row would be zero segments.
constexpr Tessellation RoundTessellation[RoundDetails] = {{Segments, Rings}, {12, 8}, {8, 6}, {6, 4}};

// Takes the corners in order around the quad and splits it along the diagonal from a to c.
void AddQuad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Normals may come in at any length but not zero, which cannot be normalised.
uint32_t AddVertex(MeshData& mesh, const glm::vec3& position, const glm::vec3& normal, float side = 0.0f) {
    mesh.vertices.push_back({position, glm::normalize(normal), side});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// Each face gets four vertices of its own, 24 in all, because shared corners could not hold three
// different normals.
MeshData Box(const glm::vec3& half) {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 normal{0.0f};
            normal[axis] = side;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
            for (const glm::vec2 corner :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                // The normal already places the point on its face; the other two axes take the
                // corner. For axis 0, side 1 and corner (1, -1) this gives (1, 1, -1).
                glm::vec3 p = normal;
                p[u] = corner.x;
                p[v] = corner.y;
                AddVertex(mesh, p * half, normal);
            }
            AddQuad(mesh, first, first + 1, first + 2, first + 3);
        }
    }
    return mesh;
}

// A ring-and-segment sphere of radii `radii`, its upper half lifted by `lift` and its lower half
// lowered by it: with a lift the two copies of the equator frame the straight part of a capsule.
MeshData Sphere(const glm::vec3& radii, float lift, Tessellation tessellation) {
    const int segments = tessellation.segments;
    const int rings = tessellation.rings;
    MeshData mesh;
    int rows = 0;
    for (int half = 0; half < 2; ++half) {
        const float side = half == 0 ? 1.0f : -1.0f;
        // Both halves include the equator ring: 16 rings give rows 0 to 8 and 8 to 16, 18 in all.
        // The band between the two equators has no height until a lift, here or in the shader,
        // pulls them apart.
        for (int ring = half * rings / 2; ring <= (half + 1) * rings / 2; ++ring, ++rows) {
            const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
            for (int segment = 0; segment <= segments; ++segment) {
                const float azimuth =
                    glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
                const glm::vec3 unit{glm::sin(polar) * glm::cos(azimuth), glm::cos(polar),
                                     glm::sin(polar) * glm::sin(azimuth)};
                // Dividing by the radii, not multiplying, keeps the normal upright to the surface
                // when the radii differ; the floor guards against a zero radius.
                AddVertex(mesh, unit * radii + glm::vec3(0, side * lift, 0),
                          unit / glm::max(radii, glm::vec3(1e-4f)), side);
            }
        }
    }
    for (int row = 0; row + 1 < rows; ++row)
        for (int segment = 0; segment < segments; ++segment) {
            // A row holds segments + 1 vertices, the last repeating the first.
            const auto a = static_cast<uint32_t>(row * (segments + 1) + segment);
            const auto b = static_cast<uint32_t>((row + 1) * (segments + 1) + segment);
            AddQuad(mesh, a, a + 1, b + 1, b);
        }
    return mesh;
}

// A disc at height y facing up or down.
void AddCap(MeshData& mesh, const glm::vec2& radii, float y, float facing, int segments) {
    // The cap has its own rim vertices, since the wall's at the same places carry sideways
    // normals.
    const uint32_t centre = AddVertex(mesh, {0, y, 0}, {0, facing, 0});
    for (int segment = 0; segment <= segments; ++segment) {
        const float azimuth =
            glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
        AddVertex(mesh, {glm::cos(azimuth) * radii.x, y, glm::sin(azimuth) * radii.y}, {0, facing, 0});
    }
    for (int segment = 0; segment < segments; ++segment)
        mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + segment, centre + 2 + segment});
}

// A side wall from radii `bottomRadii` at -halfHeight to `topRadii` at +halfHeight.
void AddWall(MeshData& mesh, const glm::vec2& bottomRadii, const glm::vec2& topRadii, float halfHeight,
             int segments) {
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // Floored for the normals' divisions only; the positions below use the radii as given.
    const glm::vec2 radii = glm::max(bottomRadii, glm::vec2(1e-4f));
    // How far the wall leans in per unit of height, averaged over the two radii.
    const float lean =
        (bottomRadii.x + bottomRadii.y - topRadii.x - topRadii.y) / (4.0f * std::max(halfHeight, 1e-4f));
    // Puts the lean on the same scale as the sideways part. A cone of radius 0.5 and half height
    // 0.5 has lean 0.5, so its normal at azimuth 0 is (2, 1, 0), square to its side; a cylinder's
    // lean is 0.
    const float meanRadius = (radii.x + radii.y) * 0.5f;
    for (int segment = 0; segment <= segments; ++segment) {
        const float azimuth =
            glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
        const glm::vec2 around{glm::cos(azimuth), glm::sin(azimuth)};
        const glm::vec3 normal{around.x / radii.x, lean / meanRadius, around.y / radii.y};
        AddVertex(mesh, {around.x * bottomRadii.x, -halfHeight, around.y * bottomRadii.y}, normal);
        AddVertex(mesh, {around.x * topRadii.x, halfHeight, around.y * topRadii.y}, normal);
    }
    for (int segment = 0; segment < segments; ++segment) {
        // Vertices alternate bottom and top, so a and a + 1 are one edge of the wall and a + 2 and
        // a + 3 the next.
        const uint32_t a = first + static_cast<uint32_t>(segment * 2);
        AddQuad(mesh, a, a + 2, a + 3, a + 1);
    }
}

MeshData Plane(const glm::vec3& half) {
    MeshData mesh;
    const glm::vec3 up{0, 1, 0};
    AddVertex(mesh, {-half.x, 0, -half.z}, up);
    AddVertex(mesh, {half.x, 0, -half.z}, up);
    AddVertex(mesh, {half.x, 0, half.z}, up);
    AddVertex(mesh, {-half.x, 0, half.z}, up);
    AddQuad(mesh, 0, 1, 2, 3);
    return mesh;
}
} // namespace

int RoundSegments(int detail) {
    // Clamped as in BuildPrimitive, so both agree on the mesh for an out-of-range detail.
    return RoundTessellation[std::clamp(detail, 0, RoundDetails - 1)].segments;
}

MeshData BuildPrimitive(MeshKind kind, const glm::vec3& size, int detail) {
    // A negative size gives the same mesh as its positive one.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec2 radii{half.x, half.z};
    const Tessellation round = RoundTessellation[std::clamp(detail, 0, RoundDetails - 1)];
    switch (kind) {
    case MeshKind::Sphere:
        return Sphere(half, 0.0f, round);
    case MeshKind::Capsule: {
        // The smaller radius serves both directions, so the ends are true half spheres. Size (1,
        // 2, 1) gives radius 0.5 and lift 0.5; a height below the diameter leaves a plain sphere.
        const float radius = std::min(half.x, half.z);
        return Sphere(glm::vec3(radius), std::max(half.y - radius, 0.0f), round);
    }
    case MeshKind::Cylinder: {
        MeshData mesh;
        AddWall(mesh, radii, radii, half.y, round.segments);
        AddCap(mesh, radii, half.y, 1.0f, round.segments);
        AddCap(mesh, radii, -half.y, -1.0f, round.segments);
        return mesh;
    }
    case MeshKind::Cone: {
        MeshData mesh;
        // The top radii of zero bring the upper vertices together at the tip, each keeping its own
        // segment's normal; no upper cap is needed.
        AddWall(mesh, radii, glm::vec2(0.0f), half.y, round.segments);
        AddCap(mesh, radii, -half.y, -1.0f, round.segments);
        return mesh;
    }
    case MeshKind::Plane:
        return Plane(half);
    case MeshKind::Box:
        break;
    }
    // Reached by Box and by a value outside the enum, so there is a mesh to return either way.
    return Box(half);
}

} // namespace Engine
