#pragma once

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Services.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <functional>

namespace Prairie {

// Wraps a handler of an SDK notification so that it runs on the main thread, and only while the
// behaviour that owns it is still in the scene. The SDK may call the result from any thread.
template <class B> std::function<void()> OnMainThread(B& owner, void (B::*handler)()) {
    Engine::MainThreadQueue* queue = owner.GetServices().mainThread;
    const Engine::Ref<B> target = &owner;
    return [queue, target, handler] {
        queue->Post([target, handler] {
            if (B* live = target.Get())
                (live->*handler)();
        });
    };
}

} // namespace Prairie
