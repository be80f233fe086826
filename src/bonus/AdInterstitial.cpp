/*
 * Creates and loads one interstitial when the scene starts, and raises AdClosed when it is closed
 * or when Show finds nothing ready.
 */
#include "bonus/AdInterstitial.h"

#include "bonus/MainThread.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/sdk/Ads.h"

namespace Prairie {

AdInterstitial::AdInterstitial() = default;

AdInterstitial::~AdInterstitial() = default;

void AdInterstitial::Register(Engine::TypeRegistry& types) {
    types.Behaviour<AdInterstitial>("AdInterstitial")
        .Field("idAndroid", &AdInterstitial::idAndroid)
        .Field("idIOS", &AdInterstitial::idIOS)
        .Method("Show", &AdInterstitial::Show);
}

void AdInterstitial::EngineBegin() {
    RequestInterstitial();
}

void AdInterstitial::RequestInterstitial() {
    Engine::AdNetwork* ads = GetServices().ads;
    if (!ads)
        return;
    _interstitial = ads->CreateInterstitial(idAndroid);
    // Set before Load so that the handler is in place before the ad can send anything; the wrapper
    // brings the call to the main thread.
    _interstitial->OnAdClosed = OnMainThread(*this, &AdInterstitial::OnAdClosed);
    _interstitial->Load(Engine::AdRequest{});
}

// With no ad, or one still loading, AdClosed is raised inside this call, so a listener must be
// connected before calling Show.
void AdInterstitial::Show() {
    if (_interstitial && _interstitial->IsLoaded())
        _interstitial->Show();
    else
        AdClosed.Raise();
}

void AdInterstitial::OnAdClosed() {
    AdClosed.Raise();
}

} // namespace Prairie
