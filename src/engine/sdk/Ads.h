#pragma once

#include <functional>
#include <memory>
#include <string>

// The advertising SDK as the game sees it. Notifications may arrive on any thread; receivers hand
// them to the main thread before touching game state.
namespace Engine {

// A request for an advertisement with no options.
struct AdRequest {};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> OnUserEarnedReward;
    std::function<void()> OnAdFailedToLoad;
    std::function<void()> OnAdFailedToShow;
    std::function<void()> OnAdClosed;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> OnAdClosed;
    std::function<void()> OnAdFailedToLoad;
    std::function<void()> OnAdFailedToShow;
};

// A banner's size in screen pixels.
struct AdSize {
    // Stands for the full width of the screen.
    static constexpr int FullWidth = -1;
    int width = 0;
    // 0: adaptive, decided by the width the banner gets when it is placed on the screen.
    int height = 0;
    // The anchored adaptive size for portrait orientation at this width (or FullWidth).
    static AdSize AnchoredAdaptivePortrait(int width);
    // The adaptive banner height for a width: about a sixth of it, kept between 50 and 90 pixels.
    static int AdaptiveHeight(int width);
    // The size in pixels on a screen `screenWidth` pixels wide.
    AdSize OnScreen(int screenWidth) const;
};

enum class AdPosition { Top, Bottom };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void()> OnAdFailedToLoad;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
};

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class NetworkStatus {
public:
    virtual ~NetworkStatus() = default;
    virtual Reachability GetReachability() const = 0;
};

// The attribution SDK: start-up and app-activation reports.
class Attribution {
public:
    virtual ~Attribution() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void ReportAppActivation() = 0;
};

} // namespace Engine
