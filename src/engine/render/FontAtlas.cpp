/*
 * Bakes two font faces into one shared bitmap and turns code points into placed, textured boxes.
 * The constructor gives each face its own half; Bake lays down the main character block first,
 * then BakeRange stacks each symbol run below it, handing on the next free row. Glyph and Ascent
 * afterwards only read the tables this left, scaling from BakedSize to the size asked for.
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
    // The empty test must come first, since the font calls read header bytes from the buffer.
    if (data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        Log::Error("font could not be read: " + file.string());
        return;
    }
    std::array<stbtt_bakedchar, CharCount> baked{};
    unsigned char* target = _pixels.data() + static_cast<size_t>(rowOffset) * Width;
    int row = stbtt_BakeFontBitmap(data.data(), 0, BakedSize, target, Width, Height / 2, FirstChar, CharCount,
                                   baked.data());
    // A positive result is the first unused row; zero or less means not every character fitted.
    if (row <= 0) {
        Log::Error("font does not fit its atlas: " + file.string());
        return;
    }
    for (uint32_t i = 0; i < CharCount; ++i) {
        const stbtt_bakedchar& c = baked[i];
        // Baked rows count from the target's start, so the face's offset is added: row 1 of the
        // bold half becomes 513.
        face.chars[i] = {
            float(c.x0), float(c.y0 + rowOffset), float(c.x1), float(c.y1 + rowOffset), c.xoff, c.yoff,
            c.xadvance};
    }
    for (const CodepointRange& range : ExtraRanges) {
        row = BakeRange(data, face, rowOffset, row, range);
        if (row < 0) {
            Log::Error("the font's symbols do not fit its atlas: " + file.string());
            // Runs baked so far stay usable and the face still loads; symbols left out show as
            // '?'.
            break;
        }
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    face.ascent = float(ascent) * stbtt_ScaleForPixelHeight(&info, BakedSize);
    // Set last, so an earlier return leaves the face unloaded and Glyph gives an empty quad.
    face.loaded = true;
}

int FontAtlas::BakeRange(const std::vector<unsigned char>& data, Face& face, int rowOffset, int row,
                         CodepointRange range) {
    constexpr int MaxSymbols = 32;
    std::array<stbtt_bakedchar, MaxSymbols> baked{};
    if (range.count > MaxSymbols || row + 1 >= Height / 2)
        return -1;
    unsigned char* target = _pixels.data() + static_cast<size_t>(rowOffset + row) * Width;
    // The height passed is what remains of this half, so the regular face cannot spill into the
    // bold one.
    const int used =
        stbtt_BakeFontBitmap(data.data(), 0, BakedSize, target, Width, Height / 2 - row,
                             static_cast<int>(range.first), static_cast<int>(range.count), baked.data());
    if (used <= 0)
        return -1;
    for (uint32_t i = 0; i < range.count; ++i) {
        const stbtt_bakedchar& c = baked[i];
        const int top = rowOffset + row;
        face.extra[range.first + i] = {float(c.x0), float(c.y0 + top), float(c.x1), float(c.y1 + top), c.xoff,
                                       c.yoff,      c.xadvance};
    }
    // Both numbers count from the top of the half: starting at row 200 and using 50 returns 250.
    return row + used;
}

FontAtlas::GlyphQuad FontAtlas::Glyph(bool bold, uint32_t codepoint, float size) const {
    const Face& face = _faces[bold ? 1 : 0];
    if (!face.loaded)
        return {};
    const auto symbol = face.extra.find(codepoint);
    // After this the index into chars is always in range: 'A' (65) reads entry 33, while a found
    // symbol never uses it.
    if (symbol == face.extra.end() && (codepoint < FirstChar || codepoint >= FirstChar + CharCount))
        codepoint = '?';
    const BakedChar& c = symbol != face.extra.end() ? symbol->second : face.chars[codepoint - FirstChar];
    const float scale = size / BakedSize;
    const glm::vec2 texel{1.0f / Width, 1.0f / Height};
    GlyphQuad quad;
    // Baked offsets run downwards from the baseline; screen pixels run upwards.
    quad.min = glm::vec2(c.xoff, -(c.yoff + (c.y1 - c.y0))) * scale;
    // With yoff -35 and a box 36 texels high, at size 24 the glyph spans -0.5 to 17.5 around the
    // baseline.
    quad.max = glm::vec2(c.xoff + (c.x1 - c.x0), -c.yoff) * scale;
    quad.uvMin = glm::vec2(c.x0, c.y1) * texel;
    quad.uvMax = glm::vec2(c.x1, c.y0) * texel;
    quad.advance = c.xadvance * scale;
    return quad;
}

float FontAtlas::Ascent(bool bold, float size) const {
    return _faces[bold ? 1 : 0].ascent * size / BakedSize;
}

} // namespace Engine
