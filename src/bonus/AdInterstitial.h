#pragma once

#include "core/Signal.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

namespace Engine {
class InterstitialAd;
class TypeRegistry;
} // namespace Engine

namespace Prairie {

// One interstitial advertisement per life of the scene, shown with the end panels.
class AdInterstitial : public Engine::Behaviour {
public:
    AdInterstitial();
    ~AdInterstitial() override;
    static void Register(Engine::TypeRegistry& types);

    Signal AdClosed;
    std::string idAndroid;
    std::string idIOS;

    void Show();

    void EngineBegin() override;

private:
    void RequestInterstitial();
    void OnAdClosed();

    std::unique_ptr<Engine::InterstitialAd> _interstitial;
};

} // namespace Prairie
