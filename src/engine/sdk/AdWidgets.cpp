/*
 * Builds the widget trees of the local advertisements, a full-screen card and a banner strip, out
 * of scene objects with UI behaviours. Small helpers create an anchored child, a coloured image or
 * a text, and the builders combine them and return references to the parts that change later. The
 * caller then drives those parts: SetCloseEnabled dims or restores the close control, and
 * PlaceBannerStrip gives the strip its size and position. The references are looked up at each
 * use, because the scene may have dropped the widgets by then.
 */
#include "engine/sdk/AdWidgets.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace Engine {

namespace {

// Over the game's own canvases and over the banner.
constexpr int OverlaySortOrder = 1000;
constexpr int BannerSortOrder = 900;

constexpr glm::vec4 Backdrop{0.05f, 0.04f, 0.03f, 0.92f};
constexpr glm::vec4 Paper{0.96f, 0.91f, 0.78f, 1.0f};
constexpr glm::vec4 Ink{0.22f, 0.14f, 0.08f, 1.0f};
constexpr glm::vec4 White{1.0f};
constexpr float DimmedAlpha = 0.35f;

// Callers draw a random index into this list, so adding or removing a row changes which product a
// given seed shows.
const AdCreative Creatives[] = {
    {"Tumbleweed Tonic", "The fizz of the frontier, ice cold at every stop.", {0.78f, 0.36f, 0.16f, 1.0f}},
    {"Dust Devil Boots", "Spurs sold separately. Blisters not included.", {0.45f, 0.3f, 0.18f, 1.0f}},
    {"Sundown Saddlery", "Ride easy from sunup to sundown.", {0.55f, 0.2f, 0.22f, 1.0f}},
    {"Coyote Camp Beans", "Slow-cooked over a real campfire since last Tuesday.", {0.3f, 0.42f, 0.25f, 1.0f}},
};

// Anchors are fractions of the parent, with y growing upwards; offsets then shift the two corners
// from their anchors.
SceneObject& Widget(Scene& scene, SceneObject& parent, const std::string& name, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 offsetMin = glm::vec2(0.0f),
                    glm::vec2 offsetMax = glm::vec2(0.0f)) {
    SceneObject& object = scene.CreateObject(name, &parent.Node());
    UiRect& rect = object.AddBehaviour<UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.offsetMin = offsetMin;
    rect.offsetMax = offsetMax;
    return object;
}

Image& Fill(SceneObject& object, glm::vec4 color, bool takesPointer) {
    Image& image = object.AddBehaviour<Image>();
    image.color = color;
    image.raycastTarget = takesPointer;
    return image;
}

// Labels do not take the pointer, so a tap on the text over the close control is left to the image
// beneath it.
Text& Label(SceneObject& object, const std::string& text, float size, glm::vec4 color, bool bold = false,
            TextAlign alignment = TextAlign::Center) {
    Text& label = object.AddBehaviour<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

} // namespace

int CreativeCount() {
    return static_cast<int>(std::size(Creatives));
}

const AdCreative& CreativeAt(int index) {
    const int count = CreativeCount();
    // The second modulo brings negative indices into range: with 4 creatives, -1 gives -1, then 3,
    // then 3; index 5 gives 1.
    return Creatives[((index % count) + count) % count];
}

void AdCloseControl::OnPointerClick() {
    if (onClick)
        onClick();
}

// The countdown starts empty and the close control at full strength, so the caller has to set both
// once the card exists.
AdCard BuildAdCard(Scene& scene, const AdCreative& creative, std::function<void()> onClose) {
    SceneObject& root = scene.CreateObject("AdOverlay");
    root.AddBehaviour<Canvas>().sortOrder = OverlaySortOrder;
    Fill(root, Backdrop, true);

    SceneObject& card = Widget(scene, root, "Card", {0.08f, 0.22f}, {0.92f, 0.78f});
    Fill(card, Paper, true);
    Label(Widget(scene, card, "Sponsored", {0.06f, 0.87f}, {0.6f, 0.97f}), "Sponsored", 24.0f, Ink, false,
          TextAlign::Left);

    SceneObject& picture = Widget(scene, card, "Picture", {0.08f, 0.46f}, {0.92f, 0.84f});
    Fill(picture, creative.color, false);
    Label(Widget(scene, picture, "Product", {0.0f, 0.0f}, {1.0f, 1.0f}), creative.product, 42.0f, White,
          true);
    Label(Widget(scene, card, "Tagline", {0.06f, 0.28f}, {0.94f, 0.44f}), creative.tagline, 24.0f, Ink);

    AdCard result;
    result.root = &root;
    result.countdown =
        &Label(Widget(scene, card, "Countdown", {0.0f, 0.08f}, {1.0f, 0.24f}), "", 32.0f, Ink, true);

    // Both anchors sit on the card's top right corner, so the offsets alone set the size: 138 wide
    // and 50 high, 12 in from either edge.
    SceneObject& close =
        Widget(scene, card, "Close", {1.0f, 1.0f}, {1.0f, 1.0f}, {-150.0f, -62.0f}, {-12.0f, -12.0f});
    result.closeImage = &Fill(close, Ink, true);
    close.AddBehaviour<AdCloseControl>().onClick = std::move(onClose);
    result.closeLabel =
        &Label(Widget(scene, close, "Label", {0.0f, 0.0f}, {1.0f, 1.0f}), "\xC3\x97 Close", 26.0f, White);
    return result;
}

// Changes only the look. A dimmed control still takes clicks, so the onClose callback has to
// refuse a close that comes too early.
void SetCloseEnabled(const AdCard& card, bool enabled) {
    const float alpha = enabled ? 1.0f : DimmedAlpha;
    if (Image* image = card.closeImage.Get())
        image->color.a = alpha;
    if (Text* label = card.closeLabel.Get())
        label->color.a = alpha;
}

BannerStrip BuildBannerStrip(Scene& scene, const AdCreative& creative) {
    SceneObject& root = scene.CreateObject("AdBannerStrip");
    root.AddBehaviour<Canvas>().sortOrder = BannerSortOrder;

    // The strip takes taps, so a tap on the banner is not a shot into the game.
    SceneObject& strip = Widget(scene, root, "Strip", {0.0f, 0.0f}, {1.0f, 0.0f});
    Fill(strip, Ink, true);
    SceneObject& badge =
        Widget(scene, strip, "Badge", {0.0f, 0.2f}, {0.0f, 0.8f}, {10.0f, 0.0f}, {54.0f, 0.0f});
    Fill(badge, Paper, false);
    Label(Widget(scene, badge, "Label", {0.0f, 0.0f}, {1.0f, 1.0f}), "Ad", 22.0f, Ink, true);
    // Starts 12 units to the right of the badge, which ends at 54.
    SceneObject& line =
        Widget(scene, strip, "Line", {0.0f, 0.0f}, {1.0f, 1.0f}, {66.0f, 0.0f}, {-10.0f, 0.0f});
    Label(line, std::string(creative.product) + "  \xC2\xB7  " + creative.tagline, 20.0f, Paper, false,
          TextAlign::Left);

    BannerStrip result;
    result.root = &root;
    result.strip = strip.GetBehaviour<UiRect>();
    return result;
}

void PlaceBannerStrip(const BannerStrip& banner, glm::vec2 screen, glm::ivec2 size, bool top) {
    UiRect* rect = banner.strip.Get();
    // The strip may have gone with its scene, and a screen without size would mean dividing by
    // zero.
    if (!rect || screen.x <= 0.0f || screen.y <= 0.0f)
        return;
    const float width = std::min(static_cast<float>(size.x) / screen.x, 1.0f);
    const float height = std::min(static_cast<float>(size.y) / screen.y, 1.0f);
    const float left = 0.5f - width * 0.5f;
    rect->anchorMin = {left, top ? 1.0f - height : 0.0f};
    rect->anchorMax = {left + width, top ? 1.0f : height};
}

} // namespace Engine
