/*
 * Simulates an advertising network inside the engine, with seeded chances and timers in place of
 * real requests. The game holds advertisement objects that forward to the network through shared
 * slots, and the slots carry the state, so either side can go first. Load requests only start
 * timers; LateFrame runs them down, draws the outcomes, advances the advertisement on screen and
 * hands over the callbacks collected in _due. At most one full-screen advertisement shows at a
 * time, and the game's clock is paused for as long as it does.
 */
#include "engine/sdk/LocalAdNetwork.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <type_traits>

namespace Engine {

namespace {
// Mixed into the run's seed so that the network's draws are not the game's own.
constexpr uint32_t SeedSalt = 0xAD5EED01u;
} // namespace

// One rewarded or interstitial advertisement object. The game owns the object; the slot is shared
// with the network, which outlives neither.
struct LocalAdNetwork::FullScreenSlot {
    // Becomes null when the network is destroyed; the advertisement objects test it before each
    // call.
    LocalAdNetwork* network = nullptr;
    bool rewarded = false;
    std::string unitId;
    // The one of these two that matches the kind is set while the game's object lives. With both
    // null, Prune drops the slot.
    RewardedAd* rewardedOwner = nullptr;
    InterstitialAd* interstitialOwner = nullptr;
    // Loading and loaded are not true together: a new load is refused while either is set.
    bool loading = false;
    bool loaded = false;
    float loadLeft = 0.0f;
};

struct LocalAdNetwork::BannerSlot {
    LocalAdNetwork* network = nullptr;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    BannerView* owner = nullptr;
    // Unlike a full-screen slot, a banner can be loading and loaded at once, while a refresh runs.
    bool loading = false;
    bool loaded = false;
    float loadLeft = 0.0f;
    // Starts true, so a banner appears when its load succeeds, without a call to Show.
    bool visible = true;
    bool destroyed = false;
    // Drawn once when the banner is created, so refreshes and rebuilt strips keep the same
    // product.
    int creative = 0;
    BannerStrip strip;
};

// A full-screen advertisement object of either kind: it marks itself as its slot's owner while it
// lives and leaves loading and showing to the network.
template <class Interface> class LocalAdNetwork::FullScreenAd : public Interface {
public:
    explicit FullScreenAd(std::shared_ptr<FullScreenSlot> slot) : _slot(std::move(slot)) { Owner() = this; }
    ~FullScreenAd() override { Owner() = nullptr; }

    void Load(const AdRequest&) override {
        if (_slot->network)
            _slot->network->LoadFullScreen(*_slot);
    }
    bool IsLoaded() const override { return _slot->loaded; }
    // Passes the shared pointer rather than a reference, because the showing keeps the slot alive
    // even if the game drops this object meanwhile.
    void Show() override {
        if (_slot->network)
            _slot->network->ShowFullScreen(_slot);
    }

private:
    // Picks the owner field by interface type at compile time, so one template serves both kinds.
    Interface*& Owner() {
        if constexpr (std::is_same_v<Interface, RewardedAd>)
            return _slot->rewardedOwner;
        else
            return _slot->interstitialOwner;
    }

    std::shared_ptr<FullScreenSlot> _slot;
};

class LocalAdNetwork::Rewarded : public FullScreenAd<RewardedAd> {
    using FullScreenAd::FullScreenAd;
};

class LocalAdNetwork::Interstitial : public FullScreenAd<InterstitialAd> {
    using FullScreenAd::FullScreenAd;
};

class LocalAdNetwork::Banner : public BannerView {
public:
    explicit Banner(std::shared_ptr<BannerSlot> slot) : _slot(std::move(slot)) { _slot->owner = this; }
    ~Banner() override { _slot->owner = nullptr; }

