#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace Engine {

class FontAtlas;

// A rectangle on the screen in pixels, (0, 0) bottom-left.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32.0f; // line height in pixels
    glm::vec4 color{1.0f};
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
};

// One textured, coloured corner of a 2-D quad; `text` picks the font atlas over plain colour.
struct ScreenVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    float text;
};

// Collects the flat 2-D shapes drawn over the world (UI widgets, full-screen overlays) in drawing
// order; the renderer draws them after the world. Text wraps at the rectangle's width.
class ScreenPainter {
public:
    explicit ScreenPainter(const FontAtlas& fonts, glm::vec2 screenSize)
        : _fonts(fonts), _screen(screenSize) {}

    glm::vec2 ScreenSize() const { return _screen; }
    void FillRect(const ScreenRect& rect, const glm::vec4& color);
    void DrawText(std::string_view text, const ScreenRect& rect, const TextStyle& style);
    // The width in pixels of one line of text.
    float MeasureText(std::string_view text, float size, bool bold) const;

    const std::vector<ScreenVertex>& Vertices() const { return _vertices; }
    void Clear() { _vertices.clear(); }

private:
    const FontAtlas& _fonts;
    glm::vec2 _screen;
    std::vector<ScreenVertex> _vertices;
};

} // namespace Engine
