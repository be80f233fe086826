/*
 * Draws small scenes with the real engine and renderer into a hidden GL window and checks the
 * pixels that come back. A test builds its objects, usually through Mesh, then calls Draw, which
 * runs one engine step and reads the frame. Pixels are sampled either at fixed places or where the
 * camera's WorldToScreen puts a world point, and some tests also compare the draw counts of the
 * last frame. The GL context must be made before the engine and outlive it. Rows count upwards
 * from the bottom of the picture, the reverse of an image file.
 */
#include "engine/render/Renderer.h"

#include "OffscreenContext.h"
#include "engine/app/EngineModules.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DecalProjector.h"
#include "engine/physics/DecalSystem.h"
#include "engine/render/Billboard.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ScreenPainter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stb/stb_image.h>

namespace {

using Engine::MeshRenderer;
using Engine::SceneObject;

// The middle pixel is (45, 80). The camera stands at height 1.6 and looks along +z, so whatever is
// at x = 0, y = 1.6 lands there at any distance, and many tests sample that pixel.
constexpr glm::ivec2 Screen{90, 160};
// Red over blue, the reverse of the sky, so a test can tell the ground from the sky by comparing
// two channels.
const glm::vec4 Sand{0.851f, 0.706f, 0.424f, 1.0f};
const glm::vec4 Red{0.776f, 0.157f, 0.157f, 1.0f};

// Drops the alpha and scales bytes to 0..1: a channel of 122 becomes about 0.478.
glm::vec3 Colour(glm::u8vec4 pixel) {
    return glm::vec3(pixel) / 255.0f;
}

// The real engine drawing into a hidden 90x160 window, with a camera at eye height looking along +z.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, but TearDown still
        // runs. The engine is null by then, and resetting an empty pointer does nothing.
        context = std::make_unique<RenderTests::OffscreenContext>(Screen);
        if (!context->Ready())
            GTEST_SKIP() << "no GL context: " << context->Error();
        engine = std::make_unique<Testing::EngineFixture>();
        engine->Services().input->SetScreenSize(Screen);
        // The context made above is already current on this thread when the renderer is added. The
        // input's screen and the renderer get the same size, so that positions from WorldToScreen
        // can be used as pixel positions.
        renderer = &Engine::AddRenderer(engine->GetEngine(), Screen);
        // The plain picture: blob shadows under flagged meshes and one pass over the meshes, which these
        // tests count; the sun's shadow pass has a test of its own.
        renderer->SetQuality({false, 1.0f});
        SceneObject& eye = Scene().CreateObject("Camera");
        eye.Node().SetLocalPosition({0, 1.6f, 0});
        camera = &eye.AddBehaviour<Engine::Camera>();
    }
    void TearDown() override {
        // The engine goes first so that the GL context is still there while whatever the engine
        // holds is destroyed. The members are declared in the order that gives the same result
        // without this method.
        engine.reset();
        context.reset();
    }

    Engine::Scene& Scene() { return engine->Scene(); }
    // The position is local to the parent when one is given, otherwise to the scene. The extent
    // goes into the mesh's own size and leaves the node's scale alone. The returned reference lets
    // a test change the mesh between two frames.
    MeshRenderer& Mesh(const std::string& name, const std::string& kind, glm::vec3 position, glm::vec3 size,
                       glm::vec4 color, SceneObject* parent = nullptr) {
        SceneObject& object = Scene().CreateObject(name, parent ? &parent->Node() : nullptr);
        object.Node().SetLocalPosition(position);
        MeshRenderer& mesh = object.AddBehaviour<MeshRenderer>();
        mesh.mesh = kind;
        mesh.size = size;
        mesh.color = color;
        return mesh;
    }
    // Each call advances the engine by one frame, so two calls in a row give two successive
    // frames. Tests that depend on what happens in every second frame must count these calls.
    Engine::FrameImage Draw() {
        engine->Step();
        return renderer->ReadFrame();
    }

    std::unique_ptr<RenderTests::OffscreenContext> context;
    std::unique_ptr<Testing::EngineFixture> engine;
    // Borrowed pointers, set near the end of SetUp and null when the test was skipped.
    Engine::Renderer* renderer = nullptr;
    Engine::Camera* camera = nullptr;
};

