/*
 * Paints a bar chart of win rates into a memory image and writes it as a PNG. The canvas offers
 * filled rectangles and text, both of which end in one blending step, so whatever is painted later
 * covers what came before. The chart is therefore built from the back: legend, target bands, grid
 * lines, then bars with their labels. Its height grows with the number of player models, and a
 * small plot helper turns rates into pixel rows.
 */
#include "tools/BalanceChart.h"

#include "engine/render/FontAtlas.h"
#include "engine/render/FrameImage.h"
#include "engine/render/PngFile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Prairie {

namespace {

constexpr int Width = 1400, PlotHeight = 410;
constexpr int Left = 80, Right = 20, Bottom = 60, LegendLine = 24;

// One colour a player model, from the slowest to the quickest, taken again past the last.
const glm::u8vec4 Colours[] = {{242, 165, 65, 255}, {185, 101, 58, 255}, {74, 144, 217, 255}};

// The mean coverage of the font atlas's texels within the rectangle between corners `a` and `b` (in
// texels, either corner first); at least one texel, however small the rectangle.
uint8_t MeanCoverage(const Engine::FontAtlas& font, glm::vec2 a, glm::vec2 b) {
    // Sorting the corners lets the caller step through the atlas in either direction, as the text
    // code does vertically.
    const glm::vec2 low = glm::min(a, b), high = glm::max(a, b);
    const int x0 = std::clamp(static_cast<int>(std::floor(low.x)), 0, Engine::FontAtlas::Width - 1);
    // The lower bound of x0 + 1 keeps at least one column, so the division below never meets zero;
    // x0 stops at Width - 1, which keeps the clamp's range valid.
    const int x1 = std::clamp(static_cast<int>(std::ceil(high.x)), x0 + 1, Engine::FontAtlas::Width);
    const int y0 = std::clamp(static_cast<int>(std::floor(low.y)), 0, Engine::FontAtlas::Height - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(high.y)), y0 + 1, Engine::FontAtlas::Height);
    unsigned sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += font.Pixels()[static_cast<size_t>(y) * Engine::FontAtlas::Width + static_cast<size_t>(x)];
    return static_cast<uint8_t>(sum / static_cast<unsigned>((x1 - x0) * (y1 - y0)));
}

// A picture painted in pixels, y down.
class Canvas {
public:
    Canvas(int width, int height) : _width(width), _height(height) {
        _image.size = {width, height};
        // Setting every byte to 255 makes the page opaque white.
        _image.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    }

    // The right and bottom edges are exclusive. Parts outside the picture are clipped, and a
    // rectangle whose edges meet or cross paints nothing.
    void Fill(int x0, int y0, int x1, int y1, glm::u8vec4 colour) {
        for (int y = std::max(0, y0); y < std::min(_height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(_width, x1); ++x)
                Blend(x, y, colour, 255);
    }

    // Text whose top-left corner is at (x, y); `centred` puts its middle there instead.
    void Text(const Engine::FontAtlas& font, const std::string& text, float x, float y, float size,
              glm::u8vec4 colour, bool centred = false) {
        // Centring sums the advances and shifts x by half of them; y still means the top of the
        // text.
        if (centred) {
            float width = 0.0f;
            for (const char c : text)
                width += font.Glyph(false, static_cast<unsigned char>(c), size).advance;
            x -= width / 2.0f;
        }
        // Glyph boxes are measured upwards from the baseline while the picture runs downwards,
        // hence the subtractions from `baseline` below.
        const float baseline = y + font.Ascent(false, size);
        for (const char c : text) {
            const Engine::FontAtlas::GlyphQuad glyph = font.Glyph(false, static_cast<unsigned char>(c), size);
            const int x0 = static_cast<int>(std::floor(x + glyph.min.x)),
                      x1 = static_cast<int>(std::ceil(x + glyph.max.x));
            const int y0 = static_cast<int>(std::floor(baseline - glyph.max.y)),
                      y1 = static_cast<int>(std::ceil(baseline - glyph.min.y));
            // Each pixel takes the mean coverage of the atlas texels under it: small text drawn from
            // large glyphs by one texel per pixel lost thin strokes (the bar of a 4, read as a 1).
            const glm::vec2 texels(Engine::FontAtlas::Width, Engine::FontAtlas::Height);
            // The share of the atlas that one pixel covers. The vertical step runs from uvMax.y to
            // uvMin.y because the top row of pixels belongs to the glyph's upper edge; max(1, ...)
            // guards glyphs with an empty box, such as a space may have.
            const glm::vec2 uvStep((glyph.uvMax.x - glyph.uvMin.x) / static_cast<float>(std::max(1, x1 - x0)),
                                   (glyph.uvMin.y - glyph.uvMax.y) /
                                       static_cast<float>(std::max(1, y1 - y0)));
            for (int py = y0; py < y1; ++py)
                for (int px = x0; px < x1; ++px) {
                    const glm::vec2 from(glyph.uvMin.x + uvStep.x * static_cast<float>(px - x0),
                                         glyph.uvMax.y + uvStep.y * static_cast<float>(py - y0));
                    const uint8_t coverage = MeanCoverage(font, from * texels, (from + uvStep) * texels);
                    // Blend does no bounds check, so pixels off the picture must be dropped here;
                    // Fill does the same by clipping its loops.
                    if (px >= 0 && px < _width && py >= 0 && py < _height)
                        Blend(px, py, colour, coverage);
                }
            x += glyph.advance;
        }
    }

    const Engine::FrameImage& Image() const { return _image; }

private:
    // Mixes by coverage times the colour's alpha and leaves the pixel's own alpha alone. The
    // band's alpha of 60 gives a weight of about 0.235, so a white blue-channel value of 255 mixed
    // with 65 becomes 210.
    void Blend(int x, int y, glm::u8vec4 colour, uint8_t coverage) {
        uint8_t* pixel = &_image.rgba[(static_cast<size_t>(y) * _width + static_cast<size_t>(x)) * 4];
        const float a = coverage / 255.0f * colour.a / 255.0f;
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] =
                static_cast<uint8_t>(std::lround(pixel[channel] * (1.0f - a) + colour[channel] * a));
    }

