#include "engine/render/PngFile.h"

#include "engine/core/OutputFile.h"

#include <stb/stb_image_write.h>

#include <string>

namespace Engine {

Status WritePng(const std::filesystem::path& path, const FrameImage& image) {
    if (image.size.x <= 0 || image.size.y <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.size.x) * image.size.y * 4)
        return Error{path.string(), "", "there is no picture to write"};
    // Encoded in memory and then written, so that a write that fails is told apart from one that did not.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, image.size.x, image.size.y, 4, image.rgba.data(),
                               image.size.x * 4) == 0)
        return Error{path.string(), "", "the picture could not be encoded"};
    return WriteWholeFile(path, png);
}

} // namespace Engine