TEST_F(RendererTest, SkyAboveAndARedBoxAheadInTheCentre) {
    Mesh("Barrel", "box", {0, 1.6f, 4}, glm::vec3(1), Red);
    const Engine::FrameImage frame = Draw();
    ASSERT_EQ(frame.size, Screen);

    // Row 158 is just under the top edge; row 100 is only 20 rows above the middle, so it is much
    // nearer the horizon.
    const glm::vec3 top = Colour(frame.Pixel({45, 158}));
    const glm::vec3 horizon = Colour(frame.Pixel({45, 100}));
    EXPECT_GT(top.b, top.r + 0.15f) << "blue sky at the top";
    EXPECT_GT(horizon.r, top.r) << "warmer towards the horizon";

    // The box is centred on the line of sight, so its front face covers the middle pixel. Red is
    // 0.776 before lighting, and the limit of 0.4 leaves room for shading.
    const glm::vec3 centre = Colour(frame.Pixel({45, 80}));
    EXPECT_GT(centre.r, 0.4f);
    EXPECT_LT(centre.g, 0.2f);
    EXPECT_LT(centre.b, 0.2f);
    EXPECT_EQ(frame.Pixel({45, 80}).a, 255);
}

TEST_F(RendererTest, RightOfTheCameraDrawsOnTheRightOfThePicture) {
    Mesh("Right", "box", {1.5f, 1.6f, 5}, glm::vec3(1), Red);
    const Engine::FrameImage frame = Draw();
    const glm::vec3 screen = camera->WorldToScreen({1.5f, 1.6f, 5});
    ASSERT_GT(screen.x, 45.0f);
    // The casts cut off the fraction, which gives the pixel that contains the projected point.
    const glm::ivec2 spot{static_cast<int>(screen.x), static_cast<int>(screen.y)};
    EXPECT_GT(Colour(frame.Pixel(spot)).r, 0.4f);
    EXPECT_LT(Colour(frame.Pixel(spot)).g, 0.2f);
    // The box's green is 0.157 before lighting, so a green above 0.4 at the mirrored column means
    // that the box is not there.
    EXPECT_GT(Colour(frame.Pixel({90 - spot.x, spot.y})).g, 0.4f) << "nothing mirrored on the left";
}

TEST_F(RendererTest, ADeadBodyShowsItsSwappedMaterialFlat) {
    SceneObject& body = Scene().CreateObject("Enemy");
    Engine::BodyRenderer& look = body.AddBehaviour<Engine::BodyRenderer>();
    // The body object has no mesh of its own. Its BodyRenderer has to reach this child for the
    // swap to show.
    Mesh("Spine", "box", {0, 1.6f, 4}, glm::vec3(1), Red, &body);
    auto dead = std::make_shared<Engine::Material>();
    dead->color = {0x7A / 255.0f, 0x7A / 255.0f, 0x7A / 255.0f, 1};
    dead->unlit = true;

    // The red frame drawn before the swap shows that the box covers the sampled pixel, so the grey
    // later on can only come from the new material.
    EXPECT_GT(Colour(Draw().Pixel({45, 80})).r, 0.4f);
    look.SetMaterial(dead);
    const glm::u8vec4 grey = Draw().Pixel({45, 80});
    // Unlit means the material's 0x7A, or 122, must reach the picture unshaded: 120 to 124 passes,
    // which allows for rounding only.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(grey[channel], 0x7A, 2);
}

TEST_F(RendererTest, FarThingsFadeIntoTheFog) {
    Mesh("Near", "box", {-0.5f, 1.6f, 6}, {1, 1, 0.1f}, Red);
    // The near box spans x = -1 to 0 and this one x = 10 to 30, so the near one cannot hide it. At
    // 148 m away it needs its 20 m size to cover the sampled pixel with ease.
    Mesh("Far", "box", {20, 1.6f, 148}, {20, 20, 1}, Red);
    const Engine::FrameImage frame = Draw();
    const glm::vec3 nearColour = Colour(frame.Pixel({camera->WorldToScreen({-0.5f, 1.6f, 6}).x, 80}));
    const glm::vec3 farColour = Colour(frame.Pixel({camera->WorldToScreen({20, 1.6f, 148}).x, 80}));
    // Unlit Red is about 0.86 away from this colour, so 0.5 still counts as clearly red and 0.1 as
    // almost wholly fog.
    const glm::vec3 fog{0.949f, 0.843f, 0.651f};
    EXPECT_GT(glm::distance(nearColour, fog), 0.5f);
    EXPECT_LT(glm::distance(farColour, fog), 0.1f);
}

