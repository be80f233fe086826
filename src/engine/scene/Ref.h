#pragma once

#include <cstddef>
#include <memory>

namespace Engine {

// A weak handle to something the scene owns (a scene object, its node, a behaviour). It reads as none
// once its target has been removed, so it may be kept across frames; the pointer it gives may be used
// only within the current call.
//
// The scene is used from one thread, so a target that has not expired is alive: the handle keeps the
// plain pointer beside the weak one and reading it costs one load and test instead of a lock.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Any scene-owned target can be turned into a handle (it must already be owned by the scene).
    Ref(T* target) {
        if (target) {
            _target = HandleOf(*target);
            _pointer = _target.lock().get();
        }
    }
    template <class U> Ref(const Ref<U>& other) : _target(other.Weak()), _pointer(_target.lock().get()) {}
    explicit Ref(std::weak_ptr<T> target) : _target(std::move(target)), _pointer(_target.lock().get()) {}

    T* Get() const { return _target.expired() ? nullptr : _pointer; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !_target.expired(); }
    bool IsPresent() const { return !_target.expired(); }
    void Reset() {
        _target.reset();
        _pointer = nullptr;
    }
    const std::weak_ptr<T>& Weak() const { return _target; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::weak_ptr<T> _target;
    T* _pointer = nullptr;
};

// Every handle-able type provides HandleOf(T&) -> std::weak_ptr<T>; see SceneObject.h and Behaviour.h.

} // namespace Engine
