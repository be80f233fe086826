// A game scene file: validated (which builds it and checks its entry behaviour), then built into a
// running scene and stepped for a few frames.
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = "fuzz/scene.json";
    Fuzz::WriteAndValidate(path, data, size);

    std::unique_ptr<Engine::Runtime> runtime = Fuzz::MakeRuntime();
    auto built = runtime->Assets().BuildScene(path, runtime->CurrentScene());
    if (!built)
        return 0;
    for (const std::shared_ptr<Engine::SceneObject>& root : built.Value())
        runtime->CurrentScene().Attach(root);
    for (int frame = 0; frame < 10; ++frame)
        runtime->Frame(1.0f / 30.0f);
    return 0;
}