TEST_F(RendererTest, ABlobShadowDarkensTheGroundUnderAFlaggedMesh) {
    Mesh("Ground", "plane", {0, 0, 0}, {100, 0, 100}, Sand);
    MeshRenderer& head = Mesh("Head", "sphere", {0, 1, 4}, glm::vec3(0.5f), Red);
    // The point on the ground straight below the head, where the middle of the shadow should be.
    const glm::vec3 below = camera->WorldToScreen({0, 0, 4});
    const glm::ivec2 spot{static_cast<int>(below.x), static_cast<int>(below.y)};
    // The same pixel is read with the flag off and then on, which makes the limits ratios: ground
    // of brightness 1 must end up between 0.3 and 0.85.
    const float plain = glm::length(Colour(Draw().Pixel(spot)));
    head.blobShadow = true;
    const float shaded = glm::length(Colour(Draw().Pixel(spot)));
    EXPECT_LT(shaded, plain * 0.85f);
    EXPECT_GT(shaded, plain * 0.3f) << "a translucent disc, not a hole";
}

TEST_F(RendererTest, ABlobShadowLiesOnTheStaticGroundBelowNotUnderIt) {
    // A ledge a metre high; the shadow must fall on its top, not at the foot of the level inside it.
    MeshRenderer& ledge = Mesh("Ledge", "box", {0, 0.5f, 8}, {6, 1, 6}, Sand);
    // The collider matches the drawn box. Centred at y = 0.5 and 1 m high, it puts the top of the
    // ledge at y = 1.
    ledge.Object().AddBehaviour<Engine::BoxCollider>().size = {6, 1, 6};
    MeshRenderer& head = Mesh("Head", "sphere", {0, 1.6f, 6}, glm::vec3(0.5f), Red);
    engine->Step();
    // This point is on the ledge's top, which reaches from z = 5 to 11. A shadow laid at y = 0
    // would be hidden inside the ledge and leave this pixel as bright as before.
    const glm::vec3 below = camera->WorldToScreen({0, 1, 6});
    const glm::ivec2 spot{static_cast<int>(below.x), static_cast<int>(below.y)};
    const float plain = glm::length(Colour(Draw().Pixel(spot)));
    head.blobShadow = true;
    const float shaded = glm::length(Colour(Draw().Pixel(spot)));
    EXPECT_LT(shaded, plain * 0.85f);
}

// The sun's map holds what can shadow the picture: a post out of sight to the left whose shadow falls
// across the ground ahead, not a post behind the eye whose shadow falls behind it, nor the ground.
TEST_F(RendererTest, TheSunsMapHoldsWhatCanShadowThePictureAndNothingElse) {
    // The light moves one metre along +x for each metre it falls and not at all along z, so a
    // shadow keeps the z range of its post. The one behind, at z = -11 to -9, can never reach the
    // view.
    Scene().CreateObject("Sky").AddBehaviour<Engine::Environment>().sunDirection = {1, -1, 0};
    Mesh("Ground", "plane", {0, 0, 0}, {100, 0, 100}, Sand);
    Mesh("Aside", "box", {-6, 3, 8}, {0.4f, 6, 2}, Red);
    Mesh("Behind", "box", {-6, 3, -10}, {0.4f, 6, 2}, Red);
    // Turns on the sun's shadow pass, which SetUp switched off. From here on the frame's counts
    // include what is drawn into the map.
    renderer->SetQuality({true, 1.0f});
    const Engine::FrameImage frame = Draw();
    EXPECT_EQ(renderer->LastFrameStats().instances, 2)
        << "the ground in the picture, the post aside in the map";
    // The post's shadow runs from its foot at x = -6 to its top's at x = 0.
    const glm::vec3 shaded = camera->WorldToScreen({-1, 0, 8});
    // The post is 2 m deep, so its shadow covers z = 7 to 9. At z = 8 the point x = -1 is inside
    // it, while x = 1 is past its end near x = 0.2.
    const glm::vec3 lit = camera->WorldToScreen({1, 0, 8});
    EXPECT_LT(glm::length(Colour(frame.Pixel({int(shaded.x), int(shaded.y)}))),
              0.85f * glm::length(Colour(frame.Pixel({int(lit.x), int(lit.y)}))));
}

