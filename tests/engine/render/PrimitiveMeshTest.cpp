/*
 * Checks the geometry built for each primitive shape without a GL context: its bounds, normals and
 * triangle indices. The first test measures the vertices against an expected extent, and the
 * second compares each normal with the direction from the centre to its vertex.
 */
#include "engine/render/detail/PrimitiveMesh.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Engine::MeshKind;

TEST(PrimitiveMesh, FillsItsSizeWithUnitNormalsAndValidTriangles) {
    struct Case {
        MeshKind kind;
        glm::vec3 size;
        glm::vec3 extent;
    };
    const Case cases[] = {
        {MeshKind::Box, {1, 2, 3}, {1, 2, 3}},
        {MeshKind::Sphere, {0.24f, 0.24f, 0.24f}, {0.24f, 0.24f, 0.24f}},
        {MeshKind::Sphere, {2, 1, 4}, {2, 1, 4}},
        {MeshKind::Capsule, {0.2f, 0.9f, 0.2f}, {0.2f, 0.9f, 0.2f}},
        {MeshKind::Capsule, {0.5f, 0.2f, 0.5f}, {0.5f, 0.5f, 0.5f}}, // never shorter than round
        {MeshKind::Cylinder, {0.8f, 1.2f, 0.8f}, {0.8f, 1.2f, 0.8f}},
        {MeshKind::Cone, {1, 2, 1}, {1, 2, 1}},
        {MeshKind::Plane, {10, 0, 6}, {10, 0, 6}},
    };
    for (const Case& c : cases) {
        const Engine::MeshData mesh = Engine::BuildPrimitive(c.kind, c.size);
        // The bounds start inside out so that the first vertex sets both. A mesh without vertices
        // leaves them that way and fails the extent check.
        glm::vec3 low{std::numeric_limits<float>::max()};
        glm::vec3 high{-std::numeric_limits<float>::max()};
        for (const Engine::MeshVertex& vertex : mesh.vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(high[axis] - low[axis], c.extent[axis], 1e-3f)
                << static_cast<int>(c.kind) << " axis " << axis;
            // Opposite bounds cancel when the shape is centred on the origin: a box 2 high runs
            // from -1 to 1, which adds up to 0.
            EXPECT_NEAR(high[axis] + low[axis], 0.0f, 1e-3f) << "centred";
        }
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        for (uint32_t index : mesh.indices)
            ASSERT_LT(index, mesh.vertices.size());
    }
}

TEST(PrimitiveMesh, NormalsPointOutwards) {
    // Plane is not in the list: its vertices lie at y 0, so their dot product with a vertical
    // normal is 0 whichever way it faces.
    for (MeshKind kind :
         {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Cone}) {
        const Engine::MeshData mesh = Engine::BuildPrimitive(kind, {1, 2, 1});
        for (const Engine::MeshVertex& vertex : mesh.vertices)
            if (glm::length(vertex.position) > 1e-3f) {
                // For a convex shape around the origin, an outward normal never points back
                // towards the centre, so the product cannot be negative.
                EXPECT_GE(glm::dot(vertex.normal, vertex.position), 0.0f) << static_cast<int>(kind);
            }
    }
}

} // namespace
