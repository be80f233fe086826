#pragma once

namespace Prairie {

// An empty step of the pipeline, kept in its place after the input system.
class ProcessInputSystem {
public:
    void Run() {}
};

} // namespace Prairie
