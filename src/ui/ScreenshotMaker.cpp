/*
 * On the S key, builds a file name from the local clock, makes sure the folder exists and hands
 * the full path to the screen capture service.
 */
#include "ui/ScreenshotMaker.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/ScreenCapture.h"

#include <system_error>

namespace Prairie {

void ScreenshotMaker::Register(Engine::TypeRegistry& types) {
    types.Behaviour<ScreenshotMaker>("ScreenshotMaker")
        .Field("screenshotFolder", &ScreenshotMaker::screenshotFolder);
}

// The numbers are not padded: 5 minutes 7 seconds gives "scr_5_7.png". The hour is left out, so
// the same minute and second of another hour gives the same name.
std::string ScreenshotMaker::FileName(const std::tm& time) {
    return "scr_" + std::to_string(time.tm_min) + "_" + std::to_string(time.tm_sec) + ".png";
}

std::filesystem::path ScreenshotMaker::DefaultFolder() {
    return Engine::PrefsStore::DefaultFile().parent_path() / "screenshots";
}

void ScreenshotMaker::EngineFrame() {
    Engine::Services& services = GetServices();
    if (!services.input || !services.input->KeyWentDown(Engine::Key::S) || !services.capture)
        return;
    // One reading of the clock, so minute and second belong to the same moment.
    const std::tm now = services.clock->Now();
    const std::filesystem::path folder =
        screenshotFolder.empty() ? DefaultFolder() : std::filesystem::path(screenshotFolder);
    // With an error code the call reports failure without throwing, and the capture is requested
    // either way.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    services.capture->Request(folder / FileName(now));
}

} // namespace Prairie