// The map is drawn every other frame and read as it is in between, which changes nothing while
// nothing moves.
TEST_F(RendererTest, TheSunsMapIsDrawnEveryOtherFrame) {
    Mesh("Ground", "plane", {0, 0, 0}, {100, 0, 100}, Sand);
    Mesh("Post", "box", {0, 1, 6}, {0.4f, 2, 0.4f}, Red);
    renderer->SetQuality({true, 1.0f});
    const Engine::FrameImage drawn = Draw();
    // The stats describe the last frame only, so they are read before the next Draw. With n calls
    // in this frame, the next two must give n - 1 and n.
    const int drawnCalls = renderer->LastFrameStats().drawCalls;
    const Engine::FrameImage kept = Draw();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, drawnCalls - 1) << "the post's draw into the map";
    // Compared byte for byte: reading a map kept from the frame before must not change a single
    // pixel.
    EXPECT_EQ(kept.rgba, drawn.rgba);
    Draw();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, drawnCalls);
}

TEST_F(RendererTest, DecalsSitOnTheirPartAndMoveWithIt) {
    ASSERT_NE(engine->Services().decals, nullptr);
    MeshRenderer& spine = Mesh("Spine", "box", {0, 1.6f, 4}, {1, 1, 1}, Sand);
    Engine::DecalProjector& projector = spine.Object().AddBehaviour<Engine::DecalProjector>();
    Engine::Decal mark;
    mark.node = &spine.Node();
    // The box is 1 m deep around z = 4, so this is the middle of the face turned to the camera, at
    // z = 3.5 in the world.
    mark.localPoint = {0, 0, -0.5f};
    mark.localNormal = {0, 0, -1};
    mark.size = 0.4f;
    mark.color = {0.1f, 0.1f, 0.9f, 1};
    mark.lifetime = 10;
    engine->Services().decals->Add(projector, mark, 5);

    // Sand has a blue of 0.424 and the mark 0.9, so a value above 0.6 tells the mark from the bare
    // box.
    EXPECT_GT(Colour(Draw().Pixel({45, 80})).b, 0.6f);
    // The mark is 0.4 wide and now spans x = -0.6 to -0.2. The box still covers x = -0.9 to 0.1,
    // so the middle pixel shows the box without the mark.
    spine.Node().SetLocalPosition({-0.4f, 1.6f, 4});
    const Engine::FrameImage moved = Draw();
    const glm::vec3 mark3d = camera->WorldToScreen({-0.4f, 1.6f, 3.5f});
    EXPECT_GT(Colour(moved.Pixel({static_cast<int>(mark3d.x), 80})).b, 0.6f);
    EXPECT_LT(Colour(moved.Pixel({45, 80})).b, 0.6f) << "the old place is bare";
}

TEST_F(RendererTest, BillboardsFaceTheCameraInTheirShape) {
    SceneObject& sign = Scene().CreateObject("Sign");
    sign.Node().SetLocalPosition({0, 1.6f, 3});
    Engine::Billboard& billboard = sign.AddBehaviour<Engine::Billboard>();
    billboard.shape = "circle";
    billboard.color = {1, 0.85f, 0.1f, 1};
    billboard.size = {1, 1};
    // Turned away: a flat quad would show edge-on, a billboard still faces the camera.
    sign.Node().SetLocalEuler({0, 90, 0});

    const Engine::FrameImage frame = Draw();
    const glm::vec3 centre = Colour(frame.Pixel({45, 80}));
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.b, 0.3f);
    // The square reaches 0.5 from its centre each way. This point is 0.45 off in both directions,
    // or 0.64 from the centre, so it is inside the square but outside the circle of radius 0.5.
    const glm::vec3 corner = camera->WorldToScreen({0.45f, 2.05f, 3});
    const glm::vec3 outside = Colour(frame.Pixel({static_cast<int>(corner.x), static_cast<int>(corner.y)}));
    EXPECT_GT(outside.b, 0.5f) << "the circle leaves the corners of its square clear";
}

