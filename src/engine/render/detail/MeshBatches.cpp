#include "engine/render/detail/MeshBatches.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {
// Below this determinant a mesh is squashed flat and has no usable normals.
constexpr float MinimumVolume = 1e-12f;
// How far outside a frustum plane a box may reach and still count as seen: rounding must never cost
// a visible sliver.
constexpr float CullMargin = 1e-3f;
// A coarser detail is taken only while its outline strays from a true circle by at most this much.
constexpr float OutlinePixels = 0.5f;
// A caster's shadow counts as seen this far, in metres, beyond where it could fall: the lit meshes'
// filter and their push along the normal read the map a little to the side of a point.
constexpr float ShadowMargin = 0.25f;
// Bounds of at most this height, in metres, are flat; a flat mesh lying this close to the floor is on it.
constexpr float FlatHeight = 1e-3f;
constexpr float OnTheFloor = 0.05f;
// Sunlight more level than this (the downward share of its direction) throws shadows too long to bound.
constexpr float GrazingSun = 0.05f;

// The six planes of a view-projection's clip volume, normalised, normals pointing in.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 rows = glm::transpose(viewProjection);
        for (int axis = 0; axis < 3; ++axis) {
            _planes[axis * 2] = rows[3] + rows[axis];
            _planes[axis * 2 + 1] = rows[3] - rows[axis];
        }
        for (glm::vec4& plane : _planes)
            plane /= std::max(glm::length(glm::vec3(plane)), 1e-20f);
    }

    // Whether a box (centre and half extents, axis-aligned) reaches into the frustum.
    bool Sees(const glm::vec3& centre, const glm::vec3& half) const {
        for (const glm::vec4& plane : _planes) {
            const glm::vec3 normal{plane};
            const float reach = glm::dot(glm::abs(normal), half) + CullMargin;
            if (glm::dot(normal, centre) + plane.w < -reach)
                return false;
        }
        return true;
    }

private:
    std::array<glm::vec4, 6> _planes;
};

// The largest radius on screen, in pixels, at which each round detail's outline is still true enough.
std::array<float, RoundDetails> RoundDetailRadii() {
    std::array<float, RoundDetails> radii{};
    for (int detail = 0; detail < RoundDetails; ++detail) {
        const float step = glm::pi<float>() / static_cast<float>(RoundSegments(detail));
        radii[static_cast<size_t>(detail)] = OutlinePixels / (1.0f - std::cos(step));
    }
    return radii;
}

// The coarsest detail of a round mesh that still looks as the full one does from this view.
int RoundDetail(const glm::vec3& centre, const glm::vec3& half, float roundRadius, const MeshView& view) {
    static const std::array<float, RoundDetails> radii = RoundDetailRadii();
    if (view.pixelsPerUnit <= 0.0f)
        return 0;
    const float distance = view.orthographic ? 1.0f : glm::length(centre - view.eye) - glm::length(half);
    if (distance <= 0.0f)
        return 0;
    const float pixels = roundRadius * view.pixelsPerUnit / distance;
    int detail = 0;
    while (detail + 1 < RoundDetails && pixels <= radii[static_cast<size_t>(detail + 1)])
        ++detail;
    return detail;
}
} // namespace

MeshBatches::MeshBatches() : _byMesh(MeshCache::SlotCount) {
    glGenBuffers(1, &_buffer);
}

MeshBatches::~MeshBatches() {
    glDeleteBuffers(1, &_buffer);
}

