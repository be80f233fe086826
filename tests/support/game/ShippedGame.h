#pragma once

#include "engine/app/Runtime.h"
#include "support/EngineFixture.h"

#include <cstdint>
#include <memory>

namespace Testing {

// The shipped game as a fresh install runs it: the real engine on the shipped assets folder, saved
// progress of its own in a temporary folder, the game's types registered. Headless; a test that
// draws adds its renderer or window modules. `offline` keeps banners from arriving mid-picture.
class ShippedGame {
public:
    explicit ShippedGame(uint32_t seed = 1, bool offline = false);
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    Engine::Runtime& Runtime() { return *_runtime; }
    Engine::Services& Services() { return _runtime->GetServices(); }
    Engine::Scene& Scene() { return _runtime->CurrentScene(); }
    const TempDir& Folder() const { return _folder; }

private:
    TempDir _folder;
    std::unique_ptr<Engine::Runtime> _runtime;
};

} // namespace Testing
