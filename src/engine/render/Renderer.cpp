/*
 * Draws one frame per call to Draw: the sun's depth map when it is due, the cleared window and
 * viewport, the sky, the meshes, the quads and last the flat screen layer, followed by the error
 * check and captures. The private State owns the GL objects and is shared by these steps, so a
 * step may rely on GL state an earlier one left, such as the depth comparison DrawMeshes sets and
 * DrawQuads uses. Draw clears the counters first and the steps add to them. Building, drawing and
 * destroying all need the GL context to be current.
 */
#include "engine/render/Renderer.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ScreenPainter.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/MeshBatches.h"
#include "engine/render/detail/MeshCache.h"
#include "engine/render/detail/QuadBatch.h"
#include "engine/render/detail/SceneTarget.h"
#include "engine/render/detail/Shaders.h"
#include "engine/render/detail/ShadowMap.h"
#include "engine/render/detail/WorldQuads.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

namespace {
// Returns with the new vertex array and buffer still bound, because the Attribute calls that
// follow record into whatever is bound. The buffer has no storage until a draw fills it.
GLuint MakeVertexArray(GLuint& buffer) {
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    return vertexArray;
}

// Describes one float attribute of the bound vertex array. GL remembers the buffer bound at this
// moment as its source, and reads the pointer argument as a byte offset into it: for ScreenVertex
// the four attributes start at 0, 8, 16 and 32.
void Attribute(GLuint index, GLint count, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

glm::vec3 Rgb(const glm::vec4& color) {
    return glm::vec3(color);
}

// The uniforms each program is given, found once when the renderer starts.
struct SkyUniforms {
    explicit SkyUniforms(const GlProgram& program)
        : inverseViewProjection(program.Location("uInverseViewProjection")), eye(program.Location("uEye")),
          skyTop(program.Location("uSkyTop")), skyHorizon(program.Location("uSkyHorizon")) {}
    GLint inverseViewProjection, eye, skyTop, skyHorizon;
};

// Fog and the view, which the mesh and quad programs share.
struct WorldUniforms {
    // Locations belong to one program, so the mesh and quad programs each get their own instance.
    // A name the program does not use gives -1, and GL ignores a value set there.
    explicit WorldUniforms(const GlProgram& program)
        : viewProjection(program.Location("uViewProjection")), eye(program.Location("uEye")),
          fog(program.Location("uFog")), fogColor(program.Location("uFogColor")) {}
    GLint viewProjection, eye, fog, fogColor;
};

struct LightUniforms {
    explicit LightUniforms(const GlProgram& program)
        : toSun(program.Location("uToSun")), sunColor(program.Location("uSunColor")),
          ambient(program.Location("uAmbient")), rimColor(program.Location("uRimColor")),
          lightViewProjection(program.Location("uLightViewProjection")),
          shadowMap(program.Location("uShadowMap")), shadows(program.Location("uShadows")),
          shadowTexel(program.Location("uShadowTexel")) {}
    GLint toSun, sunColor, ambient, rimColor, lightViewProjection, shadowMap, shadows, shadowTexel;
};

// A rim of this share of the horizon's light on edges turned away from the eye.
constexpr float RimShare = 0.22f;

struct ScreenUniforms {
    explicit ScreenUniforms(const GlProgram& program)
        : screen(program.Location("uScreen")), font(program.Location("uFont")) {}
    GLint screen, font;
};
} // namespace

// Everything the renderer keeps between frames. It is held by pointer and must stay at one
// address: the programs keep a pointer to stats, and Services::capture points at the capture
// member. The default initialisers compile shaders, so even constructing it makes GL calls.
struct Renderer::State {
    State(ModuleHost& host, glm::ivec2 drawableSize, ScenePainting paintScene)
        : host(host), paintScene(std::move(paintScene)), drawable(drawableSize) {}

