#pragma once

#include <string>

namespace Engine {

// A behaviour whose values animation clips may drive besides node placement (an image's "alpha",
// say). A clip's float channel names the object and the property; the controller hands each sampled
// value to every Animatable behaviour of that object.
class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void SetAnimatedValue(const std::string& property, float value) = 0;

protected:
    Animatable() = default;
    Animatable(const Animatable&) = default;
    Animatable& operator=(const Animatable&) = default;
};

} // namespace Engine
