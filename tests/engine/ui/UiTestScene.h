#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace UiTests {

// Writes every pointer notification it gets as "<object>:<what>".
struct PointerJournal : Engine::Behaviour, Engine::PointerHandler {
    std::vector<std::string>* journal = nullptr;
    void Note(const std::string& what) {
        if (journal)
            journal->push_back(Object().Name() + ":" + what);
    }
    void OnPointerEnter() override { Note("enter"); }
    void OnPointerExit() override { Note("exit"); }
    void OnPointerClick() override { Note("click"); }
};

// The real headless engine with one canvas, for building small layouts in code and pointing at them.
class UiScene : public Testing::EngineFixture {
public:
    UiScene() : canvas(Scene().CreateObject("Canvas")) { canvas.AddBehaviour<Engine::Canvas>(); }

    Engine::Input& GetInput() { return *Services().input; }

    // A widget with a rectangle in reference pixels (from the bottom-left of its parent's rectangle).
    Engine::SceneObject& Widget(const std::string& name, glm::vec2 min, glm::vec2 max,
                                Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = Scene().CreateObject(name, &(parent ? *parent : canvas).Node());
        auto& rect = object.AddBehaviour<Engine::UiRect>();
        rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
        rect.offsetMin = min;
        rect.offsetMax = max;
        return object;
    }
    // A widget with an image that takes the pointer and a journal of what it was told.
    Engine::SceneObject& Control(const std::string& name, glm::vec2 min, glm::vec2 max,
                                 Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = Widget(name, min, max, parent);
        object.AddBehaviour<Engine::Image>();
        object.AddBehaviour<PointerJournal>().journal = &journal;
        return object;
    }

    void MoveTo(glm::vec2 point) {
        GetInput().QueueMove(point);
        Step();
    }
    void Tap(glm::vec2 point) {
        GetInput().QueuePress(point);
        Step();
        GetInput().QueueRelease();
        Step();
    }

    Engine::SceneObject& canvas;
    std::vector<std::string> journal;
};

} // namespace UiTests