    ModuleHost& host;
    ScenePainting paintScene;
    glm::ivec2 drawable;
    ViewportRect viewport;
    ScreenCapture capture;
    FontAtlas fonts{host.Settings().assets / FontAtlas::AssetFolder};
    Environment defaultEnvironment;
    // Counts for the frame being drawn; lastStats is the finished copy. An overlay that asks for
    // LastFrameStats while painting therefore sees the previous whole frame, not a partial count.
    RenderStats stats;
    RenderStats lastStats;
    GlProgram skyProgram{Shaders::Sky.vertex, Shaders::Sky.fragment, &stats};
    GlProgram meshProgram{Shaders::Mesh.vertex, Shaders::Mesh.fragment, &stats};
    GlProgram quadProgram{Shaders::Quad.vertex, Shaders::Quad.fragment, &stats};
    GlProgram screenProgram{Shaders::Screen.vertex, Shaders::Screen.fragment, &stats};
    GlProgram shadowProgram{Shaders::Shadow.vertex, Shaders::Shadow.fragment, &stats};
    GLint shadowViewProjection = shadowProgram.Location("uLightViewProjection");
    RenderQuality quality;
    // Made when first needed: a run with shadows off never allocates the map.
    std::unique_ptr<ShadowMap> shadowMap;
    // The sun's view and projection the map was drawn with, and the scene and camera it was drawn for.
    // The map is drawn every other frame and read as it is in between: a moving shadow then trails its
    // caster by one frame at most (a quarter of a texel for a walking bandit).
    glm::mat4 light{1.0f};
    // Compared by address only, to notice that the scene or camera has changed and the map must be
    // redrawn at once.
    const Scene* mapScene = nullptr;
    const Camera* mapCamera = nullptr;
    // True when the last frame reused the map, so the next one must draw it again.
    bool mapKept = false;
    SceneTarget sceneTarget;
    // Members are initialised in the order they are declared, so these lookups must stay below the
    // programs they read from.
    SkyUniforms skyUniforms{skyProgram};
    WorldUniforms meshUniforms{meshProgram};
    LightUniforms lightUniforms{meshProgram};
    WorldUniforms quadUniforms{quadProgram};
    ScreenUniforms screenUniforms{screenProgram};
    MeshCache meshes;
    MeshBatches batches;
    // The sun's own: what casts onto the ground the map covers, seen or not, round ones as finely as
    // the map's texels show them.
    MeshBatches shadowBatches;
    // Has no attributes. The sky is drawn with it, since a core context draws nothing without a
    // vertex array bound.
    GLuint emptyVertexArray = 0;
    GLuint quadBuffer = 0;
    GLuint quadVertexArray = 0;
    GLuint screenBuffer = 0;
    GLuint screenVertexArray = 0;
    GLuint fontTexture = 0;
    QuadBatch surfaceQuads;
    QuadBatch facingQuads;
    std::vector<std::pair<int, std::function<void(ScreenPainter&)>>> overlays;
    int nextOverlayId = 1;
    int glErrors = 0;
    std::vector<GLenum> reportedErrors;

    void CreateBuffers();
    void DeleteBuffers();
    glm::mat4 Projection(const Camera& camera) const;
    glm::mat4 ViewProjection(const Camera& camera) const {
        return Projection(camera) * camera.DrawViewMatrix();
    }
    void DrawWorld(const Scene& scene, const Camera& camera, const Environment& environment);
    void DrawMeshes(const Scene& scene, const MeshView& view, const Environment& environment);
    // Draws the depth from the sun of what can shadow the camera's view; returns the sun's view and
    // projection, and leaves the window the target of drawing.
    glm::mat4 DrawShadowMap(const Scene& scene, const Camera& camera, const Environment& environment);
    void DrawQuads(const QuadBatch& batch, bool onSurface);
    void CountDraw(GLsizei vertices);
    void DrawScreen(const Scene& scene);
    void CheckGlErrors();
};

// GL can hold several error flags at once and returns one per call, so this loops until none is
// left; otherwise a leftover would be counted against the next frame. Every error raises the
// count, but a code is logged only the first time it is seen, so a fault repeated each frame does
// not flood the log. Code 1282 is logged as 0x0502.
void Renderer::State::CheckGlErrors() {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ++glErrors;
        if (std::find(reportedErrors.begin(), reportedErrors.end(), error) != reportedErrors.end())
            continue;
        reportedErrors.push_back(error);
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", error);
        Log::Error(std::string("GL error ") + code + " while drawing a frame");
    }
}

