/*
 * Writes animator and clip JSON into the fixture's folder, loads it through the asset database and
 * checks either the Animator that comes out or the error that comes back. Good loads must turn
 * state names into indices, share a clip file between states and take a clip's length from its
 * keys. Bad loads must name the file and the JSON pointer of the value at fault. Files have to be
 * written before the load that reads them.
 */
#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Both arguments are pasted in as raw JSON, so each must be a complete array. Up defaults to true,
// which lets a test tell a value read from the file from a plain false.
std::string AnimatorWith(const std::string& states, const std::string& transitions = "[]") {
    return R"({"type": "Animator", "triggers": ["Go"], "bools": {"Up": true}, "states": )" + states +
           R"(, "transitions": )" + transitions + "}";
}

// Two states, A at index 0 and B at index 1. The transition cases rely on those indices and on C
// and Z being absent.
constexpr const char* OneState =
    R"([{"name": "A", "clip": {"length": 1}}, {"name": "B", "clip": {"length": 1}}])";

TEST(AnimatorFile, ReadsParametersStatesAndTransitions) {
    Testing::EngineFixture engine;
    engine.Folder().Write("assets/anim/a.json", AnimatorWith(OneState, R"([
        {"from": "A", "to": "B", "trigger": "Go", "bool": "Up", "value": false, "blend": 0.2},
        {"from": "any", "to": "A", "atEnd": true}])"));
    auto loaded = engine.Services().assets->Load<Engine::Animator>("anim/a.json");
    ASSERT_TRUE(loaded) << loaded.GetError().ToString();
    const Engine::Animator& animator = *loaded.Value();
    ASSERT_EQ(animator.triggers.size(), 1u);
    EXPECT_EQ(animator.triggers[0].hash, Engine::AnimationController::StringToHash("Go"));
    ASSERT_EQ(animator.bools.size(), 1u);
    EXPECT_TRUE(animator.bools[0].defaultValue);
    // The JSON gives no defaultState, so the first state is taken.
    EXPECT_EQ(animator.defaultState, 0);
    ASSERT_EQ(animator.transitions.size(), 2u);
    const Engine::AnimatorTransition& first = animator.transitions[0];
    EXPECT_EQ(first.from, 0);
    EXPECT_EQ(first.to, 1);
    EXPECT_FLOAT_EQ(first.blend, 0.2f);
    // Naming both a trigger and a bool gives one transition two conditions. The bool is at index
    // 1, so the trigger comes first.
    ASSERT_EQ(first.conditions.size(), 2u);
    EXPECT_EQ(first.conditions[1].kind, Engine::AnimatorCondition::Kind::Bool);
    EXPECT_FALSE(first.conditions[1].value);
    // The name "any" stands for no single state and becomes a marker instead of an index, which is
    // why a state may not be called "any".
    EXPECT_EQ(animator.transitions[1].from, Engine::AnimatorTransition::AnyState);
}

TEST(AnimatorFile, ClipFilesAreSharedAndTakeTheirLengthFromTheirKeys) {
    Testing::EngineFixture engine;
    engine.Folder().Write("assets/anim/bob.json", R"({"type": "AnimationClip",
        "nodes": [{"path": "Hips", "position": [[0, 0, 0, 0], [0.8, 0, 1, 0]]}],
        "events": [{"time": 0.5, "method": "Tick", "arg": 1.5}, {"time": 0.25, "method": "Tock", "arg": "x"}]})");
    engine.Folder().Write(
        "assets/anim/a.json",
        AnimatorWith(R"([{"name": "A", "clip": "anim/bob.json"}, {"name": "B", "clip": "anim/bob.json"}])"));
    auto loaded = engine.Services().assets->Load<Engine::Animator>("anim/a.json");
    ASSERT_TRUE(loaded) << loaded.GetError().ToString();
    const Engine::Animator& animator = *loaded.Value();
    // Both states name one file, so they must point at the same clip, not at equal copies.
    EXPECT_EQ(animator.states[0].clip, animator.states[1].clip);
    const Engine::AnimationClip& clip = *animator.states[0].clip;
    // The clip gives no length. A key is time, x, y, z, and the last key's time is 0.8.
    EXPECT_FLOAT_EQ(clip.length, 0.8f);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].method, "Tock") << "events are kept in time order";
    EXPECT_EQ(std::get<float>(clip.events[1].argument), 1.5f);
    // Time 0.4 is halfway between the keys at 0 and 0.8, so y is halfway from 0 to 1. Time 2.0
    // lies past the last key, whose value holds.
    EXPECT_FLOAT_EQ(Engine::AnimationClip::Sample(clip.nodes[0].position, 0.4f).y, 0.5f);
    EXPECT_FLOAT_EQ(Engine::AnimationClip::Sample(clip.nodes[0].position, 2.0f).y, 1.0f);
}

