/*
 * Checks templates, which are object trees that can be placed in a scene again and again, read
 * from a file or built by code. Load hands out a shared cached template, and Instantiate makes a
 * separate object tree from it in the scene, under a parent node if one is given. The tests cover
 * references inside a clone, overrides applied through nested templates, templates that are read
 * on first use, and builders that return something unusable. Error results are checked for the
 * file and the JSON pointer they name.
 */
#include "engine/assets/Template.h"

#include "AssetTestTypes.h"

#include <gtest/gtest.h>

namespace AssetTests {
namespace {

// An enemy whose behaviour refers to its own head, placed 5 units forward.
constexpr const char* EnemyTemplate = R"({"name": "Enemy", "position": [0, 0, 5],
    "behaviours": [{"type": "Mover", "speed": 1, "label": "enemy", "target": "Body/Head", "marker": "/Enemy/Body/Head"}],
    "children": [{"name": "Body", "children": [{"name": "Head", "behaviours": [{"type": "Marker", "label": "head"}]}]}]})";

TEST(Template, ClonesReferToTheirOwnParts) {
    AssetFiles files;
    files.Write("templates/enemy.json", EnemyTemplate);
    Result<std::shared_ptr<Template>> enemy = files.assets.Load<Template>("templates/enemy.json");
    ASSERT_TRUE(enemy) << enemy.GetError().ToString();
    Result<std::shared_ptr<Template>> again = files.assets.Load<Template>("templates/enemy.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Value(), enemy.Value());

    SceneObject& spawner = files.scene.CreateObject("Spawner");
    spawner.Node().SetLocalPosition({10, 0, 0});
    // The clone under the spawner is the harder case for the marker path "/Enemy/Body/Head": seen
    // from the scene, its enemy is not at the top level. The leading slash must therefore mean the
    // root of the template's own tree.
    Result<SceneObject*> first = enemy.Value()->Instantiate(files.scene, &spawner.Node());
    Result<SceneObject*> second = enemy.Value()->Instantiate(files.scene);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first.Value(), second.Value());

    for (SceneObject* clone : {first.Value(), second.Value()}) {
        const Mover& mover = *clone->GetBehaviour<Mover>();
        SceneObject* head = clone->FindByPath("Body/Head");
        EXPECT_EQ(mover.target.Get(), head);
        EXPECT_EQ(mover.marker.Get(), head->GetBehaviour<Marker>());
        EXPECT_TRUE(clone->IsLive());
        EXPECT_EQ(mover.createdCalls, 1);
    }
    // Under a parent the template's placement is local; at the top level it is the world placement.
    EXPECT_EQ(first.Value()->Node().Parent(), &spawner.Node());
    // The spawner stands at (10, 0, 0) and the template's own position is (0, 0, 5), which gives
    // (10, 0, 5) in the world.
    EXPECT_EQ(first.Value()->Node().Position(), glm::vec3(10, 0, 5));
    EXPECT_EQ(second.Value()->Node().Position(), glm::vec3(0, 0, 5));
    // The two roots are the spawner and the second clone; the first clone hangs under the spawner.
    EXPECT_EQ(files.scene.Roots().size(), 2u);
}

