/*
 * Supplies the types and the small asset setup that loader tests share. RegisterTestTypes ties
 * JSON names to the fields and methods of Settings, Marker and Mover, and AssetFiles registers
 * them on construction, so a test can write files and load them at once. Marker notes the calls
 * made on it in a journal the test provides.
 */
#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CallList.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Services.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace AssetTests {

using namespace Engine;

// Covers the kinds of field a data asset may meet: fallback lets one asset refer to another, even
// to itself, anchor refers to a scene object, and stages is registered to be read on use.
struct Settings {
    float gravity = 0.0f;
    int level = 0;
    std::string title;
    std::shared_ptr<Settings> fallback;
    Ref<SceneObject> anchor;
    std::vector<std::shared_ptr<Template>> stages;
};

// Records the calls a layout makes on it.
class Marker : public Behaviour {
public:
    std::string label;
    // Not owned, and must outlive the marker's calls. While it is null, calls leave no trace.
    std::vector<std::string>* journal = nullptr;

    void Hit() { Note("Hit"); }
    void Add(int amount) { Note("Add " + std::to_string(amount)); }
    void Show(bool shown) { Note(shown ? "Show true" : "Show false"); }
    // Noted in whole tenths, cut off rather than rounded: 0.5 becomes "Volume 5" and 0.25 becomes
    // "Volume 2".
    void Volume(float volume) { Note("Volume " + std::to_string(static_cast<int>(volume * 10))); }
    void Label(const std::string& text) { Note("Label " + text); }

private:
    // An entry carries the object's name first, so Add(3) on an object named Door is noted as
    // "Door.Add 3".
    void Note(const std::string& call) {
        if (journal)
            journal->push_back(Object().Name() + "." + call);
    }
};

class Mover : public Behaviour {
public:
    float speed = 0.0f;
    int count = 0;
    bool enabled = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{0.0f};
    Ref<SceneObject> target;
    Ref<SceneNode> node;
    Ref<Marker> marker;
    std::vector<Ref<SceneObject>> points;
    std::shared_ptr<Settings> settings;
    CallList onDone;
    // Not registered as a field, so a file cannot set it.
    int createdCalls = 0;

    void EngineCreated() override { ++createdCalls; }
};

inline void RegisterTestTypes(TypeRegistry& types) {
    types.Asset<Settings>("Settings")
        .Field("gravity", &Settings::gravity)
        .Field("level", &Settings::level)
        .Field("title", &Settings::title)
        .Field("fallback", &Settings::fallback)
        .Field("anchor", &Settings::anchor)
        .FieldReadOnUse("stages", &Settings::stages);
    types.Behaviour<Marker>("Marker")
        .Field("label", &Marker::label)
        .Method("Hit", &Marker::Hit)
        .Method("Add", &Marker::Add)
        .Method("Show", &Marker::Show)
        .Method("Volume", &Marker::Volume)
        .Method("Label", &Marker::Label);
    types.Behaviour<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("enabled", &Mover::enabled)
        .Field("label", &Mover::label)
        .Field("offset", &Mover::offset)
        .Field("tint", &Mover::tint)
        .Field("target", &Mover::target)
        .Field("node", &Mover::node)
        .Field("marker", &Mover::marker)
        .Field("points", &Mover::points)
        .Field("settings", &Mover::settings)
        .Field("onDone", &Mover::onDone);
}

// An assets folder of the test's own, the loader over it and an empty scene to build into.
struct AssetFiles {
    AssetFiles() { RegisterTestTypes(types); }

    void Write(const std::string& path, const std::string& text) const { folder.Write(path, text); }

    // Builds a scene file and attaches its objects, as the engine does on a scene load.
    std::vector<SceneObject*> LoadScene(const std::string& path) {
        // An error is recorded as a test failure and gives an empty list, so callers should check
        // the size before indexing.
        Result<std::vector<std::shared_ptr<SceneObject>>> roots = assets.BuildScene(path, scene);
        std::vector<SceneObject*> attached;
        if (!roots) {
            ADD_FAILURE() << roots.GetError().ToString();
            return attached;
        }
        for (const auto& root : roots.Value())
            attached.push_back(&scene.Attach(root));
        return attached;
    }

    // The order of these members matters: the database is built from the folder and the types, and
    // the scene from the services, so each must come after what it uses.
    Testing::TempDir folder;
    TypeRegistry types;
    AssetDatabase assets{folder.Path(), types};
    Services services;
    Scene scene{services};
};

} // namespace AssetTests