// Called once by the constructor; DeleteBuffers must free whatever is added here. Attribute
// numbers 0 to 3 have to match the inputs of the quad and screen vertex shaders.
void Renderer::State::CreateBuffers() {
    glGenVertexArrays(1, &emptyVertexArray);

    quadVertexArray = MakeVertexArray(quadBuffer);
    Attribute(0, 3, sizeof(QuadVertex), offsetof(QuadVertex, position));
    Attribute(1, 2, sizeof(QuadVertex), offsetof(QuadVertex, corner));
    Attribute(2, 4, sizeof(QuadVertex), offsetof(QuadVertex, color));
    Attribute(3, 1, sizeof(QuadVertex), offsetof(QuadVertex, shape));

    screenVertexArray = MakeVertexArray(screenBuffer);
    Attribute(0, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, position));
    Attribute(1, 2, sizeof(ScreenVertex), offsetof(ScreenVertex, uv));
    Attribute(2, 4, sizeof(ScreenVertex), offsetof(ScreenVertex, color));
    Attribute(3, 1, sizeof(ScreenVertex), offsetof(ScreenVertex, text));
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // The atlas has one byte per pixel and no padding between rows. GL's default alignment of 4
    // would skip bytes after each row if the width were not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::Width, FontAtlas::Height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 fonts.Pixels().data());
    // The default minifying filter expects mipmaps; as only level 0 is uploaded, the texture would
    // count as incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Renderer::State::DeleteBuffers() {
    glDeleteVertexArrays(1, &emptyVertexArray);
    glDeleteVertexArrays(1, &quadVertexArray);
    glDeleteVertexArrays(1, &screenVertexArray);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteBuffers(1, &screenBuffer);
    glDeleteTextures(1, &fontTexture);
}

// The height is raised to at least 1, so a viewport of no height does not divide by zero. A
// picture of 1080 by 1920 gives an aspect of 0.5625. It uses the viewport even when the world is
// drawn at a reduced scale, as the shape is the same.
glm::mat4 Renderer::State::Projection(const Camera& camera) const {
    const float aspect =
        static_cast<float>(viewport.size.x) / static_cast<float>(std::max(viewport.size.y, 1));
    return camera.ProjectionMatrix(aspect);
}

// Draws into whichever framebuffer and viewport Draw has set. The sky goes first and writes no
// depth, so everything else covers it. Meshes then fill the depth buffer, which hides quads behind
// them, and quads come last because they blend over what is already there.
void Renderer::State::DrawWorld(const Scene& scene, const Camera& camera, const Environment& environment) {
    const glm::mat4 projection = Projection(camera);
    const glm::mat4 viewProjection = projection * camera.DrawViewMatrix();
    const glm::vec3 eye = camera.Node().Position();

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyProgram.Use();
    skyProgram.Set(skyUniforms.inverseViewProjection, glm::inverse(viewProjection));
    skyProgram.Set(skyUniforms.eye, eye);
    skyProgram.Set(skyUniforms.skyTop, environment.skyTop);
    skyProgram.Set(skyUniforms.skyHorizon, environment.skyHorizon);
    glBindVertexArray(emptyVertexArray);
    // One triangle for the whole sky. With no attributes bound, its three corners can only come
    // from the vertex shader itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw(3);

    // A unit at unit distance spans this many pixels of the picture's height.
    const float pixelsPerUnit = projection[1][1] * static_cast<float>(viewport.size.y) * 0.5f;
    // The scale is that of the full viewport, not of a reduced target: projection[1][1] of 1.0 and
    // a height of 1920 give 960 pixels.
    DrawMeshes(scene, {viewProjection, eye, pixelsPerUnit, false, std::nullopt}, environment);

    surfaceQuads.Clear();
    facingQuads.Clear();
    // The shadow map stands in for the discs under characters.
    CollectSurfaceQuads(scene, environment, host.GetServices(), !quality.shadows, surfaceQuads);
    CollectFacingQuads(scene, camera, facingQuads);
    quadProgram.Use();
    quadProgram.Set(quadUniforms.viewProjection, viewProjection);
    quadProgram.Set(quadUniforms.eye, eye);
    quadProgram.Set(quadUniforms.fog, glm::vec2(environment.fogStart, environment.fogEnd));
    quadProgram.Set(quadUniforms.fogColor, environment.fogColor);
    DrawQuads(surfaceQuads, true);
    DrawQuads(facingQuads, false);
}