    void Load(const AdRequest&) override {
        if (_slot->network)
            _slot->network->LoadBanner(*_slot);
    }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    // Final for this banner: once the flag is set, LoadBanner and UpdateStrip return at once, so
    // the strip is not built again.
    void Destroy() override {
        _slot->destroyed = true;
        if (_slot->network)
            _slot->network->RemoveStrip(*_slot);
    }

private:
    // The wish is recorded even before a load has finished; UpdateStrip shows the strip only when
    // the banner is also loaded.
    void SetVisible(bool visible) {
        _slot->visible = visible;
        if (_slot->network)
            _slot->network->UpdateStrip(*_slot);
    }

    std::shared_ptr<BannerSlot> _slot;
};

LocalAdNetwork::LocalAdNetwork(ModuleHost& host, AdSettings settings, uint32_t seed)
    : _host(host), _settings(settings),
      _reachability(settings.offline ? Reachability::NotReachable : Reachability::ViaLocalAreaNetwork),
      _random(seed ^ SeedSalt) {}

// Cuts the links from the slots, since the game's objects may live longer than the network. The
// slot on screen is handled separately because Prune may already have dropped it from the list.
LocalAdNetwork::~LocalAdNetwork() {
    for (const auto& slot : _fullScreens)
        slot->network = nullptr;
    for (const auto& slot : _banners)
        slot->network = nullptr;
    if (_showing)
        _showing->slot->network = nullptr;
}

// Settings are layered: defaults, then the JSON file, then the option text, then the engine's
// offline flag. A layer that fails is logged and leaves the earlier ones in force.
LocalAdNetwork& LocalAdNetwork::Install(ModuleHost& host) {
    const EngineSettings& engine = host.Settings();
    AdSettings settings;
    std::error_code error;
    const std::filesystem::path file = engine.assets / "sdk" / "ads.json";
    // The error_code overload keeps a failed file query from throwing; a missing file just means
    // the defaults stay.
    if (!engine.assets.empty() && std::filesystem::is_regular_file(file, error))
        if (Status status = ApplyAdSettingsFile(file, settings); !status)
            Log::Warn("advertising settings ignored: " + status.GetError().ToString());
    if (Status status = ApplyAdOptions(engine.adsOptions, settings); !status)
        Log::Warn("advertising options ignored: " + status.GetError().ToString());
    // Can only switch offline on; a false engine flag does not undo `offline` from the file.
    if (engine.offline)
        settings.offline = true;
    auto& network = static_cast<LocalAdNetwork&>(
        host.AddModule(std::make_unique<LocalAdNetwork>(host, settings, engine.seed)));
    host.GetServices().ads = &network;
    host.GetServices().network = &network;
    return network;
}

// Callbacks queue up in every state. The first call starts the timer, later ones join it, and a
// call after start-up has finished is answered by the next LateFrame.
void LocalAdNetwork::Initialize(std::function<void()> onComplete) {
    _initCallbacks.push_back(std::move(onComplete));
    if (!_initialized && !_initializing) {
        _initializing = true;
        _initLeft = _settings.latency;
    }
}

std::unique_ptr<RewardedAd> LocalAdNetwork::CreateRewarded(const std::string& unitId) {
    auto slot = std::make_shared<FullScreenSlot>();
    slot->network = this;
    slot->rewarded = true;
    slot->unitId = unitId;
    _fullScreens.push_back(slot);
    return std::make_unique<Rewarded>(slot);
}

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unitId) {
    auto slot = std::make_shared<FullScreenSlot>();
    slot->network = this;
    slot->unitId = unitId;
    _fullScreens.push_back(slot);
    return std::make_unique<Interstitial>(slot);
}

std::unique_ptr<BannerView> LocalAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position) {
    auto slot = std::make_shared<BannerSlot>();
    slot->network = this;
    slot->unitId = unitId;
    slot->size = size;
    slot->position = position;
    // Uses the same generator as the load and show outcomes, so creating a banner shifts the draws
    // that follow.
    slot->creative = std::uniform_int_distribution<int>(0, CreativeCount() - 1)(_random);
    _banners.push_back(slot);
    return std::make_unique<Banner>(slot);
}

SceneObject* LocalAdNetwork::Overlay() const {
    return _showing ? _showing->card.root.Get() : nullptr;
}

