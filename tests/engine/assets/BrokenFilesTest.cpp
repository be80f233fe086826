/*
 * Feeds broken JSON files to the asset loader and checks that each load fails with an error naming
 * the right file, the JSON pointer of the offending value and a telling part of the message. Each
 * BrokenCase row holds the files to write, what to load and the error expected; string helpers
 * wrap the few characters that matter in the rest of the JSON. The one test loops over the rows:
 * it writes the files into a new AssetFiles, lets LoadExpectingError pick the load call and
 * compares the Error that comes back.
 */
#include "engine/assets/Template.h"

#include "AssetTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace AssetTests {
namespace {

using ::testing::HasSubstr;

// Picks the load call in LoadExpectingError. The enum is scoped because a plain enumerator Scene
// would clash with the helper function Scene below, and Template and Settings with the types given
// to Load.
enum class LoadAs { Scene, Template, Settings, SceneList };

// Rows are filled by position, and the last four fields are all strings, so two of them swapped
// still compile: keep the order load, file, pointer, message.
struct BrokenCase {
    const char* what;
    // Pairs of path and text, written before the load. Empty where the path alone is the error, as
    // with "../s.json".
    std::vector<std::pair<std::string, std::string>> files;
    LoadAs loadAs;
    // The path to load; unused, and left empty, for SceneList, whose call takes no path.
    std::string load;
    // The file the error must name, which need not be the one loaded: a scene whose data asset has
    // a bad "level" is loaded as scenes/s.json, but the error names config/c.json.
    std::string file;
    // A JSON pointer into `file`, not into the file that was loaded. It is empty when the whole
    // document is at fault, for example when its text does not parse. A "/" inside a key is
    // written "~1", so the override key "Body/Nose:Marker.label" ends the pointer as
    // "Body~1Nose:Marker.label".
    std::string pointer;
    // Only a part of the message, so the rest of its wording may change without breaking the row.
    std::string message;
};

// Pastes `objects` unchecked between the brackets, so a row can pass several objects separated by
// commas, or none. The first one is "/objects/0" in the expected pointers.
std::string Scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// A scene of one object whose only behaviour is a Mover, so a bad field is found at
// "/objects/0/behaviours/0/<field>". `fields` must not be empty: the text before it ends in a
// comma, and the row would then fail as a parse error instead.
std::string WithMover(const std::string& fields) {
    return Scene(R"({"name": "A", "behaviours": [{"type": "Mover", )" + fields + "}]}");
}

// Builds `depth` objects, each the only child of the one before, around a last one called Leaf.
// With 65 the Leaf lies 65 steps below "/objects/0", one more than the 64 allowed. Each step costs
// two JSON levels, an object and an array, so the text is about 133 levels deep and stays under
// the separate limit of 256 that would otherwise be reported first.
std::string NestedChildren(int depth) {
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return Scene(open + R"({"name": "Leaf"})" + close);
}

// Points at the Leaf of NestedChildren when given the same depth; a depth of 1 gives
// "/objects/0/children/0".
std::string NestedPointer(int depth) {
    std::string pointer = "/objects/0";
    for (int i = 0; i < depth; ++i)
        pointer += "/children/0";
    return pointer;
}

// A scene holding one instance of templates/t.json, so the row has to write that file too. Errors
// in an override are expected in the scene, under "/objects/0/overrides/", not in the template.
std::string Overrides(const std::string& members) {
    return Scene(R"({"template": "templates/t.json", "overrides": {)" + members + "}}");
}

// A template of fifty instances of `inner`.
std::string FiftyOf(const std::string& inner) {
    // Chaining these multiplies the count while the files stay tiny. With t0 a single object, t1
    // builds 1 + 50 = 51, t2 builds 1 + 50 * 51 = 2551, and the scene around t2 would build 1 + 50
    // * 2551 = 127551, past the limit of 100000.
    std::string children;
    // JSON allows no comma before the first element, hence the test for 0.
    for (int i = 0; i < 50; ++i)
        children += std::string(i == 0 ? "" : ", ") + R"({"template": ")" + inner + R"("})";
    return R"({"name": "Many", "children": [)" + children + "]}";
}

// Valid JSON at any depth above zero, so that only the nesting can be refused. The row asks for
// 100000 levels, and its expected pointer is empty: the document is turned down as a whole, before
// the Mover field is looked at.
std::string DeepArray(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Runs the load the row asks for and hands back its error. Each branch returns from inside its
// `if`, so reaching a `break` means that the load succeeded.
Error LoadExpectingError(AssetFiles& files, const BrokenCase& c) {
    switch (c.loadAs) {
    case LoadAs::Scene:
        if (auto built = files.assets.BuildScene(c.load, files.scene); !built)
            return built.GetError();
        break;
    case LoadAs::Template:
        if (auto loaded = files.assets.Load<Template>(c.load); !loaded)
            return loaded.GetError();
        break;
    case LoadAs::Settings:
        if (auto loaded = files.assets.Load<Settings>(c.load); !loaded)
            return loaded.GetError();
        break;
    case LoadAs::SceneList:
        if (auto list = files.assets.SceneList(); !list)
            return list.GetError();
        break;
    }
    // Records a failure without stopping the test. The empty Error returned next makes the
    // comparisons in the caller fail as well, and the loop still goes on to the remaining rows.
    ADD_FAILURE() << "the load succeeded";
    return {};
}

TEST(BrokenFiles, AreReportedWithFilePointerAndWhatWasExpected) {
    const std::string s = "scenes/s.json";
    const std::string t = "templates/t.json";
    // The template behind the override rows: a Mover on the root, no behaviour on Body, a Marker
    // on Body/Head. Thus "Body:Marker.label" finds the object but not the behaviour, while
    // "Body/Nose:Marker.label" does not even find the object.
    const std::string head = R"({"name": "E", "behaviours": [{"type": "Mover"}], "children": [{"name": "Body",
        "children": [{"name": "Head", "behaviours": [{"type": "Marker"}]}]}]})";
    // Stops inside the open onDone array; each row adds one call and then closes the array, the
    // Mover, the behaviours and the object. The Marker comes first, so the calls sit under
    // "behaviours/1", and a target of "." finds a Marker on the object itself.
    const std::string calls =
        R"({"name": "A", "behaviours": [{"type": "Marker"}, {"type": "Mover", "onDone": [)";

    // The number rows each cross a different limit. 1e999 does not fit a double, so parsing itself
    // fails and there is no pointer; 1e300 does fit one and is refused only at the field.
    // 3000000000 is above 2147483647, the largest 32-bit int. 18446744073709551611 is 2^64 - 5,
    // which would pass as -5 if it were cast to a signed 64-bit integer before the range check. In
    // the cycle rows the error sits at the reference that closes the loop, so a -> b -> a is
    // reported in templates/b.json.
    const std::vector<BrokenCase> cases = {
        // Files that are not what they should be.
        {"parse error",
         {{s, R"({"objects": [{"name": "A"})"}},
         LoadAs::Scene,
         s,
         s,
         "",
         "invalid JSON: parse error at line 1"},
        {"number beyond a double",
         {{s, Scene(R"({"name": "A", "position": [1e999, 0, 0]})")}},
         LoadAs::Scene,
         s,
         s,
         "",
         "invalid JSON: number overflow"},
        {"missing scene file", {}, LoadAs::Scene, "scenes/none.json", "scenes/none.json", "", "no such file"},
        {"scene root not an object",
         {{s, "[]"}},
         LoadAs::Scene,
         s,
         s,
         "",
         "expected an object with \"objects\""},
        {"unknown key in scene root",
         {{s, R"({"objects": [], "lights": []})"}},
         LoadAs::Scene,
         s,
         s,
         "/lights",
         "unknown key 'lights'"},
        {"template root not an object", {{t, "[1]"}}, LoadAs::Template, t, t, "", "expected an object"},
        {"scene list entry not a path",
         {{"scenes.json", R"({"scenes": ["scenes/a.json", 3]})"}},
         LoadAs::SceneList,
         "",
         "scenes.json",
         "/scenes/1",
         "expected a scene path"},
        {"deep JSON in a field value",
         {{s, WithMover(R"("speed": )" + DeepArray(100000))}},
         LoadAs::Scene,
         s,
         s,
         "",
         "JSON nested more than 256 levels deep"},
        {"templates that would build too many objects",
         {{"templates/t0.json", R"({"name": "One"})"},
          {"templates/t1.json", FiftyOf("templates/t0.json")},
          {"templates/t2.json", FiftyOf("templates/t1.json")},
          {s, Scene(FiftyOf("templates/t2.json"))}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0",
         "builds more than 100000 objects"},
        {"objects nested too deeply",
         {{s, NestedChildren(65)}},
         LoadAs::Scene,
         s,
         s,
         NestedPointer(65),
         "objects nested more than 64 deep"},

        // Objects.
        {"object without a name",
         {{s, Scene(R"({"active": true})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0",
         "missing \"name\""},
        {"unknown key in an object",
         {{s, Scene(R"({"name": "A", "colour": 1})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/colour",
         "unknown key 'colour' (an object has name, active"},
        {"placement of the wrong length",
         {{s, Scene(R"({"name": "A", "position": [1, 2]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/position",
         "expected an array of 3 numbers"},
        {"scale of the wrong kind",
         {{s, Scene(R"({"name": "A", "scale": "big"})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/scale",
         "expected a number or an array of 3 numbers"},
        {"children not an array",
         {{s, Scene(R"({"name": "A", "children": {}})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/children",
         "expected an array of objects"},

        // Behaviours and their fields.
        {"unknown behaviour type",
         {{s, Scene(R"({"name": "A", "behaviours": [{"type": "Nope"}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/type",
         "unknown behaviour type 'Nope'"},
        {"data type used as a behaviour",
         {{s, Scene(R"({"name": "A", "behaviours": [{"type": "Settings"}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/type",
         "'Settings' is a data asset type, not a behaviour"},
        {"unknown field",
         {{s, WithMover(R"("sped": 1)")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/sped",
         "unknown field 'sped' of Mover"},
        {"wrong kind",
         {{s, WithMover(R"("speed": "fast")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/speed",
         "expected a number"},
        {"integer out of range",
         {{s, WithMover(R"("count": 3000000000)")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/count",
         "integer out of range"},
        {"huge unsigned integer",
         {{s, WithMover(R"("count": 18446744073709551611)")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/count",
         "integer out of range"},
        {"float out of range",
         {{s, WithMover(R"("speed": 1e300)")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/speed",
         "number out of range"},
        {"bad colour",
         {{s, WithMover(R"("tint": "#12345")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/tint",
         "\"#RRGGBB\""},
        {"wrong kind in an array",
         {{s, WithMover(R"("points": [".", 3])")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/points/1",
         "expected an object path or null"},

        // References.
        {"reference to nothing",
         {{s, WithMover(R"("target": "Missing")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/target",
         "no object at path 'Missing'"},
        {"reference above the top",
         {{s, WithMover(R"("target": "../B")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/target",
         "no object at path '../B'"},
        {"behaviour reference to an object without one",
         {{s, WithMover(R"("marker": ".")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/marker",
         "has no behaviour of the expected type"},
        {"reference leaving its template",
         {{t, R"({"name": "T", "behaviours": [{"type": "Mover", "target": "../Outside"}]})"},
          {s, Scene(R"({"name": "Outside"}, {"template": "templates/t.json"})")}},
         LoadAs::Scene,
         s,
         t,
         "/behaviours/0/target",
         "no object at path '../Outside'"},
        {"field error inside a template",
         {{t, R"({"name": "T", "children": [{"name": "C", "behaviours": [
            {"type": "Mover", "enabled": 1}]}]})"}},
         LoadAs::Template,
         t,
         t,
         "/children/0/behaviours/0/enabled",
         "expected true or false"},

        // Asset paths.
        {"missing template file",
         {{s, Scene(R"({"template": "templates/missing.json"})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/template",
         "cannot read 'templates/missing.json': no such file"},
        {"template path leaving the assets",
         {{s, Scene(R"({"template": "templates/../../secret.json"})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/template",
         "asset path 'templates/../../secret.json' leaves the assets folder"},
        {"absolute asset path",
         {{s, WithMover(R"("settings": "/etc/passwd")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/0/settings",
         "asset path '/etc/passwd' must be relative to the assets folder"},
        {"scene path leaving the assets",
         {},
         LoadAs::Scene,
         "../s.json",
         "../s.json",
         "",
         "leaves the assets folder"},
        {"template cycle",
         {{"templates/a.json", R"({"name": "A", "children": [{"template": "templates/b.json"}]})"},
          {"templates/b.json", R"({"name": "B", "children": [{"template": "templates/a.json"}]})"},
          {s, Scene(R"({"template": "templates/a.json"})")}},
         LoadAs::Scene,
         s,
         "templates/b.json",
         "/children/0/template",
         "'templates/a.json' includes itself: templates/a.json -> templates/b.json -> templates/a.json"},
        {"template that is an instance of itself",
         {{t, R"({"template": "templates/t.json"})"}},
         LoadAs::Template,
         t,
         t,
         "/template",
         "'templates/t.json' includes itself: templates/t.json -> templates/t.json"},
        {"data asset cycle",
         {{"config/a.json", R"({"type": "Settings", "fallback": "config/a.json"})"}},
         LoadAs::Settings,
         "config/a.json",
         "config/a.json",
         "/fallback",
         "includes itself"},

        // Template instances.
        {"unknown key in an instance",
         {{t, head}, {s, Scene(R"({"template": "templates/t.json", "behaviours": []})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours",
         "unknown key 'behaviours' (a template instance has"},
        {"override key without a field",
         {{t, head}, {s, Overrides(R"("speed": 1)")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/overrides/speed",
         "expected an override key \"Type.field\" or \"path:Type.field\""},
        {"override of an unknown field",
         {{t, head}, {s, Overrides(R"("Mover.sped": 1)")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/overrides/Mover.sped",
         "unknown field 'sped' of Mover"},
        {"override of an object not in the template",
         {{t, head}, {s, Overrides(R"("Body/Nose:Marker.label": "x")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/overrides/Body~1Nose:Marker.label",
         "no object at 'Body/Nose'"},
        {"override of a behaviour the object lacks",
         {{t, head}, {s, Overrides(R"("Body:Marker.label": "x")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/overrides/Body:Marker.label",
         "the object at 'Body' has no Marker behaviour"},
        {"override of the wrong kind",
         {{t, head}, {s, Overrides(R"("Mover.speed": "x")")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/overrides/Mover.speed",
         "expected a number"},
        {"field overridden twice",
         {{t, head}, {s, Overrides(R"(".:Mover.points": ["."], "Mover.points": [])")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/overrides/Mover.points",
         "overridden twice"},

        // Data assets.
        {"data asset of another type",
         {{"config/c.json", R"({"type": "Mover"})"}},
         LoadAs::Settings,
         "config/c.json",
         "config/c.json",
         "/type",
         "expected \"Settings\""},
        {"data asset without a type",
         {{"config/c.json", R"({"gravity": 1})"}},
         LoadAs::Settings,
         "config/c.json",
         "config/c.json",
         "",
         "missing \"type\""},
        {"unknown field of a data asset",
         {{"config/c.json", R"({"type": "Settings", "gravty": 1})"}},
         LoadAs::Settings,
         "config/c.json",
         "config/c.json",
         "/gravty",
         "unknown field 'gravty' of Settings"},
        {"data asset referring to an object",
         {{"config/c.json", R"({"type": "Settings", "anchor": "Player"})"}},
         LoadAs::Settings,
         "config/c.json",
         "config/c.json",
         "/anchor",
         "a data asset cannot refer to scene objects"},
        {"missing template read on use",
         {{"config/c.json", R"({"type": "Settings", "stages": ["templates/missing.json"]})"}},
         LoadAs::Settings,
         "config/c.json",
         "config/c.json",
         "/stages/0",
         "cannot read 'templates/missing.json': no such file"},
        {"error inside a referenced data asset",
         {{"config/c.json", R"({"type": "Settings", "level": 1.5})"},
          {s, WithMover(R"("settings": "config/c.json")")}},
         LoadAs::Scene,
         s,
         "config/c.json",
         "/level",
         "expected an integer"},

        // Layout calls.
        {"call of an unknown method",
         {{s, Scene(calls + R"({"target": ".", "method": "Marker.Jump"}]}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/1/onDone/0/method",
         "Marker has no bindable method 'Jump'"},
        {"call of an unknown type",
         {{s, Scene(calls + R"({"target": ".", "method": "Nope.Jump"}]}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/1/onDone/0/method",
         "unknown behaviour type 'Nope'"},
        {"call argument of the wrong kind",
         {{s, Scene(calls + R"({"target": ".", "method": "Marker.Add", "arg": true}]}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/1/onDone/0/arg",
         "expected an integer"},
        {"call without its argument",
         {{s, Scene(calls + R"({"target": ".", "method": "Marker.Add"}]}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/1/onDone/0",
         "'Marker.Add' takes an integer argument"},
        {"call with an argument it does not take",
         {{s, Scene(calls + R"({"target": ".", "method": "Marker.Hit", "arg": 1}]}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/1/onDone/0/arg",
         "'Marker.Hit' takes no argument"},
        {"call target without that behaviour",
         {{s, Scene(calls +
                    R"({"target": "Child", "method": "Marker.Hit"}]}], "children": [{"name": "Child"}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/1/onDone/0/target",
         "the object at 'Child' has no Marker behaviour"},
        {"call with an unknown key",
         {{s, Scene(calls + R"({"target": ".", "method": "Marker.Hit", "args": 1}]}]})")}},
         LoadAs::Scene,
         s,
         s,
         "/objects/0/behaviours/1/onDone/0/args",
         "unknown key 'args'"},
    };

    for (const BrokenCase& c : cases) {
        // The rows share the same few expectations, so without this a failure would not tell which
        // row it came from.
        SCOPED_TRACE(c.what);
        // New for each row, because the rows write different text under the same paths and the
        // last check needs a scene that starts empty.
        AssetFiles files;
        for (const auto& [path, text] : c.files)
            files.Write(path, text);
        const Error error = LoadExpectingError(files, c);
        // The comparisons do not abort, so one run shows each part of the error that is wrong, in
        // this row and in those after it.
        EXPECT_EQ(error.file, c.file);
        EXPECT_EQ(error.pointer, c.pointer);
        EXPECT_THAT(error.message, HasSubstr(c.message));
        // A scene that fails to build must leave nothing behind, even when the error lies in a
        // later object: in the row "reference leaving its template" the object Outside, which has
        // no fault, comes first.
        EXPECT_TRUE(files.scene.Roots().empty());
    }
}

} // namespace
} // namespace AssetTests
