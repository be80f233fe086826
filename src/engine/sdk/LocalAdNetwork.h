#pragma once

#include "engine/core/EngineModule.h"
#include "engine/sdk/AdSettings.h"
#include "engine/sdk/AdWidgets.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/NotificationThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class ModuleHost;
class SceneObject;

// The shipped advertising SDK: a local simulation of an ad network behind the AdNetwork interface,
// and the network's reachability. A load ends after the latency, filled or not by chance; a shown
// full-screen advertisement is drawn over the game as UI widgets (a card with a countdown and a close
// control) and pauses game time until it closes; a loaded banner is a strip at the edge of the screen.
// It all runs on unscaled frame time in the effects stage, with its own random source seeded from the
// run's seed, so headless runs repeat exactly. Notifications are called on a worker thread, never
// directly on the main thread. Publishes Services::ads and Services::network.
class LocalAdNetwork : public EngineModule, public AdNetwork, public NetworkStatus {
public:
    LocalAdNetwork(ModuleHost& host, AdSettings settings, uint32_t seed);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // Adds the module with the run's settings: the defaults, then assets/sdk/ads.json when there is
    // one, then EngineSettings::adsOptions and EngineSettings::offline.
    static LocalAdNetwork& Install(ModuleHost& host);

    // Changes apply to loads and shows from now on.
    AdSettings& Settings() { return _settings; }
    // Starts as the offline setting says; tools and tests may cut or restore the network while running.
    void SetReachability(Reachability reachability) { _reachability = reachability; }

    void Initialize(std::function<void()> onComplete) override;
    bool IsInitialized() const { return _initialized; }
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    Reachability GetReachability() const override { return _reachability; }

    // The full-screen advertisement on screen and its overlay (object names in AdWidgets.h), or none.
    bool IsShowingFullScreen() const { return _showing.has_value(); }
    SceneObject* Overlay() const;
    // Closes it as its close control does: a rewarded one at any time (before the end of its countdown
    // without a reward), an interstitial once its countdown has run out. False when nothing closed.
    bool CloseFullScreen();
    // Banner strips shown right now.
    int VisibleBannerCount() const;
    std::thread::id NotificationThreadId() const { return _notifications.Id(); }

    void LateFrame(float dt) override;
    void SceneUnloading() override;

private:
    enum class Notice { Loaded, FailedToLoad, FailedToShow, EarnedReward, Closed };
    struct FullScreenSlot;
    struct BannerSlot;
    // The full-screen advertisement on screen: its countdown, then its linger once finished.
    struct Showing {
        std::shared_ptr<FullScreenSlot> slot;
        AdCard card;
        float left = 0.0f;
        bool finished = false;
        bool resumePaused = false;
        int serial = 0;
    };
    template <class Interface> class FullScreenAd;
    class Rewarded;
    class Interstitial;
    class Banner;

    float StepSeconds() const;
    float LoadSeconds() const;
    bool FillsRequest();
    void Notify(const FullScreenSlot& slot, Notice notice);
    void Notify(const BannerSlot& slot, Notice notice);

    void LoadFullScreen(FullScreenSlot& slot);
    void ShowFullScreen(const std::shared_ptr<FullScreenSlot>& slot);
    void AdvanceShowing(float seconds);
    void UpdateCard();
    void EndShowing(bool notify);

    void LoadBanner(BannerSlot& slot);
    void UpdateStrip(BannerSlot& slot);
    void RemoveStrip(BannerSlot& slot);

    void Prune();

    ModuleHost& _host;
    AdSettings _settings;
    Reachability _reachability;
    std::mt19937 _random;
    bool _initialized = false;
    bool _initializing = false;
    float _initLeft = 0.0f;
    std::vector<std::function<void()>> _initCallbacks;
    std::vector<std::shared_ptr<FullScreenSlot>> _fullScreens;
    std::vector<std::shared_ptr<BannerSlot>> _banners;
    std::optional<Showing> _showing;
    int _showSerial = 0;
    // An advertisement was on screen at the end of the last frame: this frame's stillness is its own.
    bool _showedLastFrame = false;
    // Notifications of this frame, called on the worker at the end of the stage.
    std::vector<std::function<void()>> _due;
    NotificationThread _notifications;
};

} // namespace Engine
