#pragma once

#include "engine/core/Result.h"
#include "engine/render/FrameImage.h"

#include <filesystem>

namespace Engine {

// Writes a picture as a PNG file. The error's message says why not: an empty picture, or the path and
// the system's reason.
Status WritePng(const std::filesystem::path& path, const FrameImage& image);

} // namespace Engine
