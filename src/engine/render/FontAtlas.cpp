/*
 * Bakes two fonts into one bitmap at a fixed size, then answers glyph and ascent queries by
 * scaling the baked numbers. The constructor gives each face its own half of the rows. Bake marks
 * a face as loaded last, so one that failed on the way yields empty quads and a zero ascent, and
 * the other face still works.
 */
#include "engine/render/FontAtlas.h"

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"

#include <stb/stb_truetype.h>

namespace Engine {

FontAtlas::FontAtlas(const std::filesystem::path& folder) : _pixels(static_cast<size_t>(Width) * Height, 0) {
    Bake(folder / "DejaVuSans.ttf", _faces[0], 0);
    Bake(folder / "DejaVuSans-Bold.ttf", _faces[1], Height / 2);
}

void FontAtlas::Bake(const std::filesystem::path& file, Face& face, int rowOffset) {
    const FileContents contents = ReadWholeFile(file);
    const std::vector<unsigned char> data(contents.text.begin(), contents.text.end());
    stbtt_fontinfo info;
    if (data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        Log::Error("font could not be read: " + file.string());
        return;
    }
    std::array<stbtt_bakedchar, CharCount> baked{};
    unsigned char* target = _pixels.data() + static_cast<size_t>(rowOffset) * Width;
    // The result is positive only when every character fitted; zero or a negative count means some
    // were left out, and then the whole face is refused.
    if (stbtt_BakeFontBitmap(data.data(), 0, BakedSize, target, Width, Height / 2, FirstChar, CharCount,
                             baked.data()) <= 0) {
        Log::Error("font does not fit its atlas: " + file.string());
        return;
    }
    for (uint32_t i = 0; i < CharCount; ++i) {
        const stbtt_bakedchar& c = baked[i];
        // The bake counts rows from the top of its own half; adding rowOffset turns them into
        // atlas rows, so row 10 of the bold face becomes 522.
        face.chars[i] = {
            float(c.x0), float(c.y0 + rowOffset), float(c.x1), float(c.y1 + rowOffset), c.xoff, c.yoff,
            c.xadvance};
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    face.ascent = float(ascent) * stbtt_ScaleForPixelHeight(&info, BakedSize);
    face.loaded = true;
}

FontAtlas::GlyphQuad FontAtlas::Glyph(bool bold, uint32_t codepoint, float size) const {
    const Face& face = _faces[bold ? 1 : 0];
    if (!face.loaded)
        return {};
    if (codepoint < FirstChar || codepoint >= FirstChar + CharCount)
        codepoint = '?';
    const BakedChar& c = face.chars[codepoint - FirstChar];
    const float scale = size / BakedSize;
    const glm::vec2 texel{1.0f / Width, 1.0f / Height};
    GlyphQuad quad;
    // Baked offsets run downwards from the baseline; screen pixels run upwards.
    quad.min = glm::vec2(c.xoff, -(c.yoff + (c.y1 - c.y0))) * scale;
    quad.max = glm::vec2(c.xoff + (c.x1 - c.x0), -c.yoff) * scale;
    // Atlas rows grow downwards, so the bottom of the quad takes the larger row, y1, and the glyph
    // stands upright.
    quad.uvMin = glm::vec2(c.x0, c.y1) * texel;
    quad.uvMax = glm::vec2(c.x1, c.y0) * texel;
    quad.advance = c.xadvance * scale;
    return quad;
}

float FontAtlas::Ascent(bool bold, float size) const {
    return _faces[bold ? 1 : 0].ascent * size / BakedSize;
}

} // namespace Engine
