/*
 * Feeds the asset validator small files and folders written on the spot, then the shipped assets,
 * and compares what it returns. Each call takes an assets root and a list of paths to check, and
 * gives back problems that carry a file, a pointer to the place and a message. Warnings travel
 * apart from problems, through an optional third argument, and only the tests that pass it see
 * them. Files written outside the root still use the shipped assets for their templates.
 */
#include "tools/Validator.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each case is one small assets folder with one fault, and the problem the validator must name.
TEST(Validator, NamesTheFileThePlaceAndWhatIsWrong) {
    // An enemy that is complete enough to die: its Ragdoll names the child "Hips", which has a
    // collider and a body. Cases below build on it so that the missing ragdoll is not what they
    // report.
    const std::string ragdollEnemy = R"({"name": "Walker", "behaviours": [{"type": "EnemyView"},
        {"type": "Ragdoll", "hips": "Hips"}], "children": [{"name": "Hips", "behaviours": [
        {"type": "BoxCollider"}, {"type": "RigidBody"}]}]})";
    // The pointer is either a path of object names, such as /L/Props/Walker, or a place in the
    // JSON, such as /behaviours/0/type; empty, it must be empty in the problem too. An empty
    // message accepts any wording.
    struct Case {
        std::string file, text, pointer, message;
    };
    // The shooter case swaps the plain EnemyView of ragdollEnemy for a distant one: it keeps the
    // text before it, inserts the new behaviour and resumes 21 characters on, the length of
    // {"type": "EnemyView"}. A change to that text in ragdollEnemy must be matched in both
    // searches and in the 21.
    const Case cases[] = {
        {"levels/empty.json", R"({"name": "Empty", "behaviours": [{"type": "LevelData"}]})", "",
         "the level has no active Waypoint, so it cannot be played"},
        {"levels/nested.json",
         R"({"name": "L", "behaviours": [{"type": "LevelData"}], "children": [{"name": "A",
             "behaviours": [{"type": "Waypoint"}], "children": [{"name": "B", "behaviours": [{"type": "Waypoint"}]}]}]})",
         "", "Waypoint 'B' stands inside Waypoint 'A'"},
        {"templates/deathless.json", R"({"name": "Walker", "behaviours": [{"type": "EnemyView"}]})",
         "/Walker", "an enemy without a ragdoll and its hips could never die"},
        {"templates/shooter.json",
         ragdollEnemy.substr(0, ragdollEnemy.find("{\"type\": \"EnemyView\"}")) +
             R"({"type": "EnemyView", "distant": true})" +
             ragdollEnemy.substr(ragdollEnemy.find("{\"type\": \"EnemyView\"}") + 21),
         "/Walker", "a distant enemy has no node named \"_muzzle\""},
        {"templates/dud.json",
         R"({"name": "Barrel", "behaviours": [{"type": "ExplosivesView"}], "children": [{"name": "Body",
             "behaviours": [{"type": "BoxCollider"}]}]})",
         "/Barrel", "an explosive needs a collider on its own object, or it could never go off"},
        {"effects/forever.json",
         R"({"name": "Smoke", "behaviours": [{"type": "ParticleSystem", "looping": true}]})", "/Smoke",
         "a looping effect would never be removed"},
        {"levels/stray.json",
         R"({"name": "L", "behaviours": [{"type": "LevelData"}], "children": [{"name": "Stop",
             "behaviours": [{"type": "Waypoint"}]}, {"name": "Props", "children": [)" +
             ragdollEnemy + "]}]}",
         "/L/Props/Walker",
         "an enemy outside every Waypoint never takes part: it can neither be killed nor counted"},
        {"levels/lost.json",
         R"({"name": "L", "behaviours": [{"type": "LevelData"}], "children": [{"name": "Stop",
             "behaviours": [{"type": "Waypoint"}]}, {"name": "Held", "behaviours": [{"type": "HostageView"}]}]})",
         "/L/Held", "a hostage outside every Waypoint can never be rescued"},
        {"scenes/headless.json",
         R"({"objects": [{"name": "Startup", "behaviours": [{"type": "EcsStartup"}]}]})", "/Startup",
         "the entry behaviour EcsStartup has no _rewardedAdBtn, so the game could not start"},
        {"config/short.json", R"({"type": "GameConfig"})", "/EffectPrefabs",
         "needs eleven effects (indices 0 to 10), has 0"},
        {"config/silent.json", R"({"type": "GameConfig"})", "/sounds", "sound 0 (the shot) is missing"},
        {"templates/typo.json", R"({"name": "Crate", "behaviours": [{"type": "CrateVeiw"}]})",
         "/behaviours/0/type", ""},
        {"templates/broken.json", R"({"name": "Crate", )", "", ""},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no file of an earlier case is there to be found.
        Testing::TempDir folder;
        folder.Write("assets/scenes.json", R"({"scenes": []})");
        folder.Write("assets/" + c.file, c.text);
        const std::vector<Engine::Error> problems =
            Prairie::ValidateAssets(folder.Path() / "assets", {c.file});
        // One matching problem is enough and others may stand beside it. The two config cases need
        // this: they have the same text, and each looks for a different problem in it.
        bool found = false;
        for (const Engine::Error& problem : problems)
            if (problem.file == c.file && problem.pointer == c.pointer &&
                (c.message.empty() || problem.message == c.message))
                found = true;
        // The list may be empty when nothing was found, so front() is read only after that check.
        EXPECT_TRUE(found) << c.file << ": expected '" << c.pointer << ": " << c.message << "', got "
                           << (problems.empty() ? std::string("nothing") : problems.front().ToString());
    }
}

