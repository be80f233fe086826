/*
 * Checks that both sides are positive and the buffer holds exactly width times height times 4
 * bytes before the encoder reads it: 24 for 2x3.
 */
#include "engine/render/PngFile.h"

#include <stb/stb_image_write.h>

namespace Engine {

bool WritePng(const std::filesystem::path& path, const FrameImage& image) {
    return image.size.x > 0 && image.size.y > 0 &&
           image.rgba.size() == static_cast<size_t>(image.size.x) * image.size.y * 4 &&
           stbi_write_png(path.string().c_str(), image.size.x, image.size.y, 4, image.rgba.data(),
                          image.size.x * 4) != 0;
}

} // namespace Engine
