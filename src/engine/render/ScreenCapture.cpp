/*
 * Queues screenshot paths and writes the one given frame to each, clearing the queue even when a
 * write fails, so failed requests are not retried.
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
        const Status status = WritePng(path, frame);
        if (status) {
            ++written;
            continue;
        }
        // Failures outlive the queue and build up over later calls.
        _failures.push_back("screenshot: " + status.GetError().message);
        Log::Error(_failures.back());
    }
    _requests.clear();
    return written;
}

} // namespace Engine
