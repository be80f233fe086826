#pragma once

#include "engine/scene/Ref.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Engine {

class Routine;
class Scene;
class SceneNode;
class SceneObject;
struct Contact;
struct Services;

// A piece of behaviour attached to one scene object. The engine calls the lifecycle hooks; their names
// start with "Engine" so they never clash with the game's own method names.
class Behaviour : public std::enable_shared_from_this<Behaviour> {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    SceneObject& Object() const { return *_object; }
    SceneNode& Node() const;
    Scene& GetScene() const;
    Services& GetServices() const;
    bool ActiveInScene() const;
    bool HasBegun() const { return _begun; }
    bool IsRemoved() const { return _removed; }

    // Runs a routine owned by this behaviour: its first step runs now, the rest in later frames; it
    // stops when the behaviour is removed.
    void StartRoutine(Routine routine);

    // Once the object is part of the scene (after a loader has set the fields).
    virtual void EngineCreated() {}
    // When the behaviour becomes active in the scene, and when it stops being so.
    virtual void EngineActivated() {}
    virtual void EngineDeactivated() {}
    // Before the first frame call, in the first frame in which the behaviour is active.
    virtual void EngineBegin() {}
    // Once per frame while active, in creation order. Behaviours that do not override it are called
    // once and then left out of the frame calls.
    virtual void EngineFrame() { _noFrameCall = true; }
    // When a collider of this object's body begins to touch another collider.
    virtual void EngineContactBegin(const Contact&) {}
    // When the application goes to the background (or is minimised, or loses focus), before saved
    // progress is written; and when it comes back.
    virtual void EngineAppSuspended() {}
    virtual void EngineAppResumed() {}
    // Just before the behaviour goes (object removed, behaviour removed or scene unloaded).
    virtual void EngineRemoved() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* _object = nullptr;
    bool _created = false;
    bool _active = false;
    bool _begun = false;
    bool _removed = false;
    bool _noFrameCall = false;
    // Its place in the scene's creation order, which the frame calls follow.
    uint64_t _creationOrder = 0;
    // Where the scene files it among the behaviours of its type.
    static constexpr size_t NotFiled = ~size_t{0};
    size_t _typeSlot = NotFiled;
};

template <class T> std::weak_ptr<T> HandleOf(T& behaviour) requires std::is_base_of_v<Behaviour, T> {
    return std::weak_ptr<T>(std::static_pointer_cast<T>(behaviour.shared_from_this()));
}

} // namespace Engine
