#pragma once

namespace Engine::PhysicsDetail {

// Makes the physics library take its memory by the rule the rest of the program keeps: a failed
// allocation throws std::bad_alloc, which ends the run with the crash report, instead of handing the
// library a null pointer it would write through. Constructed before anything of the library's.
struct LibraryMemory {
    LibraryMemory();
};

} // namespace Engine::PhysicsDetail