    int _width, _height;
    Engine::FrameImage _image;
};

// Where the plot's win rates are drawn: `top` is the y of 100 %.
struct Plot {
    int top;
    // Higher rates lie higher up, at smaller y: 1.0 gives `top`, 0.5 gives top + 205 and 0.0 gives
    // top + 410.
    int Y(double rate) const { return top + static_cast<int>(std::lround((1.0 - rate) * PlotHeight)); }
};

} // namespace

Engine::Status WriteBalanceChart(const std::filesystem::path& file, const std::vector<PlayerFigures>& players,
                                 const std::vector<int>& numbers, const std::filesystem::path& assets) {
    const Engine::FontAtlas font(assets / Engine::FontAtlas::AssetFolder);
    const int models = static_cast<int>(players.size());
    // Leaves room for the title and one legend line for each model: three models put the top at 50
    // + 72 + 16 = 138, and the picture is then 138 + 410 + 60 = 608 high.
    const Plot plot{50 + LegendLine * models + 16};
    Canvas canvas(Width, plot.top + PlotHeight + Bottom);
    const glm::u8vec4 ink{43, 27, 14, 255}, grid{210, 200, 185, 255}, band{242, 165, 65, 60};
    canvas.Text(font, "Win rate by level and player model (human bot)", Width / 2.0f, 12.0f, 24.0f, ink,
                true);
    for (int m = 0; m < models; ++m) {
        const PlayerFigures& player = players[static_cast<size_t>(m)];
        const int y = 50 + LegendLine * m;
        canvas.Fill(Left, y + 3, Left + 16, y + 19, Colours[m % 3]);
        canvas.Text(font, player.player.name + ": " + DescribeSettings(player.player.settings), Left + 24.0f,
                    static_cast<float>(y), 18.0f, ink);
    }
    // The band every level after the first keeps to, and the target for the last.
    canvas.Fill(Left, plot.Y(0.95), Width - Right, plot.Y(0.40), band);
    // Painted over the first band with the same translucent colour, so the stretch from 45 to 65 %
    // comes out darker.
    canvas.Fill(Left, plot.Y(0.65), Width - Right, plot.Y(0.45), band);
    for (int percent = 0; percent <= 100; percent += 20) {
        const int y = plot.Y(percent / 100.0);
        canvas.Fill(Left, y, Width - Right, y + 1, grid);
        canvas.Text(font, std::to_string(percent) + "%", Left - 36.0f, y - 9.0f, 18.0f, ink, true);
    }
    // The first player sets the number of levels; every other player must have at least as many,
    // since the bars index them all alike. No players gives an empty plot.
    const size_t levels = players.empty() ? 0 : players.front().levels.size();
    const float slot = static_cast<float>(Width - Left - Right) / std::max<size_t>(1, levels);
    // The bars share 80 % of a slot, with a tenth free on either side. Ten levels make slots of
    // 130 pixels, and three models then get bars about 34.7 wide.
    const float bar = slot * 0.8f / std::max(1, models);
    for (size_t i = 0; i < levels; ++i) {
        const float start = Left + slot * (static_cast<float>(i) + 0.1f);
        for (int m = 0; m < models; ++m) {
            const double rate = players[static_cast<size_t>(m)].levels[i].winRate;
            const float x0 = start + bar * static_cast<float>(m);
            const int top = plot.Y(rate);
            // Drawing one pixel in from both sides leaves a gap between neighbouring bars.
            canvas.Fill(static_cast<int>(x0) + 1, top, static_cast<int>(x0 + bar) - 1, plot.Y(0.0),
                        Colours[m % 3]);
            canvas.Text(font, std::to_string(static_cast<int>(std::lround(rate * 100))), x0 + bar / 2.0f,
                        top - 16.0f, 12.0f, ink, true);
        }
        // A level beyond the end of `numbers` is labelled with its index, counted from zero.
        const int number = i < numbers.size() ? numbers[i] : static_cast<int>(i);
        canvas.Text(font, std::to_string(number), Left + slot * (static_cast<float>(i) + 0.5f),
                    plot.Y(0.0) + 8.0f, 18.0f, ink, true);
    }
    canvas.Text(font, "level", Width / 2.0f, plot.Y(0.0) + 32.0f, 18.0f, ink, true);
    return Engine::WritePng(file, canvas.Image());
}

} // namespace Prairie
