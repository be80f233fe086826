/*
 * Turns rectangles and text into one list of coloured triangles in screen pixels, with y pointing
 * up. DrawText breaks its text into lines, places the block in the rectangle and adds a quad for
 * each visible glyph, while FillRect adds one plain quad. Measuring and drawing decode the text
 * and look up glyphs in the same way, so wrapping and alignment match what is painted. Nothing
 * touches GL here; vertices pile up in call order, and later shapes cover earlier ones.
 */
#include "engine/render/ScreenPainter.h"

#include "engine/render/FontAtlas.h"

#include <string>

namespace Engine {

namespace {
// Lines of text sit this far apart, in line heights.
constexpr float LineSpacing = 1.15f;

// Decodes one UTF-8 sequence at `at` and moves past it; a broken sequence gives '?'.
uint32_t NextCodepoint(std::string_view text, size_t& at) {
    // The caller makes sure that `at` is inside the text. At least this one byte is consumed, so
    // loops over the text always end.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    uint32_t codepoint = 0;
    // The lead byte tells how many bytes follow and holds the top bits. For C3 A9 one byte
    // follows: 3 shifted left by 6, plus 0x29, gives 0xE9, an e with an acute accent.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        codepoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        codepoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        codepoint = lead & 0x07;
    } else {
        return '?';
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence isn't consumed, so the next call starts at it and a
        // good character after a cut-off one survives.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return '?';
        codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return codepoint;
}

// Breaks text into lines at newlines and, where a line would be wider than maxWidth, at spaces.
std::vector<std::string_view> WrapLines(std::string_view text, float maxWidth, const ScreenPainter& painter,
                                        float size, bool bold) {
    // The lines are views into the caller's text, which must outlive them.
    std::vector<std::string_view> lines;
    size_t paragraphStart = 0;
    // The test is <= so that empty text, or text ending in a newline, still gives a last empty
    // line. The result therefore holds at least one line.
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string_view::npos)
            paragraphEnd = text.size();
        std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        // A maxWidth of 0 or less turns wrapping off and leaves only the newlines.
        while (maxWidth > 0.0f && painter.MeasureText(paragraph, size, bold) > maxWidth) {
            size_t cut = std::string_view::npos;
            // Finds the last space before which the text still fits, measuring from the start of
            // the paragraph each time.
            for (size_t space = paragraph.find(' '); space != std::string_view::npos;
                 space = paragraph.find(' ', space + 1)) {
                if (painter.MeasureText(paragraph.substr(0, space), size, bold) > maxWidth)
                    break;
                cut = space;
            }
            // The first word alone is too wide, so break right after it. If there is no space at
            // all, the word stays whole and sticks out of the rectangle.
            if (cut == std::string_view::npos)
                cut = paragraph.find(' ');
            if (cut == std::string_view::npos)
                break;
            lines.push_back(paragraph.substr(0, cut));
            // Skips the space it broke at, so the next line doesn't start with it.
            paragraph = paragraph.substr(cut + 1);
        }
        lines.push_back(paragraph);
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}
} // namespace

void ScreenPainter::FillRect(const ScreenRect& rect, const glm::vec4& color) {
    // Empty or inverted rectangles and invisible colours add no vertices.
    if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y || color.a <= 0.0f)
        return;
    const ScreenVertex a{rect.min, {0, 0}, color, 0.0f};
    const ScreenVertex b{{rect.max.x, rect.min.y}, {0, 0}, color, 0.0f};
    const ScreenVertex c{rect.max, {0, 0}, color, 0.0f};
    const ScreenVertex d{{rect.min.x, rect.max.y}, {0, 0}, color, 0.0f};
    // Two triangles sharing the diagonal from a to c, as the renderer draws plain triangles
    // without indices.
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
}

float ScreenPainter::MeasureText(std::string_view text, float size, bool bold) const {
    float width = 0.0f;
    // NextCodepoint moves `at` on, so the loop has no step of its own.
    for (size_t at = 0; at < text.size();)
        width += _fonts.Glyph(bold, NextCodepoint(text, at), size).advance;
    return width;
}

void ScreenPainter::DrawText(std::string_view text, const ScreenRect& rect, const TextStyle& style) {
    if (text.empty() || style.size <= 0.0f || style.color.a <= 0.0f)
        return;
    const float width = rect.max.x - rect.min.x;
    const std::vector<std::string_view> lines = WrapLines(text, width, *this, style.size, style.bold);
    const float lineAdvance = style.size * LineSpacing;
    // The last line adds its height but no gap below it. Three lines at size 32 advance by 36.8
    // each and take 32 + 73.6 = 105.6 pixels; WrapLines gives at least one line, so the
    // subtraction can't wrap round.
    const float blockHeight = style.size + lineAdvance * static_cast<float>(lines.size() - 1);

    float top = rect.max.y;
    // Centres the block: 105.6 pixels of text in a rectangle from 0 to 200 start at 152.8 and end
    // at 47.2.
    if (style.verticalAlign == TextVerticalAlign::Middle)
        top = (rect.min.y + rect.max.y + blockHeight) * 0.5f;
    else if (style.verticalAlign == TextVerticalAlign::Bottom)
        top = rect.min.y + blockHeight;

    float baseline = top - _fonts.Ascent(style.bold, style.size);
    for (std::string_view line : lines) {
        const float lineWidth = MeasureText(line, style.size, style.bold);
        float pen = rect.min.x;
        if (style.align == TextAlign::Center)
            pen = (rect.min.x + rect.max.x - lineWidth) * 0.5f;
        else if (style.align == TextAlign::Right)
            pen = rect.max.x - lineWidth;
        for (size_t at = 0; at < line.size();) {
            const FontAtlas::GlyphQuad glyph = _fonts.Glyph(style.bold, NextCodepoint(line, at), style.size);
            const glm::vec2 origin{pen, baseline};
            // Glyphs without a width, such as a space, add no quad but still move the pen below.
            if (glyph.max.x > glyph.min.x) {
                const ScreenVertex a{origin + glyph.min, glyph.uvMin, style.color, 1.0f};
                const ScreenVertex b{origin + glm::vec2(glyph.max.x, glyph.min.y),
                                     {glyph.uvMax.x, glyph.uvMin.y},
                                     style.color,
                                     1.0f};
                const ScreenVertex c{origin + glyph.max, glyph.uvMax, style.color, 1.0f};
                const ScreenVertex d{origin + glm::vec2(glyph.min.x, glyph.max.y),
                                     {glyph.uvMin.x, glyph.uvMax.y},
                                     style.color,
                                     1.0f};
                _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
            }
            pen += glyph.advance;
        }
        baseline -= lineAdvance;
    }
}

} // namespace Engine