TEST(AnimatorFile, BrokenFilesNameTheBadValue) {
    struct Case {
        std::string text;
        std::string file;
        std::string pointer;
    };
    const std::string a = "anim/bad.json";
    // Indices in the pointers count from zero: a time of -1 in the second position key is
    // "position/1/0". Where no single value is at fault the pointer stops at the container, as for
    // the three-number rotation key or the transition with nothing to set it off.
    const Case cases[] = {
        {R"({"type": "Clip", "states": []})", a, "/type"},
        {R"({"type": "Animator"})", a, "/states"},
        {R"({"type": "Animator", "states": [], "colour": 1})", a, "/colour"},
        {AnimatorWith(R"([{"name": "A", "clip": {"length": 1}, "speed": 2}])"), a, "/states/0/speed"},
        {AnimatorWith(R"([{"name": "A", "clip": {"length": 1}}, {"name": "A", "clip": {"length": 1}}])"), a,
         "/states/1/name"},
        {AnimatorWith(R"([{"name": "any", "clip": {"length": 1}}])"), a, "/states/0/name"},
        {AnimatorWith(R"([{"name": "A", "clip": {}}])"), a, "/states/0/clip"},
        {AnimatorWith(R"([{"name": "A", "clip": {"length": 0}}])"), a, "/states/0/clip/length"},
        {AnimatorWith(
             R"([{"name": "A", "clip": {"nodes": [{"path": "X", "position": [[0, 1, 2, 3], [-1, 0, 0, 0]]}]}}])"),
         a, "/states/0/clip/nodes/0/position/1/0"},
        {AnimatorWith(R"([{"name": "A", "clip": {"nodes": [{"path": "X", "rotation": [[0, 1, 2]]}]}}])"), a,
         "/states/0/clip/nodes/0/rotation/0"},
        {AnimatorWith(R"([{"name": "A", "clip": {"nodes": [{"path": "X"}]}}])"), a, "/states/0/clip/nodes/0"},
        {AnimatorWith(R"([{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "method": "M"}]}}])"), a,
         "/states/0/clip/events"},
        {AnimatorWith(
             R"([{"name": "A", "clip": {"length": 1, "events": [{"time": 0, "method": "M", "arg": [1]}]}}])"),
         a, "/states/0/clip/events/0/arg"},
        {AnimatorWith(R"([{"name": "A", "clip": "anim/none.json"}])"), a, "/states/0/clip"},
        {AnimatorWith(R"([{"name": "A", "clip": "anim/broken.json"}])"), "anim/broken.json",
         "/floats/0/keys"},
        {AnimatorWith(OneState, R"([{"from": "A", "to": "C", "trigger": "Go"}])"), a, "/transitions/0/to"},
        {AnimatorWith(OneState, R"([{"from": "Z", "to": "A", "trigger": "Go"}])"), a, "/transitions/0/from"},
        {AnimatorWith(OneState, R"([{"from": "A", "to": "B", "trigger": "Up"}])"), a,
         "/transitions/0/trigger"},
        {AnimatorWith(OneState, R"([{"from": "A", "to": "B"}])"), a, "/transitions/0"},
        {AnimatorWith(OneState, R"([{"from": "A", "to": "B", "trigger": "Go", "value": true}])"), a,
         "/transitions/0/value"},
        {AnimatorWith(OneState, R"([{"from": "A", "to": "B", "trigger": "Go", "blend": -1}])"), a,
         "/transitions/0/blend"},
        {R"({"type": "Animator", "triggers": ["Go", "Go"], "states": [{"name": "A", "clip": {"length": 1}}]})",
         a, "/triggers/1"},
        {R"({"type": "Animator", "defaultState": "B", "states": [{"name": "A", "clip": {"length": 1}}]})", a,
         "/defaultState"},
    };
    for (const Case& c : cases) {
        Testing::EngineFixture engine;
        // Written for every case, though one case refers to it. Its "keys" is a number instead of
        // an array, and the error must name this file, not the animator that refers to it.
        engine.Folder().Write(
            "assets/anim/broken.json",
            R"({"type": "AnimationClip", "floats": [{"path": ".", "property": "alpha", "keys": 3}]})");
        engine.Folder().Write("assets/" + a, c.text);
        auto loaded = engine.Services().assets->Load<Engine::Animator>(a);
        // A load that succeeds ends the whole test here, because there is no error to read below.
        // Wrong files or pointers are only noted, and the remaining cases still run.
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_EQ(loaded.GetError().file, c.file) << c.text;
        EXPECT_EQ(loaded.GetError().pointer, c.pointer) << c.text << "\n" << loaded.GetError().ToString();
    }
}

} // namespace
