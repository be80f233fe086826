/*
 * Checks how the asset database treats a file named by the user, whether it lies inside the assets
 * folder or outside it. FindNamed turns the given path into a NamedFile, and LoadNamed and
 * FilesUsedBy then work from that. The tests follow template references from an outside file into
 * the assets, look at how errors name the file, and check that Reread swaps the cached templates
 * when the load succeeds and keeps them when it fails.
 */
#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"

#include "AssetTestTypes.h"

#include <gtest/gtest.h>

namespace AssetTests {
namespace {

// An assets folder with an enemy made of a head template, and a level in a folder of the author's own.
struct AuthorFiles {
    // The files form a chain: the level places the enemy, and the enemy places the head. The level
    // lies in a second temporary folder, so its template paths can be found only if they are
    // looked up in the assets folder and not beside the level.
    AuthorFiles() {
        files.Write("templates/head.json",
                    R"({"name": "Head", "behaviours": [{"type": "Marker", "label": "head"}]})");
        files.Write("templates/enemy.json",
                    R"({"name": "Enemy", "children": [{"template": "templates/head.json"}]})");
        level = author.Write("mine.json",
                             R"({"name": "Mine", "children": [{"template": "templates/enemy.json"}]})");
    }

    AssetFiles files;
    Testing::TempDir author;
    std::filesystem::path level;
};

TEST(NamedFile, AFileOutsideTheAssetsUsesTheirTemplates) {
    AuthorFiles setup;
    AssetDatabase& assets = setup.files.assets;
    Result<NamedFile> named = assets.FindNamed(setup.level.string());
    ASSERT_TRUE(named) << named.GetError().ToString();
    // An empty asset name marks a file outside the assets folder; its name then stays the full
    // path as given.
    EXPECT_EQ(named.Value().asset, "");
    EXPECT_EQ(named.Value().name, setup.level.string());

    Result<std::shared_ptr<Template>> level = assets.LoadNamed<Template>(named.Value());
    ASSERT_TRUE(level) << level.GetError().ToString();
    Result<SceneObject*> placed = level.Value()->Instantiate(setup.files.scene);
    ASSERT_TRUE(placed);
    const SceneObject* head = placed.Value()->FindByPath("Enemy/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->GetBehaviour<Marker>(), nullptr);

    const std::filesystem::path root = setup.files.folder.Path();
    // The list starts with the named file itself and goes on through the chain, enemy before head,
    // so templates reached indirectly count as used too.
    const std::vector<std::filesystem::path> used = assets.FilesUsedBy(named.Value());
    const std::vector<std::filesystem::path> expected{named.Value().file, root / "templates/enemy.json",
                                                      root / "templates/head.json"};
    EXPECT_EQ(used, expected);
}

TEST(NamedFile, AFileInsideTheAssetsIsTheAssetItIs) {
    AuthorFiles setup;
    AssetDatabase& assets = setup.files.assets;
    const std::string full = (setup.files.folder.Path() / "templates" / "enemy.json").string();
    // The full path and the path relative to the assets folder must give the same asset name,
    // "templates/enemy.json".
    for (const std::string& given : {full, std::string("templates/enemy.json")}) {
        Result<NamedFile> named = assets.FindNamed(given);
        ASSERT_TRUE(named) << named.GetError().ToString();
        EXPECT_EQ(named.Value().asset, "templates/enemy.json") << given;
        EXPECT_EQ(named.Value().name, "templates/enemy.json") << given;
    }
}

// Errors name the file as the author gave it; references inside it still cannot leave the assets.
TEST(NamedFile, ErrorsNameTheFileAsGiven) {
    AuthorFiles setup;
    AssetDatabase& assets = setup.files.assets;
    const std::string missing = (setup.author.Path() / "missing.json").string();
    Result<NamedFile> notThere = assets.FindNamed(missing);
    ASSERT_FALSE(notThere);
    EXPECT_EQ(notThere.GetError().file, missing);
    // The folder exists, so this takes a different failure from the missing path above.
    Result<NamedFile> folder = assets.FindNamed(setup.author.Path().string());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.GetError().message, "is not a file");

    const std::string escaping =
        setup.author.Write("escape.json", R"({"name": "L", "children": [{"template": "../mine.json"}]})")
            .string();
    // Finding the file succeeds because it exists; the bad reference inside it comes to light when
    // LoadNamed reads the content. The error pointer leads to the template value of the first
    // child.
    Result<NamedFile> named = assets.FindNamed(escaping);
    ASSERT_TRUE(named);
    Result<std::shared_ptr<Template>> level = assets.LoadNamed<Template>(named.Value());
    ASSERT_FALSE(level);
    EXPECT_EQ(level.GetError().file, escaping);
    EXPECT_EQ(level.GetError().pointer, "/children/0/template");
    EXPECT_NE(level.GetError().message.find("leaves the assets folder"), std::string::npos);
}

TEST(NamedFile, ARereadThatFailsKeepsWhatWasLoaded) {
    AuthorFiles setup;
    AssetDatabase& assets = setup.files.assets;
    Result<std::shared_ptr<Template>> before = assets.Load<Template>("templates/enemy.json");
    ASSERT_TRUE(before);
    // Reread runs this callback and judges the outcome by the Status it returns: a default Status
    // means success, and a Status made from the error means failure.
    const auto load = [&assets] {
        Result<std::shared_ptr<Template>> enemy = assets.Load<Template>("templates/enemy.json");
        return enemy ? Status() : Status(enemy.GetError());
    };

    // Broken JSON in the head alone must make the reread of the enemy fail, although the enemy's
    // own file is unchanged. The later Load then returns the same pointer as before.
    setup.files.Write("templates/head.json", R"({"name": "Head", )");
    EXPECT_FALSE(assets.Reread(load));
    Result<std::shared_ptr<Template>> kept = assets.Load<Template>("templates/enemy.json");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.Value(), before.Value());

    setup.files.Write("templates/head.json", R"({"name": "NewHead"})");
    EXPECT_TRUE(assets.Reread(load));
    Result<std::shared_ptr<Template>> after = assets.Load<Template>("templates/enemy.json");
    ASSERT_TRUE(after);
    // The enemy's text did not change, yet a new template is expected because the head it places
    // did. As "before" still holds the old template, the new one cannot reuse its address, so
    // comparing pointers is reliable.
    EXPECT_NE(after.Value(), before.Value());
    Result<SceneObject*> placed = after.Value()->Instantiate(setup.files.scene);
    ASSERT_TRUE(placed);
    EXPECT_NE(placed.Value()->FindByPath("NewHead"), nullptr);
}

} // namespace
} // namespace AssetTests
