// An animator or an animation clip file, loaded as each.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = "fuzz/animation.json";
    Fuzz::WriteAsset(path, data, size);
    std::unique_ptr<Engine::Runtime> runtime = Fuzz::MakeRuntime();
    (void)runtime->Assets().Load<Engine::Animator>(path);
    // A second runtime, so the clip load doesn't go through the one that has just loaded this path
    // as an animator.
    std::unique_ptr<Engine::Runtime> second = Fuzz::MakeRuntime();
    (void)second->Assets().Load<Engine::AnimationClip>(path);
    // Failed loads are fine here; the input is handled once both have returned.
    return 0;
}