// Runs before the window is cleared and takes the casters from the camera's view, not from the
// sun's alone: ShadowReceivers carries what the camera sees and the way the light falls. The
// returned matrix has to be kept with the map, since DrawMeshes needs the very one the depths were
// drawn with.
glm::mat4 Renderer::State::DrawShadowMap(const Scene& scene, const Camera& camera,
                                         const Environment& environment) {
    if (!shadowMap)
        shadowMap = std::make_unique<ShadowMap>();
    const glm::mat4 light = ShadowMap::LightViewProjection(
        camera.Node().Position(), camera.Node().Rotation() * glm::vec3(0, 0, 1), environment.sunDirection);
    // The map spans twice its radius, so a map of 2048 texels with a radius of 16 would have 64
    // texels to the metre.
    constexpr float TexelsPerMetre = static_cast<float>(ShadowMap::Size) / (2.0f * ShadowMap::Radius);
    const MeshView view{light, camera.Node().Position(), TexelsPerMetre, true,
                        ShadowReceivers{ViewProjection(camera), environment.sunDirection}};
    shadowBatches.Collect(scene, view, meshes, stats);
    shadowMap->Begin();
    shadowProgram.Use();
    shadowProgram.Set(shadowViewProjection, light);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Pushed back by its slope, so that a lit face does not shade itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first number grows with the slope of the face and the second is a constant push. The
    // offset has to be switched off again below, or the meshes in the window would be shifted too.
    glPolygonOffset(2.0f, 4.0f);
    shadowBatches.DrawOpaque(stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Only the framebuffer is put back here; Draw sets the window's viewport straight afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return light;
}

// Collects the visible meshes, sets the mesh program's uniforms, then draws opaque batches before
// translucent ones, so that what is see-through blends over a finished background. Leaves the
// depth test on with GL_LEQUAL and depth writes on.
void Renderer::State::DrawMeshes(const Scene& scene, const MeshView& view, const Environment& environment) {
    batches.Collect(scene, view, meshes, stats);
    meshProgram.Use();
    // The matrix the map was drawn with, not one worked out for this frame. On frames that reuse
    // the map the camera may have moved, and a newer matrix would look up the wrong texels.
    meshProgram.Set(lightUniforms.lightViewProjection, light);
    meshProgram.Set(lightUniforms.shadows, quality.shadows ? 1.0f : 0.0f);
    meshProgram.Set(lightUniforms.shadowTexel, glm::vec2(1.0f / static_cast<float>(ShadowMap::Size)));
    // The shadow map has texture unit 1 to itself, as the font atlas uses unit 0. Unit 0 is made
    // active again below, so that later binds do not replace the map.
    meshProgram.Set(lightUniforms.shadowMap, 1);
    meshProgram.Set(lightUniforms.rimColor, Rgb(environment.skyHorizon) * RimShare);
    glActiveTexture(GL_TEXTURE1);
    // With shadows never yet switched on there is no map and nothing is bound; the shadows uniform
    // is 0 then. Once made, the map stays allocated and bound even while shadows are off.
    glBindTexture(GL_TEXTURE_2D, shadowMap ? shadowMap->Texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    meshProgram.Set(meshUniforms.viewProjection, view.viewProjection);
    meshProgram.Set(meshUniforms.eye, view.eye);
    meshProgram.Set(meshUniforms.fog, glm::vec2(environment.fogStart, environment.fogEnd));
    meshProgram.Set(meshUniforms.fogColor, environment.fogColor);
    // sunDirection is the way the light travels, so it is turned round to point at the sun: (0,
    // -2, 0) becomes (0, 1, 0). It must not be zero, as it is normalised.
    meshProgram.Set(lightUniforms.toSun, -glm::normalize(environment.sunDirection));
    meshProgram.Set(lightUniforms.sunColor, Rgb(environment.sunColor));
    meshProgram.Set(lightUniforms.ambient, Rgb(environment.ambientColor));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    batches.DrawOpaque(stats);
    if (!batches.HasTranslucent())
        return;
    glEnable(GL_BLEND);
    // Translucent faces are tested against the opaque depth but write none, so one does not cut
    // out another behind it that is drawn later. Writing is restored afterwards for the steps that
    // expect it.
    glDepthMask(GL_FALSE);
    batches.DrawTranslucent(stats);
    glDepthMask(GL_TRUE);
}

// For plain triangle lists only, where 6 vertices are 2 triangles. The mesh batches are handed
// stats and are not counted here.
void Renderer::State::CountDraw(GLsizei vertices) {
    ++stats.drawCalls;
    stats.triangles += vertices / 3;
}

// Both batches of a frame share one buffer. Its whole storage is replaced on each call, so the
// second upload does not disturb the draw already issued from the first. Quads are tested against
// the depth of the meshes but write none, and the comparison used is the one DrawMeshes left.
void Renderer::State::DrawQuads(const QuadBatch& batch, bool onSurface) {
    if (batch.Empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (onSurface) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the quads towards the eye, so a decal lying exactly on a surface
        // wins the depth test instead of flickering through it.
        glPolygonOffset(-1.0f, -2.0f);
    }
    glBindVertexArray(quadVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(QuadVertex)),
                 batch.Vertices().data(), GL_STREAM_DRAW);
    ++stats.bufferUploads;
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.Vertices().size()));
    CountDraw(static_cast<GLsizei>(batch.Vertices().size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

// Builds the layer afresh each frame: the scene's own shapes first, then the overlays in the order
// they were added, so later ones cover earlier ones. Positions are in the input's screen size if
// there is an input, else in viewport pixels; the shader gets the same size as the painter, or the
// shapes would be misplaced.
void Renderer::State::DrawScreen(const Scene& scene) {
    const Input* input = host.GetServices().input;
    const glm::vec2 screen = input ? input->ScreenSize() : glm::vec2(viewport.size);
    ScreenPainter painter(fonts, screen);
    if (paintScene)
        paintScene(scene, painter);
    // A copy: an overlay may add or remove overlays while it paints.
    const auto painting = overlays;
    // Changes made while painting take effect next frame: an added overlay does not paint yet, and
    // a removed one later in the list still paints once more.
    for (const auto& [id, paint] : painting)
        paint(painter);
    if (painter.Vertices().empty())
        return;

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    screenProgram.Use();
    screenProgram.Set(screenUniforms.screen, screen);
    screenProgram.Set(screenUniforms.font, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glBindVertexArray(screenVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(painter.Vertices().size() * sizeof(ScreenVertex)),
                 painter.Vertices().data(), GL_STREAM_DRAW);
    ++stats.bufferUploads;
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(painter.Vertices().size()));
    CountDraw(static_cast<GLsizei>(painter.Vertices().size()));
    // Left on because the next frame may draw its shadow map before Draw sets the mask itself.
    glDepthMask(GL_TRUE);
}

Renderer::Renderer(ModuleHost& host, glm::ivec2 drawableSize, ScenePainting paintScene)
    : _state(std::make_unique<State>(host, drawableSize, std::move(paintScene))) {
    _state->viewport = {{0, 0}, drawableSize};
    _state->CreateBuffers();
    // Straight alpha for colour; the frame's own alpha stays opaque so captures are too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    Services& services = host.GetServices();
    services.renderer = this;
    services.capture = &_state->capture;
}

// The services are cleared only if they still point here, so a renderer that has since taken over
// stays published. State frees its plain GL ids in DeleteBuffers; the members that own GL objects
// go with it just after.
Renderer::~Renderer() {
    Services& services = _state->host.GetServices();
    if (services.renderer == this)
        services.renderer = nullptr;
    if (services.capture == &_state->capture)
        services.capture = nullptr;
    _state->DeleteBuffers();
}

// This drops any letterbox, so a caller that wants bars must call SetViewport again after each
// resize.
void Renderer::SetDrawableSize(glm::ivec2 size) {
    _state->drawable = size;
    _state->viewport = {{0, 0}, size};
}

glm::ivec2 Renderer::DrawableSize() const {
    return _state->drawable;
}

void Renderer::SetQuality(const RenderQuality& quality) {
    _state->quality = quality;
}

const RenderQuality& Renderer::Quality() const {
    return _state->quality;
}

void Renderer::SetViewport(const ViewportRect& rect) {
    _state->viewport = rect;
}

const ViewportRect& Renderer::Viewport() const {
    return _state->viewport;
}

// Ids count up from 1 and are not reused, so a stale id cannot remove a newer overlay. Removing an
// unknown id does nothing.
int Renderer::AddOverlay(std::function<void(ScreenPainter&)> paint) {
    const int id = _state->nextOverlayId++;
    _state->overlays.emplace_back(id, std::move(paint));
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(_state->overlays, [id](const auto& overlay) { return overlay.first == id; });
}

// GL returns the bottom row first and the image wants the top row first, so rows are copied in
// reverse: with a height of 3, row 0 goes to row 2. It covers the whole drawable, black bars
// included, and reads the framebuffer bound at the time of the call.
FrameImage Renderer::ReadFrame() const {
    FrameImage frame;
    frame.size = _state->drawable;
    const size_t rowBytes = static_cast<size_t>(frame.size.x) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(frame.size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.size.x, frame.size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.rgba.resize(bottomUp.size());
    for (int row = 0; row < frame.size.y; ++row)
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(row)), rowBytes,
                    frame.rgba.begin() +
                        static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(frame.size.y - 1 - row)));
    // Every fourth byte from the fourth is alpha; it is made opaque whatever the framebuffer held.
    for (size_t at = 3; at < frame.rgba.size(); at += 4)
        frame.rgba[at] = 255;
    return frame;
}