// A file outside the assets folder is checked like one inside, and named as it was given.
TEST(Validator, ChecksAFileOutsideTheAssetsUnderTheNameGiven) {
    Testing::TempDir author;
    // The template is named relative to the shipped assets, not to the folder of mine.json. The
    // single problem expected below shows that the crate raised none of its own.
    const std::string level =
        author
            .Write("mine.json", R"({"name": "Mine", "behaviours": [{"type": "LevelData"}], "children": [
            {"template": "templates/crate.json"}]})")
            .string();
    const std::vector<Engine::Error> problems = Prairie::ValidateAssets(PRAIRIE_SOURCE_ASSETS, {level});
    ASSERT_EQ(problems.size(), 1u);
    // The full path comes back as it was passed in, not shortened or made relative to the assets.
    EXPECT_EQ(problems[0].file, level);
    EXPECT_EQ(problems[0].message, "the level has no active Waypoint, so it cannot be played");
}

// Seen from its stop, a bandit 40 m off shows a body smaller than a thumb, and one 14 degrees to the
// side of a picture 18 degrees wide each way can be thrown out of it: a warning each, not a problem;
// the one 12 m off straight ahead is left alone.
TEST(Validator, WarnsOfAnEnemyTooSmallForAThumbOrNearThePicturesEdge) {
    Testing::TempDir author;
    // The enemies' positions are relative to the stop, which is itself moved and turned, so
    // distances and angles must be taken from the stop and not from the world's axes. Edge stands
    // at atan(2.9 / 11.64), about 14 degrees to the side and 12 m off, which leaves 18 - 14 = 4
    // degrees. Distant is about 40 m off but only some 4 degrees to the side, so only its size is
    // at issue.
    const std::string level = author
                                  .Write("far.json", R"({"name": "Far", "behaviours": [{"type": "LevelData"}],
        "children": [{"name": "Stop", "position": [5, 0, 10], "rotation": [0, 90, 0],
            "behaviours": [{"type": "Waypoint", "point": "Point"}], "children": [{"name": "Point"},
            {"name": "Near", "template": "templates/enemy_shooter.json", "position": [0, 0, 12],
             "rotation": [0, 180, 0]},
            {"name": "Distant", "template": "templates/enemy_shooter.json", "position": [3, 2, 40],
             "rotation": [0, 180, 0]},
            {"name": "Edge", "template": "templates/enemy_shooter.json", "position": [-2.9, 0, 11.64],
             "rotation": [0, 180, 0]}]}]})")
                                  .string();
    std::vector<Engine::Error> warnings;
    const std::vector<Engine::Error> problems =
        Prairie::ValidateAssets(PRAIRIE_SOURCE_ASSETS, {level}, &warnings);
    // The message is built only when the check fails, and then there is a first problem to show.
    EXPECT_TRUE(problems.empty()) << problems.front().ToString();
    // Exactly two: none for Near, and one each for the others, in the order they stand in the
    // file.
    ASSERT_EQ(warnings.size(), 2u) << testing::PrintToString(warnings.size());
    EXPECT_EQ(warnings[0].file, level);
    EXPECT_EQ(warnings[0].pointer, "/Far/Stop/Distant");
    EXPECT_NE(warnings[0].message.find("less than a thumb's 48 by 96"), std::string::npos)
        << warnings[0].message;
    EXPECT_EQ(warnings[1].pointer, "/Far/Stop/Edge");
    EXPECT_NE(warnings[1].message.find("stands 4.0 deg from the picture's side edge"), std::string::npos)
        << warnings[1].message;
}