TEST_F(RendererTest, ParticlesDrawAsCameraFacingDiscs) {
    SceneObject& puff = Scene().CreateObject("Puff");
    puff.Node().SetLocalPosition({0, 1.6f, 3});
    Engine::ParticleSystem& particles = puff.AddBehaviour<Engine::ParticleSystem>();
    // One burst at time zero and no steady flow or speed, so the five discs stay at the emitter.
    // They live for 5 seconds and keep one colour, so the frame that is sampled does not matter.
    particles.rateOverTime = 0;
    particles.bursts = {{0.0f, 5}};
    particles.startSpeed = {0, 0};
    particles.startSize = {1.5f, 1.5f};
    particles.startLifetime = {5, 5};
    particles.colorStart = particles.colorEnd = {0.1f, 0.9f, 0.1f, 1};
    engine->Step(2);
    ASSERT_FALSE(particles.Particles().empty());
    const glm::vec3 centre = Colour(Draw().Pixel({45, 80}));
    EXPECT_GT(centre.g, 0.7f);
    EXPECT_LT(centre.r, 0.3f);
}

TEST_F(RendererTest, UiImagesAndTextDrawWhereTheirRectanglesPutThem) {
    SceneObject& canvas = Scene().CreateObject("Canvas");
    canvas.AddBehaviour<Engine::Canvas>();
    SceneObject& panel = Scene().CreateObject("Panel", &canvas.Node());
    Engine::UiRect& rect = panel.AddBehaviour<Engine::UiRect>();
    // The upper right quarter of the screen, x = 45 to 90 and y = 80 to 160. Half filled, the bar
    // ends at x = 67.5, so column 55 is filled and column 85 is not.
    rect.anchorMin = {0.5f, 0.5f};
    rect.anchorMax = {1.0f, 1.0f};
    Engine::Image& image = panel.AddBehaviour<Engine::Image>();
    image.color = {0.1f, 0.8f, 0.2f, 1};
    image.fillDirection = Engine::FillDirection::Horizontal;
    image.fillAmount = 0.5f;
    SceneObject& label = Scene().CreateObject("Label", &canvas.Node());
    Engine::UiRect& labelRect = label.AddBehaviour<Engine::UiRect>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 0.25f};
    Engine::Text& text = label.AddBehaviour<Engine::Text>();
    text.text = "WWWW";
    text.fontSize = 200;
    text.color = {1, 0, 1, 1};

    const Engine::FrameImage frame = Draw();
    const glm::vec3 filled = Colour(frame.Pixel({55, 140}));
    EXPECT_NEAR(filled.g, 0.8f, 0.02f);
    EXPECT_NEAR(filled.r, 0.1f, 0.02f);
    EXPECT_LT(Colour(frame.Pixel({85, 140})).g, 0.75f) << "the unfilled half of the bar";
    EXPECT_GT(Colour(frame.Pixel({20, 140})).b, 0.5f) << "sky left of the panel";

    // Counts the pixels that are almost pure magenta, a colour nothing else here has. The label
    // takes the lowest quarter of the screen, so they must all lie below row 40.
    int inked = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 90; ++x) {
            const glm::u8vec4 pixel = frame.Pixel({x, y});
            if (pixel.r > 200 && pixel.g < 60 && pixel.b > 200) {
                ++inked;
                EXPECT_LT(y, 40) << "text stays in its rectangle";
            }
        }
    // Without a minimum the loop would also pass when no text was drawn at all.
    EXPECT_GT(inked, 50);
}

TEST_F(RendererTest, OverlaysPaintOverEverythingUntilRemoved) {
    // The returned number is what RemoveOverlay needs later.
    const int flash = renderer->AddOverlay([](Engine::ScreenPainter& painter) {
        painter.FillRect({{0, 0}, painter.ScreenSize()}, {1, 1, 1, 1});
    });
    EXPECT_EQ(Draw().Pixel({10, 10}), glm::u8vec4(255, 255, 255, 255));
    renderer->RemoveOverlay(flash);
    EXPECT_NE(Draw().Pixel({10, 10}), glm::u8vec4(255, 255, 255, 255));
}

