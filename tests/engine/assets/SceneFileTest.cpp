/*
 * Checks what scene files become once loaded: object trees with placement, behaviour fields,
 * references between objects and shared assets. Three tests use LoadScene, which hands back the
 * top-level objects, and inspect the fields the loader filled in. The last one takes the longer
 * route of listing the scenes, building one detached from the scene and then attaching its roots,
 * and checks that behaviours are not told of their creation before the attaching.
 */
#include "AssetTestTypes.h"

#include <gtest/gtest.h>

namespace AssetTests {
namespace {

TEST(SceneFile, ReferencesResolveRelativeUpwardAbsoluteAndForward) {
    AssetFiles files;
    // Paths start at the object that holds the behaviour. From Muzzle, ".." is Gun and "../.." is
    // Player, while "../Sight" is a sibling; a leading slash starts at the top-level objects.
    // Crate comes after Player in the file, so its references can be resolved only once the later
    // objects are there.
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "Player", "behaviours": [{"type": "Mover",
            "target": "Gun/Muzzle", "node": ".", "marker": "/Crate",
            "points": ["Gun", "/Crate/Lid", ".", null]}],
         "children": [{"name": "Gun", "children": [
            {"name": "Muzzle", "behaviours": [{"type": "Mover", "target": "../..", "marker": "../Sight"}]},
            {"name": "Sight", "behaviours": [{"type": "Marker"}]}]}]},
        {"name": "Crate", "active": false, "behaviours": [{"type": "Marker"}],
         "children": [{"name": "Lid"}]}
    ]})");
    std::vector<SceneObject*> roots = files.LoadScene("scenes/s.json");
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& player = *roots[0];
    SceneObject& crate = *roots[1];
    SceneObject* gun = player.FindByPath("Gun");
    SceneObject* muzzle = player.FindByPath("Gun/Muzzle");
    ASSERT_TRUE(gun && muzzle);

    const Mover& playerMover = *player.GetBehaviour<Mover>();
    // The kind of the field decides what a path yields: the same sort of path gives an object for
    // target, a scene node for node and a behaviour of the object for marker.
    EXPECT_EQ(playerMover.target.Get(), muzzle);
    EXPECT_EQ(playerMover.node.Get(), &player.Node());
    EXPECT_EQ(playerMover.marker.Get(), crate.GetBehaviour<Marker>()) << "a later, inactive top-level object";
    ASSERT_EQ(playerMover.points.size(), 4u);
    EXPECT_EQ(playerMover.points[0].Get(), gun);
    EXPECT_EQ(playerMover.points[1].Get(), crate.FindByPath("Lid"));
    EXPECT_EQ(playerMover.points[2].Get(), &player);
    // A null entry keeps its place in the list as an absent reference, so the list still has four
    // entries.
    EXPECT_FALSE(playerMover.points[3].IsPresent());

    const Mover& muzzleMover = *muzzle->GetBehaviour<Mover>();
    EXPECT_EQ(muzzleMover.target.Get(), &player);
    EXPECT_EQ(muzzleMover.marker.Get(), player.FindByPath("Gun/Sight")->GetBehaviour<Marker>());
}

TEST(SceneFile, ReadsPlacementActiveFlagAndFieldValues) {
    AssetFiles files;
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "active": false,
         "behaviours": [{"type": "Mover", "speed": 2.5, "count": -4, "enabled": true, "label": "a",
                         "offset": [1, 0, -1], "tint": "#FF0000"}]},
        {"name": "B", "scale": [1, 2, 3]}
    ]})");
    std::vector<SceneObject*> roots = files.LoadScene("scenes/s.json");
    ASSERT_EQ(roots.size(), 2u);
    const SceneNode& a = roots[0]->Node();
    EXPECT_EQ(a.LocalPosition(), glm::vec3(1, 2, 3));
    // Rotation is given in degrees. It is compared with a tolerance, unlike the position and
    // scale, which must match exactly.
    EXPECT_NEAR(a.LocalEuler().y, 90.0f, 1e-3f);
    // A single number for the scale applies to the three axes, so 2 becomes (2, 2, 2); object B
    // gives an array and gets one value per axis.
    EXPECT_EQ(a.LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(roots[0]->ActiveSelf());
    EXPECT_EQ(roots[1]->Node().LocalScale(), glm::vec3(1, 2, 3));
    // B names no position and therefore stays at the origin.
    EXPECT_EQ(roots[1]->Node().LocalPosition(), glm::vec3(0.0f));

    const Mover& mover = *roots[0]->GetBehaviour<Mover>();
    EXPECT_EQ(mover.speed, 2.5f);
    EXPECT_EQ(mover.count, -4);
    EXPECT_TRUE(mover.enabled);
    EXPECT_EQ(mover.label, "a");
    EXPECT_EQ(mover.offset, glm::vec3(1, 0, -1));
    // Six hex digits carry no alpha, so "#FF0000" reads as red 1, green 0, blue 0 and alpha 1.
    EXPECT_EQ(mover.tint, glm::vec4(1, 0, 0, 1));
}

