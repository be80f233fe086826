#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"

#include <stb/stb_image_write.h>

namespace Engine {

void ScreenCapture::Request(std::filesystem::path path) {
    _requests.push_back(std::move(path));
}

int ScreenCapture::WriteRequested(const FrameImage& frame) {
    int written = 0;
    for (const auto& path : _requests) {
        const bool ok = frame.size.x > 0 && frame.size.y > 0 &&
                        frame.rgba.size() == static_cast<size_t>(frame.size.x) * frame.size.y * 4 &&
                        stbi_write_png(path.string().c_str(), frame.size.x, frame.size.y, 4,
                                       frame.rgba.data(), frame.size.x * 4) != 0;
        if (ok)
            ++written;
        else
            Log::Error("screen capture could not write " + path.string());
    }
    _requests.clear();
    return written;
}

} // namespace Engine
