/*
 * Queues screenshot paths until a finished frame arrives, then writes that one frame to each of
 * them.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace Engine {

void ScreenCapture::Request(std::filesystem::path path) {
    _requests.push_back(std::move(path));
}

int ScreenCapture::WriteRequested(const FrameImage& frame) {
    int written = 0;
    for (const auto& path : _requests) {
        if (WritePng(path, frame))
            ++written;
        else
            Log::Error("screen capture could not write " + path.string());
    }
    // Failed paths are dropped too, so a bad path isn't tried again every frame.
    _requests.clear();
    return written;
}

} // namespace Engine
