#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace Engine {
class BannerView;
class TypeRegistry;
} // namespace Engine

namespace Prairie {

// One banner at the bottom of the screen, requested when the scene starts if the network is reachable,
// and kept until the scene goes.
class AdBanner : public Engine::Behaviour {
public:
    AdBanner();
    ~AdBanner() override;
    static void Register(Engine::TypeRegistry& types);

    std::string bannedIdAndroid;
    std::string bannedIdIOS;

    // Shows or hides the banner, when there is one; for a control of the layout.
    void ShowBanner(bool state);
    bool HasBanner() const { return _bannerView != nullptr; }

    void EngineBegin() override;
    void EngineRemoved() override;

private:
    void RequestBanner();

    std::unique_ptr<Engine::BannerView> _bannerView;
};

} // namespace Prairie