TEST(Template, InstancesOverrideFieldsNestAndTakeExtraChildren) {
    AssetFiles files;
    files.Write("templates/enemy.json", EnemyTemplate);
    // An override key is made of an object path, a colon, a behaviour type and a field. Without
    // the path and colon, as in "Mover.speed", it means the root of the instance.
    files.Write("templates/squad.json", R"({"name": "Squad", "children": [
        {"template": "templates/enemy.json", "name": "Leader",
         "overrides": {"Mover.speed": 3, "Body/Head:Marker.label": "leader head"}},
        {"template": "templates/enemy.json", "name": "Grunt", "position": [1, 2, 3], "active": false}]})");
    // Overrides work in layers here. The enemy file gives the label "enemy" and speed 1, the squad
    // sets the leader's speed to 3, and the scene sets the leader's label to "boss" by reaching
    // through the squad.
    files.Write("scenes/s.json", R"({"objects": [
        {"name": "Goal"},
        {"template": "templates/squad.json", "rotation": [0, 90, 0],
         "overrides": {"Leader:Mover.label": "boss", "Leader:Mover.target": "/Goal",
                       "Grunt/Body/Head:Marker.label": "grunt head"},
         "children": [{"name": "Flag", "behaviours": [{"type": "Mover", "target": "../Leader/Body"}]}]}
    ]})");
    std::vector<SceneObject*> roots = files.LoadScene("scenes/s.json");
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& goal = *roots[0];
    SceneObject& squad = *roots[1];
    EXPECT_EQ(squad.Name(), "Squad");
    EXPECT_NEAR(squad.Node().LocalEuler().y, 90.0f, 1e-3f);

    SceneObject* leader = squad.FindByPath("Leader");
    SceneObject* grunt = squad.FindByPath("Grunt");
    ASSERT_TRUE(leader && grunt);
    const Mover& leaderMover = *leader->GetBehaviour<Mover>();
    EXPECT_EQ(leaderMover.speed, 3.0f);
    EXPECT_EQ(leaderMover.label, "boss");
    EXPECT_EQ(leaderMover.target.Get(), &goal) << "a reference set by an override resolves in the scene";
    // The override changed the target alone, so the marker still refers to the head of this
    // leader.
    EXPECT_EQ(leaderMover.marker.Get(), leader->FindByPath("Body/Head")->GetBehaviour<Marker>());
    EXPECT_EQ(leader->FindByPath("Body/Head")->GetBehaviour<Marker>()->label, "leader head");
    // The squad gives no position for the leader, so the template's (0, 0, 5) stays. The grunt's
    // position replaces that value rather than adding to it, as the check for (1, 2, 3) below
    // shows.
    EXPECT_EQ(leader->Node().LocalPosition(), glm::vec3(0, 0, 5));

    const Mover& gruntMover = *grunt->GetBehaviour<Mover>();
    EXPECT_EQ(gruntMover.speed, 1.0f);
    EXPECT_EQ(gruntMover.label, "enemy");
    EXPECT_EQ(gruntMover.target.Get(), grunt->FindByPath("Body/Head"));
    EXPECT_EQ(grunt->FindByPath("Body/Head")->GetBehaviour<Marker>()->label, "grunt head");
    EXPECT_EQ(grunt->Node().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(grunt->ActiveSelf());

    SceneObject* flag = squad.FindByPath("Flag");
    ASSERT_NE(flag, nullptr);
    // Extra children join those of the template: Leader, Grunt and Flag. The path in Flag can
    // therefore reach its new sibling Leader with "../Leader/Body".
    EXPECT_EQ(squad.Node().ChildCount(), 3u);
    EXPECT_EQ(flag->GetBehaviour<Mover>()->target.Get(), leader->FindByPath("Body"));

    // The cached templates are untouched by the overrides of their instances.
    Result<std::shared_ptr<Template>> enemy = files.assets.Load<Template>("templates/enemy.json");
    ASSERT_TRUE(enemy);
    Result<SceneObject*> plain = enemy.Value()->Instantiate(files.scene);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain.Value()->GetBehaviour<Mover>()->speed, 1.0f);
    EXPECT_EQ(plain.Value()->FindByPath("Body/Head")->GetBehaviour<Marker>()->label, "head");
}

