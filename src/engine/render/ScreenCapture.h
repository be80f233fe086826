#pragma once

#include "engine/render/FrameImage.h"

#include <filesystem>
#include <vector>

namespace Engine {

// Screenshots: a request made during a frame is written as a PNG of that frame once it is drawn,
// at the window's resolution. Reached through Services::capture (absent when nothing is drawn).
class ScreenCapture {
public:
    void Request(std::filesystem::path path);
    bool HasRequests() const { return !_requests.empty(); }
    // Writes every pending request from `frame` and forgets them; a file that cannot be written is
    // logged as an error. Returns how many files were written.
    int WriteRequested(const FrameImage& frame);

private:
    std::vector<std::filesystem::path> _requests;
};

} // namespace Engine