int LocalAdNetwork::VisibleBannerCount() const {
    int count = 0;
    for (const auto& slot : _banners)
        if (const SceneObject* root = slot->strip.root.Get(); root && root->ActiveInScene())
            ++count;
    return count;
}

float LocalAdNetwork::StepSeconds() const {
    const Time* time = _host.GetServices().time;
    return time ? time->UnscaledDeltaTime() : 0.0f;
}

float LocalAdNetwork::LoadSeconds() const {
    // Loading takes the network's time, not the game's; but while the player holds the game still (the
    // pause screen, the app sent away) it waits too, so a paused run sees its advertisements arrive at
    // the same moments of play as a run without the pause. The stillness an advertisement brings with
    // it is real waiting, and loading goes on through it.
    const Time* time = _host.GetServices().time;
    const bool stoodStill = time && time->DeltaTime() == 0.0f;
    // The _showedLastFrame test covers the frame in which a tap closed the advertisement: _showing
    // is already empty, but the frame's delta can still be zero from the advertisement's own
    // pause.
    return stoodStill && !_showing && !_showedLastFrame ? 0.0f : StepSeconds();
}

bool LocalAdNetwork::FillsRequest() {
    // Both draws are always made, so the sequence of outcomes depends only on the seed and the order
    // of requests.
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    const float fillDraw = chance(_random);
    const float failDraw = chance(_random);
    // With fill 0.8 and loadFail 0.1, draws of 0.5 and 0.3 succeed, while 0.5 and 0.05 fail on the
    // second test. Being offline fails the request but still uses up both draws.
    return _reachability != Reachability::NotReachable && fillDraw < _settings.fill &&
           failDraw >= _settings.loadFail;
}

// Copies the callback into _due instead of calling it, so game code does not run in the middle of
// a state change and the copy survives the advertisement object. Nothing is queued for a
// successful full-screen load; the game finds out through IsLoaded.
void LocalAdNetwork::Notify(const FullScreenSlot& slot, Notice notice) {
    std::function<void()> callback;
    if (const RewardedAd* ad = slot.rewardedOwner) {
        if (notice == Notice::EarnedReward)
            callback = ad->OnUserEarnedReward;
        else if (notice == Notice::FailedToLoad)
            callback = ad->OnAdFailedToLoad;
        else if (notice == Notice::FailedToShow)
            callback = ad->OnAdFailedToShow;
        else if (notice == Notice::Closed)
            callback = ad->OnAdClosed;
    } else if (const InterstitialAd* ad = slot.interstitialOwner) {
        if (notice == Notice::FailedToLoad)
            callback = ad->OnAdFailedToLoad;
        else if (notice == Notice::FailedToShow)
            callback = ad->OnAdFailedToShow;
        else if (notice == Notice::Closed)
            callback = ad->OnAdClosed;
    }
    if (callback)
        _due.push_back(std::move(callback));
}

void LocalAdNetwork::Notify(const BannerSlot& slot, Notice notice) {
    const BannerView* banner = slot.owner;
    if (!banner)
        return;
    const std::function<void()>& callback =
        notice == Notice::Loaded ? banner->OnAdLoaded : banner->OnAdFailedToLoad;
    if (callback)
        _due.push_back(callback);
}

// Only starts the timer; the outcome is drawn in LateFrame, even with a latency of zero.
void LocalAdNetwork::LoadFullScreen(FullScreenSlot& slot) {
    // A request while one is under way, or while an advertisement waits to be shown, changes nothing.
    if (slot.loading || slot.loaded)
        return;
    slot.loading = true;
    slot.loadLeft = _settings.latency;
}