int Renderer::GlErrorCount() const {
    return _state->glErrors;
}

const RenderStats& Renderer::LastFrameStats() const {
    return _state->lastStats;
}

void Renderer::Draw() {
    State& state = *_state;
    state.stats = {};
    const Scene& scene = state.host.CurrentScene();
    const Environment* found = scene.FindBehaviour<Environment>();
    const Environment& environment = found ? *found : state.defaultEnvironment;
    const Camera* camera = scene.FindBehaviour<Camera>();

    // The sun's map first, before the window is cleared: a phone's tiled GPU (and a software
    // rasteriser) then draws the window's picture in one pass, instead of putting it aside half done
    // to draw the map and taking it up again.
    if (!camera || !state.quality.shadows) {
        // Forgetting the camera makes the first frame with shadows back on draw a new map rather
        // than read a stale one.
        state.mapCamera = nullptr;
    } else if (state.mapKept || camera != state.mapCamera || &scene != state.mapScene) {
        state.light = state.DrawShadowMap(scene, *camera, environment);
        state.mapScene = &scene;
        state.mapCamera = camera;
        state.mapKept = false;
    } else {
        // With one scene and camera, frame 1 draws the map, frame 2 lands here and reuses it, and
        // frame 3 draws again.
        state.mapKept = true;
    }

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, state.drawable.x, state.drawable.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // A clear obeys the depth mask, so with writes off the old depths would stay. The clear of the
    // scene target below relies on this as well.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const ViewportRect& area = state.viewport;
    glViewport(area.origin.x, area.origin.y, area.size.x, area.size.y);
    // A clear ignores the viewport and obeys the scissor, so this keeps the fog colour out of the
    // black bars. Without a camera, this plain colour is all that lies under the screen layer.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.origin.x, area.origin.y, area.size.x, area.size.y);
    glClearColor(environment.fogColor.r, environment.fogColor.g, environment.fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    if (camera) {
        // A viewport of 1080 by 1920 at 0.5 is drawn at 540 by 960. Fractions are cut off, so a
        // side is kept to at least 1 pixel for very small viewports.
        const float scale = std::clamp(state.quality.renderScale, 0.25f, 1.0f);
        if (scale < 1.0f) {
            // The world at a share of the resolution, scaled up; the screen layer stays sharp.
            const glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(area.size) * scale), glm::ivec2(1));
            state.sceneTarget.Bind(size);
            glClearColor(environment.fogColor.r, environment.fogColor.g, environment.fogColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            state.DrawWorld(scene, *camera, environment);
            state.sceneTarget.BlitTo(area.origin, area.size);
            // DrawScreen needs the full viewport on either path, not the size of the reduced
            // target.
            glViewport(area.origin.x, area.origin.y, area.size.x, area.size.y);
        } else {
            state.DrawWorld(scene, *camera, environment);
        }
    }
    state.DrawScreen(scene);
    glBindVertexArray(0);
    state.CheckGlErrors();
    state.lastStats = state.stats;

    // Checked after the screen layer, so a capture requested by an overlay while painting gets
    // this same frame.
    if (state.capture.HasRequests())
        state.capture.WriteRequested(ReadFrame());
}

} // namespace Engine