// What a path names decides what is checked: a folder, every asset file below it (also one named like
// a file); anything that is not an asset file is a problem rather than a clean result.
TEST(Validator, APathIsAnAssetFileOrAFolderOfThem) {
    Testing::TempDir folder;
    folder.Write("assets/scenes.json", R"({"scenes": []})");
    folder.Write("assets/levels/empty.json", R"({"name": "Empty", "behaviours": [{"type": "LevelData"}]})");
    // Here odd.json is a folder, so a path ending in .json cannot be taken for a file by its name
    // alone.
    folder.Write("assets/levels/odd.json/typo.json",
                 R"({"name": "C", "behaviours": [{"type": "CrateVeiw"}]})");
    folder.Write("assets/levels/notes.txt", "not an asset");
    folder.Write("assets/README.md", "# notes");
    // Made by hand, since a folder with nothing in it has no file to be written along with.
    std::filesystem::create_directories(folder.Path() / "assets/empty");
    const std::filesystem::path assets = folder.Path() / "assets";
    struct Case {
        std::string given;
        std::vector<std::string> expected; // "file: message" of each problem, in order
    };
    // The text file levels/notes.txt is passed over when the folder is checked, as the first row
    // expects only two problems, but is a problem when named itself. It is given there by its full
    // path, and reported by it, although it lies inside the assets.
    const Case cases[] = {
        {"levels",
         {"levels/empty.json: the level has no active Waypoint, so it cannot be played",
          "levels/odd.json/typo.json: unknown behaviour type 'CrateVeiw'"}},
        {"levels/odd.json", {"levels/odd.json/typo.json: unknown behaviour type 'CrateVeiw'"}},
        {"README.md", {"README.md: is not an asset file (.json, .ogg or .wav)"}},
        {"/etc/passwd", {"/etc/passwd: is not an asset file (.json, .ogg or .wav)"}},
        {"empty", {"empty: the folder holds no asset file (.json, .ogg or .wav)"}},
        {(assets / "levels/notes.txt").string(),
         {(assets / "levels/notes.txt").string() + ": is not an asset file (.json, .ogg or .wav)"}},
        {"levels/missing.json", {"levels/missing.json: no such file"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const Engine::Error& problem : Prairie::ValidateAssets(assets, {c.given}))
            found.push_back(problem.file + ": " + problem.message);
        // The count must match before the loop, which uses one index for both lists; it also rules
        // out extra problems.
        ASSERT_EQ(found.size(), c.expected.size()) << c.given << ": " << testing::PrintToString(found);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: a message may go on after the expected words.
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i].rfind(c.expected[i], 0), 0u) << c.given << ": " << found[i];
    }
}

// Warnings fail this test as problems do, so a shipped level with an enemy too small or too near
// the edge does not pass. ADD_FAILURE lets the loops go on, and one run lists everything found.
TEST(Validator, ShippedAssetsAreClean) {
    std::vector<Engine::Error> warnings;
    const std::vector<Engine::Error> problems = Prairie::ValidateAssets(PRAIRIE_SOURCE_ASSETS, {}, &warnings);
    for (const Engine::Error& problem : problems)
        ADD_FAILURE() << problem.ToString();
    for (const Engine::Error& warning : warnings)
        ADD_FAILURE() << "warning: " << warning.ToString();
}

} // namespace