TEST_F(RendererTest, TheLetterboxKeepsThePictureInsideBlackBars) {
    renderer->SetDrawableSize({120, 160});
    // The 90 pixel picture sits in the middle of 120, which leaves bars at x = 0 to 14 and 105 to
    // 119. The middle of the picture moves from column 45 to 60.
    renderer->SetViewport({{15, 0}, Screen});
    Mesh("Barrel", "box", {0, 1.6f, 4}, glm::vec3(1), Red);
    const Engine::FrameImage frame = Draw();
    ASSERT_EQ(frame.size, glm::ivec2(120, 160));
    EXPECT_EQ(frame.Pixel({5, 80}), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(frame.Pixel({115, 150}), glm::u8vec4(0, 0, 0, 255));
    EXPECT_GT(Colour(frame.Pixel({60, 80})).r, 0.4f) << "the box in the middle of the picture";
    EXPECT_GT(Colour(frame.Pixel({60, 158})).b, 0.5f);
}

// A mesh is left out only when no part of it is in the picture: one reaching a few centimetres past
// any edge of the view still shows at that edge, and one as far beyond it is not drawn.
TEST_F(RendererTest, CullingKeepsEveryMeshThatReachesIntoThePicture) {
    constexpr float Distance = 5.0f;
    // Half the height of the view at the panels' distance. The field of view is vertical and in
    // degrees; the half width follows from the 90:160 shape of the screen.
    const float halfHeight = Distance * glm::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * static_cast<float>(Screen.x) / static_cast<float>(Screen.y);
    struct Case {
        const char* edge;
        glm::vec2 outwards;
        float reach;
    };
    const Case cases[] = {{"right", {1, 0}, halfWidth},
                          {"left", {-1, 0}, halfWidth},
                          {"top", {0, 1}, halfHeight},
                          {"bottom", {0, -1}, halfHeight}};
    const glm::vec3 centre{0, 1.6f, Distance};
    for (const Case& c : cases) {
        for (bool inside : {true, false}) {
            SCOPED_TRACE(std::string(c.edge) + (inside ? ", reaching in" : ", just beyond"));
            // A thin panel a metre across whose inner edge is 4 cm inside the edge of the view, or 4 cm past
            // it.
            const float innerEdge = c.reach + (inside ? -0.04f : 0.04f);
            const glm::vec3 at = centre + glm::vec3(c.outwards * (innerEdge + 0.5f), 0.0f);
            // Only 1 cm thick, because the view widens with distance: over such a depth its edge
            // shifts far less than the 4 cm being tested.
            MeshRenderer& panel = Mesh("Panel", "box", at, {1, 1, 0.01f}, Red);
            const Engine::FrameImage frame = Draw();
            const int instances = renderer->LastFrameStats().instances;
            panel.color.a = 0.0f; // drawn no more, from this frame on
            panel.Object().Destroy();
            engine->Step();
            // The same scene without the panel. The difference is the panel's own share, whatever
            // else is counted, and the step also leaves the scene clear for the next case.
            const int without = renderer->LastFrameStats().instances;
            EXPECT_EQ(instances - without, inside ? 1 : 0);
            if (!inside)
                continue;
            const glm::vec3 screen =
                camera->WorldToScreen(centre + glm::vec3(c.outwards * (c.reach - 0.01f), 0.0f));
            // The point is 1 cm inside the view and so 3 cm inside the panel. It falls in the
            // outermost pixel, and the clamp keeps it within 0..89 and 0..159 if rounding takes it
            // over the edge.
            const glm::ivec2 spot = glm::clamp(glm::ivec2(screen), glm::ivec2(0), Screen - 1);
            EXPECT_GT(Colour(frame.Pixel(spot)).r, 0.4f);
            EXPECT_LT(Colour(frame.Pixel(spot)).g, 0.2f);
        }
    }
}

TEST_F(RendererTest, ACaptureWritesTheDrawnFrameUprightAtTheWindowsSize) {
    Testing::TempDir folder;
    Mesh("Ground", "plane", {0, 0, 0}, {100, 0, 100}, Sand);
    const std::filesystem::path file = folder.Path() / "shot.png";
    ASSERT_NE(engine->Services().capture, nullptr);
    // The request only waits here; the picture is taken and written during the step that follows.
    engine->Services().capture->Request(file);
    engine->Step();

    int width = 0, height = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, so a row is width * 3
    // bytes with red at 0 and blue at 2.
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, Screen.x);
    EXPECT_EQ(height, Screen.y);
    const unsigned char* topRow = pixels;
    const unsigned char* bottomRow = pixels + static_cast<size_t>(height - 1) * width * 3;
    EXPECT_GT(topRow[2], topRow[0]) << "sky at the top of the file";
    EXPECT_GT(bottomRow[0], bottomRow[2]) << "sand at the bottom";
    stbi_image_free(pixels);
    EXPECT_FALSE(engine->Services().capture->HasRequests());
}

} // namespace
