#include "engine/physics/detail/LibraryMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace Engine::PhysicsDetail {

namespace {

void* AllocateOrThrow(size_t size) {
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

void Release(void* memory) {
    std::free(memory);
}

} // namespace

LibraryMemory::LibraryMemory() {
    // The library's default takes from and gives back to the same heap, so blocks taken before this
    // are freed correctly after it.
    static const bool installed = [] {
        btAlignedAllocSetCustom(&AllocateOrThrow, &Release);
        return true;
    }();
    (void)installed;
}

} // namespace Engine::PhysicsDetail