void LocalAdNetwork::ShowFullScreen(const std::shared_ptr<FullScreenSlot>& slot) {
    // A loaded advertisement refused because another one is on screen stays loaded and can be
    // shown later.
    if (!slot->loaded || _showing) {
        Notify(*slot, Notice::FailedToShow);
        return;
    }
    // Showing uses the advertisement up, whether or not it makes it to the screen.
    slot->loaded = false;
    if (std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < _settings.showFail) {
        Notify(*slot, Notice::FailedToShow);
        return;
    }
    Showing showing;
    showing.slot = slot;
    showing.left = slot->rewarded ? _settings.rewardCountdown : _settings.countdown;
    showing.serial = ++_showSerial;
    if (Time* time = _host.GetServices().time) {
        // Remembers whether the game was already paused, so that closing the advertisement does
        // not resume a game the player had paused.
        showing.resumePaused = time->Paused();
        time->SetPaused(true);
    }
    const int creative = std::uniform_int_distribution<int>(0, CreativeCount() - 1)(_random);
    const int serial = showing.serial;
    // The serial ties the close control to its own showing: a late click on an old card finds
    // another number, or no showing, and does nothing.
    showing.card = BuildAdCard(_host.CurrentScene(), CreativeAt(creative), [this, serial] {
        if (_showing && _showing->serial == serial)
            CloseFullScreen();
    });
    // Has to come before UpdateCard, which reads _showing without testing it.
    _showing = std::move(showing);
    UpdateCard();
}

// An interstitial refuses to close until its countdown has finished. A rewarded advertisement may
// be closed at any time, but closing it early forfeits the reward, which only AdvanceShowing
// grants.
bool LocalAdNetwork::CloseFullScreen() {
    if (!_showing || (!_showing->slot->rewarded && !_showing->finished))
        return false;
    EndShowing(true);
    return true;
}

// Runs two phases on one timer, the countdown and then the linger. With a countdown of 3, a linger
// of 2 and steps of 0.5 seconds, the sixth step finishes the countdown and the tenth closes the
// card.
void LocalAdNetwork::AdvanceShowing(float seconds) {
    if (!_showing)
        return;
    Showing& showing = *_showing;
    showing.left -= seconds;
    if (showing.left > 0.0f) {
        UpdateCard();
        return;
    }
    if (showing.finished) {
        EndShowing(true);
        return;
    }
    showing.finished = true;
    // The linger starts afresh; time by which the last step overshot the countdown is not carried
    // over.
    showing.left = _settings.linger;
    // Queued here, once per showing, and so ahead of the Closed notice.
    if (showing.slot->rewarded)
        Notify(*showing.slot, Notice::EarnedReward);
    UpdateCard();
}

void LocalAdNetwork::UpdateCard() {
    const Showing& showing = *_showing;
    const bool rewarded = showing.slot->rewarded;
    if (Text* countdown = showing.card.countdown.Get()) {
        // Rounds up, so 2.1 seconds left reads as 3 and the text does not reach 0 while time
        // remains.
        const int seconds = static_cast<int>(std::ceil(std::max(showing.left, 0.0f)));
        if (showing.finished)
            countdown->text = rewarded ? "Reward earned" : "Thanks for watching";
        else
            countdown->text = (rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds);
    }
    SetCloseEnabled(showing.card, rewarded || showing.finished);
}

// Needs a current showing. The state is moved out and _showing cleared first, so anything that
// runs while the card is destroyed already sees no advertisement. With `notify` false the game
// gets no Closed notice.
void LocalAdNetwork::EndShowing(bool notify) {
    Showing showing = std::move(*_showing);
    _showing.reset();
    if (SceneObject* root = showing.card.root.Get())
        root->Destroy();
    if (Time* time = _host.GetServices().time)
        time->SetPaused(showing.resumePaused);
    if (notify)
        Notify(*showing.slot, Notice::Closed);
}

// A banner that is already loaded may load again; that is a refresh, and the present strip stays
// up meanwhile.
void LocalAdNetwork::LoadBanner(BannerSlot& slot) {
    if (slot.destroyed || slot.loading)
        return;
    slot.loading = true;
    slot.loadLeft = _settings.latency;
}

