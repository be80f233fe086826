/*
 * Loads a rewarded advertisement and turns its notifications into two signals, EarnedReward and
 * Closed. EngineBegin creates the ad and starts the first load, EngineFrame matches the button to
 * the load state, and an earned reward starts the next load on the same ad object.
 */
#include "bonus/AdRewarded.h"

#include "bonus/MainThread.h"
#include "bonus/RewardedAdBtn.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Ads.h"

namespace Prairie {

AdRewarded::AdRewarded() = default;

AdRewarded::~AdRewarded() = default;

void AdRewarded::Register(Engine::TypeRegistry& types) {
    types.Behaviour<AdRewarded>("AdRewarded")
        .Field("idAndroid", &AdRewarded::idAndroid)
        .Field("idIOS", &AdRewarded::idIOS)
        .Method("Show", &AdRewarded::Show);
}

void AdRewarded::EngineBegin() {
    ReequestRewardedAd();
}

void AdRewarded::ReequestRewardedAd() {
    Engine::AdNetwork* ads = GetServices().ads;
    if (!ads)
        return;
    _rewardedAd = ads->CreateRewarded(idAndroid);
    // The handlers are set before Load so that no notification of the load finds them empty. Each
    // goes through the main-thread queue, so the signals are not raised on an SDK thread.
    _rewardedAd->OnUserEarnedReward = OnMainThread(*this, &AdRewarded::OnEarnReward);
    _rewardedAd->OnAdFailedToLoad = OnMainThread(*this, &AdRewarded::OnAdFailedToLoad);
    _rewardedAd->OnAdFailedToShow = OnMainThread(*this, &AdRewarded::OnAdFailedToShow);
    _rewardedAd->OnAdClosed = OnMainThread(*this, &AdRewarded::RewardedAdOnOnAdClosed);
    _rewardedAd->Load(Engine::AdRequest{});
}

bool AdRewarded::IsLoaded() const {
    return _rewardedAd && _rewardedAd->IsLoaded();
}

void AdRewarded::EngineFrame() {
    // The button is found once and remembered; it is looked for again only if it goes away.
    if (!_button)
        _button = GetScene().FindBehaviour<RewardedAdBtn>(true);
    // Applied again each frame, so the button goes once the ad stops being loaded and comes back
    // when a later load completes.
    if (RewardedAdBtn* button = _button.Get())
        button->Object().SetActive(IsLoaded());
}

void AdRewarded::Show() {
    const Engine::NetworkStatus* network = GetServices().network;
    const bool reachable = network && network->GetReachability() != Engine::Reachability::NotReachable;
    // Closed is raised inside this call when there is no network or no ad, so a caller waiting for
    // it can carry on.
    if (!reachable || !_rewardedAd) {
        Closed.Raise();
        return;
    }
    _rewardedAd->Show();
}

// Listeners hear of the reward before the next load starts. Closed is not raised here; it follows
// from the ad's own close notification.
void AdRewarded::OnEarnReward() {
    EarnedReward.Raise();
    if (_rewardedAd)
        _rewardedAd->Load(Engine::AdRequest{});
}

void AdRewarded::OnAdFailedToLoad() {}

void AdRewarded::OnAdFailedToShow() {}

void AdRewarded::RewardedAdOnOnAdClosed() {
    Closed.Raise();
}

} // namespace Prairie
