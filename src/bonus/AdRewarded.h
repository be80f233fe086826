#pragma once

#include "core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace Engine {
class RewardedAd;
class TypeRegistry;
} // namespace Engine

namespace Prairie {

class RewardedAdBtn;

// The rewarded advertisement behind the bonus button. Keeps the button visible exactly while an
// advertisement is loaded.
class AdRewarded : public Engine::Behaviour {
public:
    AdRewarded();
    ~AdRewarded() override;
    static void Register(Engine::TypeRegistry& types);

    Signal EarnedReward;
    Signal Closed;
    std::string idAndroid;
    std::string idIOS;

    void Show();
    bool IsLoaded() const;

    void EngineBegin() override;
    void EngineFrame() override;

private:
    void ReequestRewardedAd();
    void OnEarnReward();
    void OnAdFailedToLoad();
    void OnAdFailedToShow();
    void RewardedAdOnOnAdClosed();

    std::unique_ptr<Engine::RewardedAd> _rewardedAd;
    Engine::Ref<RewardedAdBtn> _button;
};

} // namespace Prairie
