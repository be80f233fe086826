#pragma once

#include "engine/render/FrameImage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// Screenshots: a request made during a frame is written as a PNG of that frame once it is drawn,
// at the window's resolution. Reached through Services::capture (absent when nothing is drawn).
class ScreenCapture {
public:
    void Request(std::filesystem::path path);
    bool HasRequests() const { return !_requests.empty(); }
    // Writes every pending request from `frame` and forgets them; a file that cannot be written is
    // logged as an error and kept among the failures. Returns how many files were written.
    int WriteRequested(const FrameImage& frame);
    // Why each file that could not be written was not, naming its path, in the order they failed.
    const std::vector<std::string>& Failures() const { return _failures; }

private:
    std::vector<std::filesystem::path> _requests;
    std::vector<std::string> _failures;
};

} // namespace Engine
