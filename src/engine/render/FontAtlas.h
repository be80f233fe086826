#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <vector>

namespace Engine {

// DejaVu Sans, regular and bold, rasterised once into one single-channel bitmap (regular in the top
// half, bold in the bottom half) for characters 32 to 255 and the few symbols the screens draw (arrows,
// stars, a heart: ExtraRanges). Needs no GL; the renderer uploads Pixels().
class FontAtlas {
public:
    static constexpr int Width = 1024;
    static constexpr int Height = 1024;
    // Glyphs are baked for this line height in pixels and scaled to the size drawn.
    static constexpr float BakedSize = 48.0f;
    static constexpr uint32_t FirstChar = 32;
    static constexpr uint32_t CharCount = 224;
    // Symbols past Latin-1, as runs of code points: the triangles and pointers from U+25B2 to U+25C4,
    // the stars U+2605 and U+2606, the hearts U+2661 to U+2665.
    struct CodepointRange {
        uint32_t first;
        uint32_t count;
    };
    static constexpr std::array<CodepointRange, 3> ExtraRanges{{{0x25B2, 19}, {0x2605, 2}, {0x2661, 5}}};

    // A glyph placed at a pen position: a box in y-up pixels relative to the baseline and its atlas uvs.
    struct GlyphQuad {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
    };

    // Where the faces live inside the assets folder: fonts travel with the game, never from the system.
    static constexpr const char* AssetFolder = "fonts";

    // Reads the two faces from `folder`; a face that cannot be read is logged and draws nothing.
    explicit FontAtlas(const std::filesystem::path& folder);

    bool HasFace(bool bold) const { return _faces[bold ? 1 : 0].loaded; }
    // The glyph for a code point at line height `size`; characters outside the atlas show as '?'.
    GlyphQuad Glyph(bool bold, uint32_t codepoint, float size) const;
    // Distance from the top of a line to its baseline, at line height `size`.
    float Ascent(bool bold, float size) const;
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

private:
    struct BakedChar {
        float x0, y0, x1, y1; // atlas texels
        float xoff, yoff, xadvance;
    };
    struct Face {
        bool loaded = false;
        float ascent = 0.0f; // at BakedSize
        std::array<BakedChar, CharCount> chars{};
        std::map<uint32_t, BakedChar> extra;
    };

    void Bake(const std::filesystem::path& file, Face& face, int rowOffset);
    // Bakes a run of code points into rows from `row` (of the face's half); returns the next free row,
    // or -1 when they do not fit.
    int BakeRange(const std::vector<unsigned char>& data, Face& face, int rowOffset, int row,
                  CodepointRange range);

    std::vector<uint8_t> _pixels;
    std::array<Face, 2> _faces;
};

} // namespace Engine