// Brings the strip in line with the slot's state and can be called at any time. LateFrame calls it
// for the listed banners, so the strip follows changes in screen size.
void LocalAdNetwork::UpdateStrip(BannerSlot& slot) {
    if (slot.destroyed)
        return;
    const bool shown = slot.loaded && slot.visible;
    // Built only when first needed, and again after a scene change has emptied the references.
    if (shown && !slot.strip.root.IsPresent())
        slot.strip = BuildBannerStrip(_host.CurrentScene(), CreativeAt(slot.creative));
    SceneObject* root = slot.strip.root.Get();
    if (!root)
        return;
    root->SetActive(shown);
    const Input* input = _host.GetServices().input;
    const glm::vec2 screen = input ? input->ScreenSize() : Input::DefaultScreenSize;
    const AdSize size = slot.size.OnScreen(static_cast<int>(screen.x));
    PlaceBannerStrip(slot.strip, screen, {size.width, size.height}, slot.position == AdPosition::Top);
}

void LocalAdNetwork::RemoveStrip(BannerSlot& slot) {
    if (SceneObject* root = slot.strip.root.Get())
        root->Destroy();
    slot.strip = {};
}

// Drops slots whose game object is gone, before their timers run, so an abandoned load makes no
// draws. A slot on screen lives on through _showing.
void LocalAdNetwork::Prune() {
    std::erase_if(_fullScreens, [](const std::shared_ptr<FullScreenSlot>& slot) {
        return !slot->rewardedOwner && !slot->interstitialOwner;
    });
    // Strips have to go before their slots are erased, because the slot holds the only reference
    // used to remove them.
    for (const auto& slot : _banners)
        if (!slot->owner)
            RemoveStrip(*slot);
    std::erase_if(_banners, [](const std::shared_ptr<BannerSlot>& slot) { return !slot->owner; });
}

void LocalAdNetwork::LateFrame(float) {
    // Read before AdvanceShowing can change _showing, so all loads in this frame use the same
    // step.
    const float seconds = LoadSeconds();
    Prune();

    if (_initializing) {
        _initLeft -= seconds;
        if (_initLeft <= 0.0f) {
            _initializing = false;
            _initialized = true;
        }
    }
    // Tested on every frame, not just the one that ends start-up, so that later Initialize calls
    // are answered too.
    if (_initialized) {
        for (auto& callback : _initCallbacks)
            if (callback)
                _due.push_back(std::move(callback));
        _initCallbacks.clear();
    }

    // Loads that end in the same frame draw in list order, full-screen slots before banners, which
    // keeps outcomes repeatable for a seed.
    for (const auto& slot : _fullScreens) {
        if (!slot->loading)
            continue;
        slot->loadLeft -= seconds;
        if (slot->loadLeft > 0.0f)
            continue;
        slot->loading = false;
        slot->loaded = FillsRequest();
        if (!slot->loaded)
            Notify(*slot, Notice::FailedToLoad);
    }

    for (const auto& slot : _banners) {
        if (slot->loading) {
            slot->loadLeft -= seconds;
            if (slot->loadLeft <= 0.0f) {
                slot->loading = false;
                // A failed refresh keeps the advertisement already shown.
                const bool filled = FillsRequest();
                slot->loaded = slot->loaded || filled;
                Notify(*slot, filled ? Notice::Loaded : Notice::FailedToLoad);
            }
        }
        UpdateStrip(*slot);
    }

    // An advertisement's countdown runs in real time, through its own stillness.
    AdvanceShowing(StepSeconds());
    // Stored after the advance, for LoadSeconds to read in the next frame.
    _showedLastFrame = _showing.has_value();

    std::vector<std::function<void()>> due;
    // Emptying _due before delivery means that notices queued from here on wait for a later
    // LateFrame.
    due.swap(_due);
    _notifications.Deliver(std::move(due));
}

void LocalAdNetwork::SceneUnloading() {
    // The overlay and the strips go with the scene; game time must not stay paused behind them.
    if (_showing)
        EndShowing(false);
    // The slots stay loaded and lose only their widget references, so UpdateStrip builds visible
    // banners again in the scene that is current next.
    for (const auto& slot : _banners)
        slot->strip = {};
}

} // namespace Engine