// A list of templates read on use costs nothing for the ones never placed; a broken one is reported,
// in its own file, each time it is placed, and a good one clones as any template does.
TEST(Template, TemplatesReadOnUseAreCheckedWhenFirstPlaced) {
    AssetFiles files;
    files.Write("templates/enemy.json", EnemyTemplate);
    // The fault is a number where a true or false value belongs, deep enough in the tree for the
    // error pointer to show the way through child and behaviour indexes.
    files.Write("templates/broken.json", R"({"name": "B", "children": [{"name": "C", "behaviours": [
        {"type": "Mover", "enabled": 1}]}]})");
    files.Write("config/c.json",
                R"({"type": "Settings", "stages": ["templates/enemy.json", "templates/broken.json", null]})");
    Result<std::shared_ptr<Settings>> settings = files.assets.Load<Settings>("config/c.json");
    // The settings load although one of the listed templates is broken, since listing a template
    // does not read it.
    ASSERT_TRUE(settings) << settings.GetError().ToString();
    const std::vector<std::shared_ptr<Template>>& stages = settings.Value()->stages;
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[2], nullptr);
    EXPECT_EQ(stages[1]->Path(), "templates/broken.json");
    EXPECT_EQ(stages[1]->Desc(), nullptr) << "nothing is read before first use";

    // The second attempt shows that a failed first read does not leave a template behind that then
    // counts as read.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Result<SceneObject*> broken = stages[1]->Instantiate(files.scene);
        ASSERT_FALSE(broken);
        EXPECT_EQ(broken.GetError().file, "templates/broken.json");
        EXPECT_EQ(broken.GetError().pointer, "/children/0/behaviours/0/enabled");
    }
    Result<SceneObject*> enemy = stages[0]->Instantiate(files.scene);
    ASSERT_TRUE(enemy) << enemy.GetError().ToString();
    EXPECT_EQ(enemy.Value()->GetBehaviour<Mover>()->target.Get(), enemy.Value()->FindByPath("Body/Head"));
    // One root, the enemy, means that the two failed placements left no objects in the scene.
    EXPECT_EQ(files.scene.Roots().size(), 1u);

    // A template loaded already is handed out as it is.
    files.assets.ClearCache();
    // The template has to be loaded before the settings, so that the cache holds it when the list
    // of stages is read. The old stages are still held by "settings", so a match with them would
    // not satisfy the comparison below.
    Result<std::shared_ptr<Template>> loaded = files.assets.Load<Template>("templates/enemy.json");
    Result<std::shared_ptr<Settings>> reread = files.assets.Load<Settings>("config/c.json");
    ASSERT_TRUE(loaded && reread);
    EXPECT_EQ(reread.Value()->stages[0], loaded.Value());
}

TEST(Template, CodeBuiltTemplatesAttachTheirBuildersObjects) {
    AssetFiles files;
    // The builder gets the scene and must return a detached root; Instantiate is what attaches it.
    // That is why the created call is counted once and the object is live only after placement.
    Template built([](Scene& scene) {
        std::shared_ptr<SceneObject> root = scene.CreateDetached("Built");
        root->Node().SetLocalPosition({0, 1, 0});
        root->AddBehaviour<Mover>();
        return root;
    });
    SceneObject& parent = files.scene.CreateObject("Parent");
    parent.Node().SetLocalPosition({0, 0, 2});
    Result<SceneObject*> made = built.Instantiate(files.scene, &parent.Node());
    ASSERT_TRUE(made) << made.GetError().ToString();
    EXPECT_TRUE(made.Value()->IsLive());
    // The builder's (0, 1, 0) is local to the parent at (0, 0, 2), which gives (0, 1, 2).
    EXPECT_EQ(made.Value()->Node().Position(), glm::vec3(0, 1, 2));
    EXPECT_EQ(made.Value()->GetBehaviour<Mover>()->createdCalls, 1);

    // A builder that returns no object makes Instantiate fail. The second constructor argument is
    // the name that the error reports as its file.
    Template empty([](Scene&) { return std::shared_ptr<SceneObject>(); }, "empty");
    Result<SceneObject*> nothing = empty.Instantiate(files.scene);
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.GetError().file, "empty");
    // CreateObject puts the object in the scene at once, so the builder returns a root that is
    // already live, and Instantiate refuses it.
    Template live([](Scene& scene) { return scene.CreateObject("Live").shared_from_this(); }, "live");
    EXPECT_FALSE(live.Instantiate(files.scene));
    // The roots are Parent and the object named Live, which its builder placed there and the
    // failed call left in place. "Built" is a child of Parent and does not count.
    EXPECT_EQ(files.scene.Roots().size(), 2u);
}

} // namespace
} // namespace AssetTests
