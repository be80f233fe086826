/*
 * Loads a scene in which a button holds a list of five calls, runs the list with Invoke and
 * compares the journal that the called markers write. The list is then run again after one target
 * object has been removed, to check that its calls drop out while the remaining one still runs.
 * Both markers append to one journal, so the order of calls across objects can be checked.
 */
#include "AssetTestTypes.h"

#include <gtest/gtest.h>

namespace AssetTests {
namespace {

TEST(CallList, CallsInOrderWithTheirArgumentsAndSkipsGoneTargets) {
    AssetFiles files;
    files.Write("scenes/layout.json", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Button", "behaviours": [{"type": "Mover", "onDone": [
            {"target": "../Panel", "method": "Marker.Hit"},
            {"target": "../Panel", "method": "Marker.Add", "arg": 2},
            {"target": ".", "method": "Marker.Show", "arg": true},
            {"target": "/Canvas/Panel", "method": "Marker.Volume", "arg": 1},
            {"target": "../Panel", "method": "Marker.Label", "arg": "go"}]},
            {"type": "Marker"}]},
        {"name": "Panel", "behaviours": [{"type": "Marker"}]}]}]})");
    std::vector<SceneObject*> roots = files.LoadScene("scenes/layout.json");
    ASSERT_EQ(roots.size(), 1u);
    SceneObject* button = roots[0]->FindByPath("Button");
    SceneObject* panel = roots[0]->FindByPath("Panel");
    std::vector<std::string> journal;
    button->GetBehaviour<Marker>()->journal = &journal;
    panel->GetBehaviour<Marker>()->journal = &journal;

    const CallList& calls = button->GetBehaviour<Mover>()->onDone;
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].type, "Marker");
    EXPECT_EQ(calls[1].method, "Add");
    EXPECT_EQ(std::get<int>(calls[1].argument), 2);

    Invoke(calls, files.types);
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel.Hit", "Panel.Add 2", "Button.Show true",
                                                 "Panel.Volume 10", "Panel.Label go"}));

    journal.clear();
    // Four of the five calls aim at the panel, two spellings of its path included, so the call
    // with target "." is the one left. ProcessRemovals has to follow Destroy before the second
    // run.
    panel->Destroy();
    files.scene.ProcessRemovals();
    Invoke(calls, files.types);
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.Show true"}));
}

} // namespace
} // namespace AssetTests