TEST(SceneFile, AssetReferencesShareOneCachedCopy) {
    AssetFiles files;
    files.Write("config/base.json", R"({"type": "Settings", "gravity": -9.5, "title": "Base"})");
    files.Write("config/hard.json", R"({"type": "Settings", "level": 3, "fallback": "config/base.json"})");
    // "./config//base.json" is another spelling of "config/base.json". Both must end up at one
    // cache entry, or A and B would hold separate copies. D shows that null leaves the pointer
    // empty.
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "A", "behaviours": [{"type": "Mover", "settings": "config/base.json"}]},
        {"name": "B", "behaviours": [{"type": "Mover", "settings": "./config//base.json"}]},
        {"name": "C", "behaviours": [{"type": "Mover", "settings": "config/hard.json"}]},
        {"name": "D", "behaviours": [{"type": "Mover", "settings": null}]}
    ]})");
    std::vector<SceneObject*> roots = files.LoadScene("scenes/s.json");
    ASSERT_EQ(roots.size(), 4u);
    std::shared_ptr<Settings> base = roots[0]->GetBehaviour<Mover>()->settings;
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->gravity, -9.5f);
    EXPECT_EQ(base->title, "Base");
    EXPECT_EQ(roots[1]->GetBehaviour<Mover>()->settings, base);
    // The fallback is reached through another asset rather than from the scene, and still has to
    // be the same cached object.
    EXPECT_EQ(roots[2]->GetBehaviour<Mover>()->settings->fallback, base);
    EXPECT_EQ(roots[2]->GetBehaviour<Mover>()->settings->level, 3);
    EXPECT_EQ(roots[3]->GetBehaviour<Mover>()->settings, nullptr);
    Result<std::shared_ptr<Settings>> direct = files.assets.Load<Settings>("config/base.json");
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct.Value(), base);

    // After the cache is cleared the file is read again.
    files.Write("config/base.json", R"({"type": "Settings", "gravity": -1})");
    files.assets.ClearCache();
    Result<std::shared_ptr<Settings>> reread = files.assets.Load<Settings>("config/base.json");
    ASSERT_TRUE(reread);
    // "base" keeps the old copy alive after the cache lets go of it, so the new copy must have
    // another address and the comparison cannot pass or fail by chance.
    EXPECT_NE(reread.Value(), base);
    EXPECT_EQ(reread.Value()->gravity, -1.0f);
}

TEST(SceneFile, SceneListAndDetachedBuild) {
    AssetFiles files;
    // The game scene is listed but not written to the folder, so the listing has to succeed
    // without the scene file being there. The leading "./" must be gone from the name in the
    // result.
    files.Write("scenes.json", R"({"scenes": ["scenes/menu.json", "./scenes/game.json"]})");
    files.Write("scenes/menu.json", R"({"objects": [
        {"name": "Menu", "behaviours": [{"type": "Mover"}], "children": [{"name": "Title"}]},
        {"name": "Camera"}
    ]})");
    Result<std::vector<std::string>> list = files.assets.SceneList();
    ASSERT_TRUE(list) << list.GetError().ToString();
    EXPECT_EQ(list.Value(), (std::vector<std::string>{"scenes/menu.json", "scenes/game.json"}));

    // The caller owns the built roots through shared pointers until they are attached, and they
    // come in file order: Menu, then Camera.
    Result<std::vector<std::shared_ptr<SceneObject>>> built =
        files.assets.BuildScene(list.Value()[0], files.scene);
    ASSERT_TRUE(built) << built.GetError().ToString();
    ASSERT_EQ(built.Value().size(), 2u);
    SceneObject& menu = *built.Value()[0];
    EXPECT_EQ(menu.Name(), "Menu");
    EXPECT_EQ(built.Value()[1]->Name(), "Camera");
    // Built but not part of the scene: no hooks yet, nothing in the scene's roots.
    EXPECT_FALSE(menu.IsLive());
    EXPECT_EQ(menu.GetBehaviour<Mover>()->createdCalls, 0);
    EXPECT_TRUE(files.scene.Roots().empty());

    // Attaching a root makes its children live as well, which is why Title is checked although
    // only the roots are passed in. The count of created calls goes from 0 to 1 here.
    for (const auto& root : built.Value())
        files.scene.Attach(root);
    EXPECT_TRUE(menu.IsLive());
    EXPECT_TRUE(menu.FindByPath("Title")->IsLive());
    EXPECT_EQ(menu.GetBehaviour<Mover>()->createdCalls, 1);
    EXPECT_EQ(files.scene.FindRoot("Camera"), built.Value()[1].get());
}

} // namespace
} // namespace AssetTests
