#include "engine/sdk/Ads.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Adaptive banners keep the proportions of the classic 320x50 strip, within these bounds.
constexpr float HeightPerWidth = 50.0f / 320.0f;
constexpr int MinHeight = 50;
constexpr int MaxHeight = 90;
} // namespace

AdSize AdSize::AnchoredAdaptivePortrait(int width) {
    return {width, width > 0 ? AdaptiveHeight(width) : 0};
}

int AdSize::AdaptiveHeight(int width) {
    const int height = static_cast<int>(std::lround(static_cast<float>(std::max(width, 0)) * HeightPerWidth));
    return std::clamp(height, MinHeight, MaxHeight);
}

AdSize AdSize::OnScreen(int screenWidth) const {
    const int placedWidth = width == FullWidth || width > screenWidth ? screenWidth : width;
    return {placedWidth, height > 0 ? height : AdaptiveHeight(placedWidth)};
}

} // namespace Engine
