#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace Engine {

class Image;
class Scene;
class SceneObject;
class Text;
class UiRect;

// What the local network advertises: our own made-up products.
struct AdCreative {
    const char* product;
    const char* tagline;
    glm::vec4 color;
};
int CreativeCount();
const AdCreative& CreativeAt(int index);

// The close control of a full-screen advertisement; a raycast target like any button, so a person or
// the headless bot closes the advertisement with a tap.
class AdCloseControl : public Behaviour, public PointerHandler {
public:
    std::function<void()> onClick;
    void OnPointerClick() override;
};

// The widgets of a full-screen advertisement: a dimmed backdrop over the whole screen that takes every
// tap, and a card with the sponsor line, the product, a countdown and the close control.
struct AdCard {
    Ref<SceneObject> root;
    Ref<Text> countdown;
    Ref<Image> closeImage;
    Ref<Text> closeLabel;
};
// Object names: "AdOverlay" (a top-level canvas drawn over everything), "AdOverlay/Card",
// "AdOverlay/Card/Countdown", "AdOverlay/Card/Close".
AdCard BuildAdCard(Scene& scene, const AdCreative& creative, std::function<void()> onClose);
// Greys the close control out while it cannot be used.
void SetCloseEnabled(const AdCard& card, bool enabled);

// The widgets of a banner: a strip across the screen, "AdBannerStrip/Strip", placed by PlaceBannerStrip.
struct BannerStrip {
    Ref<SceneObject> root;
    Ref<UiRect> strip;
};
BannerStrip BuildBannerStrip(Scene& scene, const AdCreative& creative);
// Puts the strip at the bottom (or top) of the screen, `size` pixels, centred across.
void PlaceBannerStrip(const BannerStrip& banner, glm::vec2 screen, glm::ivec2 size, bool top);

} // namespace Engine