void MeshBatches::Collect(const Scene& scene, const MeshView& view, MeshCache& meshes, RenderStats& stats) {
    const Frustum frustum(view.viewProjection);
    for (std::vector<MeshInstance>& instances : _byMesh)
        instances.clear();
    _sorted.clear();
    _seen.clear();

    for (const MeshRenderer* renderer : scene.FindBehaviours<MeshRenderer>()) {
        const SurfaceLook look = renderer->Look();
        if (look.color.a <= 0.0f)
            continue;
        MeshRenderer::Placement& placed = renderer->_placement;
        const uint64_t moves = renderer->Node().MoveCount();
        const MeshKind kind = renderer->Kind();
        if (placed.moveCount != moves || placed.size != renderer->size || placed.kind != kind) {
            const MeshCache::Sizing sizing = MeshCache::Size(kind, renderer->size);
            placed.moveCount = moves;
            placed.size = renderer->size;
            placed.kind = kind;
            placed.model = renderer->Node().WorldMatrix() * glm::scale(glm::mat4(1.0f), sizing.scale);
            const glm::mat3 linear{placed.model};
            placed.flat = std::abs(glm::determinant(linear)) < MinimumVolume;
            placed.normalMatrix = placed.flat ? glm::mat3(1.0f) : glm::inverseTranspose(linear);
            for (int axis = 0; axis < 3; ++axis)
                placed.halfExtent[axis] = std::abs(linear[0][axis]) * sizing.unitHalf.x +
                                          std::abs(linear[1][axis]) * sizing.unitHalf.y +
                                          std::abs(linear[2][axis]) * sizing.unitHalf.z;
            // Round across x and z; a sphere's outline is round along y too.
            placed.roundRadius = 0.5f * std::max({glm::length(linear[0]), glm::length(linear[2]),
                                                  kind == MeshKind::Sphere ? glm::length(linear[1]) : 0.0f});
            placed.lift = sizing.lift;
        }
        if (!placed.flat && frustum.Sees(glm::vec3(placed.model[3]), placed.halfExtent))
            _seen.push_back({renderer, look});
    }
    if (view.receivers)
        KeepCastersSeenFrom(*view.receivers);

    for (const Seen& seen : _seen) {
        const MeshRenderer::Placement& placed = seen.renderer->_placement;
        const glm::vec3 centre{placed.model[3]};
        const MeshKind kind = placed.kind;
        const int detail =
            MeshCache::IsRound(kind) ? RoundDetail(centre, placed.halfExtent, placed.roundRadius, view) : 0;
        const size_t slot = MeshCache::Slot(kind, detail);
        const MeshInstance instance{
            placed.model, placed.normalMatrix, seen.look.color, {placed.lift, seen.look.unlit ? 1.0f : 0.0f}};
        if (seen.look.color.a < 1.0f)
            _sorted.push_back(
                {instance, &meshes.Get(slot), glm::distance(seen.renderer->Node().Position(), view.eye)});
        else
            _byMesh[slot].push_back(instance);
    }

    _instances.clear();
    _opaque.clear();
    for (size_t slot = 0; slot < _byMesh.size(); ++slot) {
        const std::vector<MeshInstance>& instances = _byMesh[slot];
        if (instances.empty())
            continue;
        _opaque.push_back({&meshes.Get(slot), _instances.size(), instances.size()});
        _instances.insert(_instances.end(), instances.begin(), instances.end());
    }
    // Back to front; a run of one mesh is one draw, whose instances blend in their order.
    std::sort(_sorted.begin(), _sorted.end(),
              [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
    _translucent.clear();
    for (const Translucent& item : _sorted) {
        if (_translucent.empty() || _translucent.back().mesh != item.mesh)
            _translucent.push_back({item.mesh, _instances.size(), 0});
        ++_translucent.back().count;
        _instances.push_back(item.instance);
    }

    // Two empty lists hold no storage to compare (and comparing none through null is undefined).
    const bool same = _instances.size() == _uploaded.size() &&
                      (_instances.empty() || std::memcmp(_instances.data(), _uploaded.data(),
                                                         _instances.size() * sizeof(MeshInstance)) == 0);
    if (same || _instances.empty())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(MeshInstance)),
                 _instances.data(), GL_STREAM_DRAW);
    ++stats.bufferUploads;
    _uploaded.swap(_instances);
}

void MeshBatches::KeepCastersSeenFrom(const ShadowReceivers& receivers) {
    // The floor: the lowest of what the map holds. Shadows fall down the sunlight onto what lies
    // above it, so a caster's shadow stays within its bounds swept along the light down to the floor.
    float floor = std::numeric_limits<float>::max();
    for (const Seen& seen : _seen) {
        const MeshRenderer::Placement& placed = seen.renderer->_placement;
        floor = std::min(floor, placed.model[3].y - placed.halfExtent.y);
    }
    const Frustum camera(receivers.viewProjection);
    const float length = glm::length(receivers.sunDirection);
    const glm::vec3 along = length > 0.0f ? receivers.sunDirection / length : glm::vec3(0, -1, 0);
    std::erase_if(_seen, [&](const Seen& seen) {
        const MeshRenderer::Placement& placed = seen.renderer->_placement;
        const glm::vec3 centre{placed.model[3]};
        const glm::vec3& half = placed.halfExtent;
        const float top = centre.y + half.y;
        // The ground, and what lies flat on it, shades nothing but what it covers.
        if (half.y <= FlatHeight && top <= floor + OnTheFloor)
            return true;
        if (along.y > -GrazingSun)
            return false;
        const glm::vec3 sweep = along * ((top - floor) / -along.y);
        return !camera.Sees(centre + sweep * 0.5f, half + glm::abs(sweep) * 0.5f + ShadowMargin);
    });
}

void MeshBatches::DrawOpaque(RenderStats& stats) const {
    Draw(_opaque, stats);
}

void MeshBatches::DrawTranslucent(RenderStats& stats) const {
    Draw(_translucent, stats);
}

void MeshBatches::Draw(const std::vector<Batch>& batches, RenderStats& stats) const {
    for (const Batch& batch : batches) {
        glBindVertexArray(batch.mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        MeshCache::PointInstances(batch.first);
        const auto count = static_cast<GLsizei>(batch.count);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        stats.instances += count;
        stats.triangles += batch.mesh->indexCount / 3 * count;
    }
}

} // namespace Engine
