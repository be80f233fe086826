#pragma once

#include "engine/render/FrameImage.h"

#include <filesystem>

namespace Engine {

// Writes a picture as a PNG file; false when the picture is empty or the file cannot be written.
bool WritePng(const std::filesystem::path& path, const FrameImage& image);

} // namespace Engine
