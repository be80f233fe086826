/*
 * Checks how a material set on one object takes over the look of the meshes beneath it in the
 * scene tree. Each test builds a small scene in an engine fixture, once by hand and once from JSON
 * data files, then asks the meshes for their resolved look instead of drawing them. The override
 * is shared by pointer and sits above the meshes' own settings without changing them, so setting
 * it to null brings those settings back.
 */
#include "engine/render/BodyRenderer.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Engine::BodyRenderer;
using Engine::Material;
using Engine::MeshRenderer;

std::shared_ptr<Material> MakeMaterial(glm::vec4 color, bool unlit) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->unlit = unlit;
    return material;
}

TEST(BodyRenderer, ItsMaterialReplacesEveryMeshLookBelowItUntilCleared) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    Engine::SceneObject& body = scene.CreateObject("Enemy");
    BodyRenderer& bodyRenderer = body.AddBehaviour<BodyRenderer>();
    // Two levels of nesting are used, Hips under Enemy and Head under Hips, so the override has to
    // reach deeper descendants and not just direct children.
    Engine::SceneObject& hips = scene.CreateObject("Hips", &body.Node());
    MeshRenderer& hipsMesh = hips.AddBehaviour<MeshRenderer>();
    hipsMesh.color = {0.48f, 0.12f, 0.12f, 1};
    Engine::SceneObject& head = scene.CreateObject("Head", &hips.Node());
    MeshRenderer& headMesh = head.AddBehaviour<MeshRenderer>();
    // The head takes its look from a material and the hips from a plain colour, so both sources
    // are overridden and later restored.
    headMesh.material = MakeMaterial({0.9f, 0.7f, 0.5f, 1}, false);
    MeshRenderer& bystander = scene.CreateObject("Crate").AddBehaviour<MeshRenderer>();
    bystander.color = {0.55f, 0.35f, 0.17f, 1};

    EXPECT_EQ(hipsMesh.Look().color, hipsMesh.color);
    EXPECT_FALSE(hipsMesh.Look().unlit);
    EXPECT_EQ(headMesh.Look().color, headMesh.material->color);

    const auto dead = MakeMaterial({0.478f, 0.478f, 0.478f, 1}, true);
    bodyRenderer.SetMaterial(dead);
    EXPECT_EQ(bodyRenderer.GetMaterial(), dead);
    for (const MeshRenderer* mesh : {&hipsMesh, &headMesh}) {
        EXPECT_EQ(mesh->Look().color, dead->color);
        EXPECT_TRUE(mesh->Look().unlit);
    }
    EXPECT_EQ(bystander.Look().color, bystander.color);

    // The shared material itself is used: changing it changes every body that wears it.
    dead->color = {0.2f, 0.2f, 0.2f, 1};
    EXPECT_EQ(headMesh.Look().color, dead->color);

    // Null removes the override. Each mesh must fall back to its own source, which shows that the
    // swap never wrote into the meshes.
    bodyRenderer.SetMaterial(nullptr);
    EXPECT_EQ(hipsMesh.Look().color, hipsMesh.color);
    EXPECT_EQ(headMesh.Look().color, headMesh.material->color);
}

TEST(BodyRenderer, MaterialsAndMeshesLoadFromDataFiles) {
    Testing::EngineFixture fixture;
    fixture.Folder().Write("assets/materials/dead.json",
                           R"({"type": "Material", "color": "#7A7A7A", "unlit": true})");
    fixture.Folder().Write("assets/scenes/body.json", R"({"objects": [
        {"name": "Enemy", "behaviours": [{"type": "BodyRenderer", "material": "materials/dead.json"}],
         "children": [{"name": "Hips", "behaviours": [
            {"type": "MeshRenderer", "mesh": "capsule", "size": [0.3, 0.9, 0.3], "color": "#7B1E1E",
             "blobShadow": true}]}]}]})");
    fixture.Folder().Write("assets/scenes.json", R"({"scenes": ["scenes/body.json"]})");
    // Index 0 is the single entry in scenes.json, so all the data files have to be written before
    // this call.
    ASSERT_TRUE(fixture.GetEngine().LoadScene(0));

    const MeshRenderer* hips = fixture.Scene().FindBehaviour<MeshRenderer>();
    ASSERT_NE(hips, nullptr);
    EXPECT_EQ(hips->Kind(), Engine::MeshKind::Capsule);
    EXPECT_EQ(hips->size, glm::vec3(0.3f, 0.9f, 0.3f));
    EXPECT_TRUE(hips->blobShadow);
    // 0x7A is 122, about 0.4784. The mesh's own red, 0x7B, is 123, about 0.4824, so the red
    // channel alone tells the two looks apart at this tolerance.
    const glm::vec4 grey{0x7A / 255.0f, 0x7A / 255.0f, 0x7A / 255.0f, 1.0f};
    EXPECT_NEAR(hips->Look().color.r, grey.r, 1e-6f);
    EXPECT_TRUE(hips->Look().unlit);
    auto material = fixture.Services().assets->Load<Material>("materials/dead.json");
    ASSERT_TRUE(material);
    // Compares pointers, not colours: a second load of the same path must give the very object the
    // behaviour holds, or edits would not be shared.
    EXPECT_EQ(fixture.Scene().FindBehaviour<BodyRenderer>()->GetMaterial(), material.Value());
}

} // namespace
