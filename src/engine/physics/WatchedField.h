#pragma once

namespace Engine {

// A field of a physics behaviour that code may set at any time. Setting it tells the behaviour, which
// tells the physics world, so that a step takes over the behaviours whose fields were set instead of
// reading the fields of every behaviour in the world. It reads as the value it holds.
template <class T, class Owner> class WatchedField {
public:
    WatchedField(Owner& owner, const T& value) : _owner(owner), _value(value) {}
    WatchedField(const WatchedField&) = delete;

    WatchedField& operator=(const WatchedField& other) { return *this = other._value; }
    WatchedField& operator=(const T& value) {
        _value = value;
        _owner.FieldSet();
        return *this;
    }

    operator const T&() const { return _value; }
    const T& Get() const { return _value; }
    // Also for value types whose comparison is a template, which would not convert the field first.
    bool operator==(const T& other) const { return _value == other; }

private:
    Owner& _owner;
    T _value;
};

} // namespace Engine
