// A template or level file as an author hands it over: loaded, validated, and when it is a playable
// level, played by the bot for two hundred frames (seven seconds of game).
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzSupport.h"
#include "tools/PlaySession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = "fuzz/input.json";
    Fuzz::WriteAndValidate(path, data, size);

    std::unique_ptr<Engine::Runtime> runtime = Fuzz::MakeRuntime();
    Prairie::SessionOptions options;
    options.level = path;
    options.autoplay = true;
    options.fresh = true;
    Prairie::PlaySession session(*runtime, options);
    if (!session.Begin())
        return 0;
    for (int frame = 0; frame < 200; ++frame) {
        session.BeforeFrame();
        runtime->Frame(1.0f / 30.0f);
        if (!session.AfterFrame())
            break;
    }
    (void)session.Summary();
    return 0;
}
