/*
 * Asks the ad network for one banner when the scene starts, then passes show, hide and destroy
 * calls on to it. _bannerView stays null when the request was not made, and the later methods
 * check for that.
 */
#include "bonus/AdBanner.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Services.h"
#include "engine/sdk/Ads.h"

namespace Prairie {

// Defined here because the header only forward-declares BannerView, and unique_ptr needs the
// complete type to delete it.
AdBanner::AdBanner() = default;

AdBanner::~AdBanner() = default;

void AdBanner::Register(Engine::TypeRegistry& types) {
    types.Behaviour<AdBanner>("AdBanner")
        .Field("bannedIdAndroid", &AdBanner::bannedIdAndroid)
        .Field("bannedIdIOS", &AdBanner::bannedIdIOS)
        .Method("ShowBanner", &AdBanner::ShowBanner);
}

void AdBanner::EngineBegin() {
    RequestBanner();
}

void AdBanner::RequestBanner() {
    const Engine::NetworkStatus* network = GetServices().network;
    Engine::AdNetwork* ads = GetServices().ads;
    // Without a network at the start there is no banner for the whole life of the scene.
    if (!ads || !network || network->GetReachability() == Engine::Reachability::NotReachable)
        return;
    _bannerView = ads->CreateBanner(bannedIdAndroid,
                                    Engine::AdSize::AnchoredAdaptivePortrait(Engine::AdSize::FullWidth),
                                    Engine::AdPosition::Bottom);
    _bannerView->Load(Engine::AdRequest{});
}

void AdBanner::ShowBanner(bool state) {
    if (!_bannerView)
        return;
    if (state)
        _bannerView->Show();
    else
        _bannerView->Hide();
}

// Destroy ends the banner explicitly; the unique_ptr still holds the view object until this
// behaviour itself is destroyed.
void AdBanner::EngineRemoved() {
    if (_bannerView)
        _bannerView->Destroy();
}

} // namespace Prairie
