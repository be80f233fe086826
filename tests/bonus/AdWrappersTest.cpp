#include "FakeAds.h"
#include "bonus/ATTR.h"
#include "bonus/AdBanner.h"
#include "bonus/AdInterstitial.h"
#include "bonus/AdRewarded.h"
#include "bonus/AdsInitializer.h"
#include "bonus/AttributionManager.h"
#include "bonus/RewardedAdBtn.h"
#include "core/Events.h"
#include "core/PlayerView.h"
#include "ecs/SystemPipeline.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalAttribution.h"
#include "engine/ui/Image.h"
#include "game/EcsStartup.h"
#include "support/game/GameFixture.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace BonusTesting {
namespace {

using Engine::SceneObject;

// Joins before returning, so the notification has run to its end when the caller goes on. The
// thread differs but nothing overlaps, which lets the tests read the journal without a lock.
void FromAnotherThread(const std::function<void()>& notification) {
    std::thread sdk(notification);
    sdk.join();
}

// A scene whose advertising SDK is the fake. The fake is made first so that it outlives the scene.
struct FakedScene {
    // Both services point at the one fake, so a test controls the advertisements and the network's
    // reachability in one place. This is done before a test adds any behaviour.
    FakedScene() {
        engine.Services().ads = &ads;
        engine.Services().network = &ads;
    }
    // Journals a wrapper's event, and whether it was raised on the main thread.
    std::function<void()> Noting(const std::string& what) {
        // Taken when Noting is called, not when the event fires, so Noting has to be called on the
        // test's main thread. An event raised elsewhere gets a longer text and fails the journal
        // comparison.
        const std::thread::id main = std::this_thread::get_id();
        return [this, what, main] {
            ads.journal->push_back(std::this_thread::get_id() == main ? what : what + " off the main thread");
        };
    }
    // The entries from index `start` on. `start` must not exceed the journal's size.
    Journal Since(size_t start) const {
        return Journal(ads.journal->begin() + static_cast<long>(start), ads.journal->end());
    }

    FakeAdNetwork ads;
    Testing::EngineFixture engine;
};

TEST(AdsInitializer, StartsTheSdkAndStoresTheTrackingFlagOnlyWhenAbsent) {
    struct Case {
        const char* name;
        int stored; // -1: absent
        int expected;
    };
    // The last case tells "absent" from "zero": a stored 0 has to stay 0, so a check of the value
    // instead of the key's presence would fail here.
    const Case cases[] = {
        {"first start", -1, 1}, {"later start", 1, 1}, {"present with another value", 0, 0}};
    for (const Case& c : cases) {
        FakedScene scene;
        Engine::PrefsStore& prefs = *scene.engine.Services().prefs;
        if (c.stored >= 0)
            prefs.SetInt("_attr", c.stored);
        SceneObject& object = scene.engine.Scene().CreateObject("Ads");
        object.AddBehaviour<Prairie::AdsInitializer>();
        object.AddBehaviour<Prairie::ATTR>();
        scene.engine.Step();
        // The whole journal is compared, so a second initialisation would fail as well.
        EXPECT_EQ(*scene.ads.journal, (Journal{"initialize"})) << c.name;
        EXPECT_TRUE(prefs.HasKey("_attr")) << c.name;
        EXPECT_EQ(prefs.GetInt("_attr", -1), c.expected) << c.name;
    }
}

TEST(AdRewarded, EachNotificationIsHandledOnTheMainThreadAfterTheFrame) {
    struct Case {
        const char* name;
        std::function<void()> Engine::RewardedAd::*notification;
        Journal expected;
    };
    // Only an earned reward is followed by a new load. A plain close raises Closed alone, and the
    // two failures raise no event and start no retry.
    const Case cases[] = {
        {"reward earned", &Engine::RewardedAd::OnUserEarnedReward, {"EarnedReward", "load"}},
        {"closed", &Engine::RewardedAd::OnAdClosed, {"Closed"}},
        {"failed to load", &Engine::RewardedAd::OnAdFailedToLoad, {}},
        {"failed to show", &Engine::RewardedAd::OnAdFailedToShow, {}},
    };
    for (const Case& c : cases) {
        FakedScene scene;
        Prairie::AdRewarded& ad =
            scene.engine.Scene().CreateObject("Ads").AddBehaviour<Prairie::AdRewarded>();
        // Set after the behaviour is added but before the first step; the journal's "create" entry
        // shows that the step picks it up.
        ad.idAndroid = "rewarded-unit";
        ad.EarnedReward.Subscribe(scene.Noting("EarnedReward"));
        ad.Closed.Subscribe(scene.Noting("Closed"));
        scene.engine.Step();
        // Also fixes the two start-up entries that Since(2) skips below.
        ASSERT_EQ(*scene.ads.journal, (Journal{"create rewarded rewarded-unit", "load"})) << c.name;
        ASSERT_EQ(scene.ads.rewarded.size(), 1u);

        FromAnotherThread(scene.ads.rewarded[0]->*c.notification);
        // Still only the two start-up entries: the wrapper may queue the notification but must not
        // act on it yet.
        EXPECT_EQ(scene.ads.journal->size(), 2u) << c.name << ": nothing happens off the main thread";
        scene.engine.Step();
        EXPECT_EQ(scene.Since(2), c.expected) << c.name;
        // Further frames must not replay a notification that was already handled.
        scene.engine.Step(3);
        EXPECT_EQ(scene.Since(2), c.expected) << c.name << ": once only";
    }
}

TEST(AdRewarded, ShowsOnlyWithANetworkAndSaysClosedAtOnceWithout) {
    struct Case {
        Engine::Reachability reachability;
        Journal expected;
    };
    const Case cases[] = {
        {Engine::Reachability::ViaCarrierDataNetwork, {"show"}},
        {Engine::Reachability::ViaLocalAreaNetwork, {"show"}},
        {Engine::Reachability::NotReachable, {"Closed"}},
    };
    for (const Case& c : cases) {
        FakedScene scene;
        Prairie::AdRewarded& ad =
            scene.engine.Scene().CreateObject("Ads").AddBehaviour<Prairie::AdRewarded>();
        ad.Closed.Subscribe(scene.Noting("Closed"));
        scene.engine.Step();
        // Loaded in every case, so the network's reachability is the only thing that differs.
        scene.ads.rewarded[0]->loaded = true;
        scene.ads.reachability = c.reachability;
        const size_t before = scene.ads.journal->size();
        ad.Show();
        // Compared without a step in between, so both the show and the Closed event have to happen
        // inside Show itself.
        EXPECT_EQ(scene.Since(before), c.expected);
    }
}

TEST(AdRewarded, TheButtonIsSwitchedOnExactlyInFramesWithALoadedAd) {
    FakedScene scene;
    scene.engine.Scene().CreateObject("Ads").AddBehaviour<Prairie::AdRewarded>();
    SceneObject& button = scene.engine.Scene().CreateObject("BonusButton");
    button.AddBehaviour<Prairie::RewardedAdBtn>();
    scene.engine.Step();
    EXPECT_FALSE(button.ActiveSelf()) << "nothing loaded yet";

    FakeRewardedAd& ad = *scene.ads.rewarded[0];
    struct Frame {
        bool loaded;
        bool switchedOffBefore;
    };
    // The third frame has the button switched off from outside while the advertisement stays
    // loaded. It must come back on, so the state has to be applied again and not only when
    // `loaded` changes. The last two frames cover losing the advertisement and getting one again.
    const Frame frames[] = {{true, false}, {true, false}, {true, true}, {false, false}, {true, false}};
    for (const Frame& frame : frames) {
        ad.loaded = frame.loaded;
        if (frame.switchedOffBefore)
            button.SetActive(false);
        scene.engine.Step();
        EXPECT_EQ(button.ActiveSelf(), frame.loaded);
    }
}

TEST(AdInterstitial, ShowsALoadedAdOrSaysClosedAtOnce) {
    FakedScene scene;
    Prairie::AdInterstitial& ad =
        scene.engine.Scene().CreateObject("Ads").AddBehaviour<Prairie::AdInterstitial>();
    ad.idAndroid = "interstitial-unit";
    ad.AdClosed.Subscribe(scene.Noting("AdClosed"));
    scene.engine.Step();
    ASSERT_EQ(*scene.ads.journal, (Journal{"create interstitial interstitial-unit", "load interstitial"}));

    // Nothing is loaded yet, so the event comes from Show itself, with no step needed. It becomes
    // entry 2, and the checks after it count from 3.
    ad.Show();
    EXPECT_EQ(scene.Since(2), (Journal{"AdClosed"})) << "none loaded";

    scene.ads.interstitials[0]->loaded = true;
    ad.Show();
    EXPECT_EQ(scene.Since(3), (Journal{"show interstitial"}));
    // The close arrives from the SDK's thread, so unlike the immediate case above it needs a step
    // before AdClosed is raised.
    FromAnotherThread(scene.ads.interstitials[0]->OnAdClosed);
    scene.engine.Step();
    EXPECT_EQ(scene.Since(3), (Journal{"show interstitial", "AdClosed"}));
}

TEST(AdInterstitial, TheEndPanelStaysWhenNoAdIsLoaded) {
    struct Case {
        const char* name;
        bool complete, loaded;
        Journal expected;
    };
    const Case cases[] = {
        {"complete, nothing loaded", true, false, {"AdClosed"}},
        {"fail, nothing loaded", false, false, {"AdClosed"}},
        {"complete, loaded", true, true, {"show interstitial"}},
    };
    for (const Case& c : cases) {
        // Declared before the game so that it is destroyed after it; the game's services keep a
        // pointer to it.
        FakeAdNetwork ads;
        Testing::GameFixture game;
        game.Services().ads = &ads;
        game.Services().network = &ads;
        game.Start();
        Prairie::AdInterstitial& interstitial = *game.Scene().FindBehaviour<Prairie::AdInterstitial>();
        interstitial.AdClosed.Subscribe([&] { ads.journal->push_back("AdClosed"); });
        ads.interstitials.at(0)->loaded = c.loaded;
        // Start-up has already written entries, so only those from here on are compared.
        const size_t before = ads.journal->size();

        if (c.complete)
            game.UI().ShowCompletePanel();
        else
            game.UI().ShowFailPanel();
        game.Step();
        EXPECT_EQ(Journal(ads.journal->begin() + static_cast<long>(before), ads.journal->end()), c.expected)
            << c.name;
        const Prairie::UI::UIPanel* panel =
            (c.complete ? game.UI()._completePanel : game.UI()._failPanel).Get();
        // The panel must still be up after the step, also when AdClosed was raised at once because
        // nothing was loaded.
        EXPECT_TRUE(panel->Object().ActiveSelf()) << c.name;
    }
}

TEST(AdRewarded, NoNetworkAtThePressKeepsTheCharge) {
    FakeAdNetwork ads;
    Testing::GameFixture game;
    game.Services().ads = &ads;
    game.Services().network = &ads;
    Prairie::RewardedAdBtn& button = game.BonusButton();
    button._image = &game.BonusFill();
    button._adRewarded = game.Scene().FindBehaviour<Prairie::AdRewarded>();
    button._adRewarded->Closed.Subscribe([&] { ads.journal->push_back("Closed"); });
    game.Start();
    ads.rewarded.at(0)->loaded = true;
    // Fills the charge completely: the fill level is expected to be 1 both here and after the
    // failed press.
    button.SetProgress(3);
    // Cut off only after the advertisement has loaded, so the press fails for want of a network
    // and not of an advertisement.
    ads.reachability = Engine::Reachability::NotReachable;
    const size_t before = ads.journal->size();

    button.OnClick();
    EXPECT_EQ(Journal(ads.journal->begin() + static_cast<long>(before), ads.journal->end()),
              (Journal{"Closed"}));
    // Gives a wrongly queued reward time to arrive before the charge and the event count are
    // checked.
    game.Step(3);
    EXPECT_FLOAT_EQ(button.FillLevel(), 1.0f);
    EXPECT_EQ(game.Count<Prairie::EarnedBonusEvt>(), 0);
    EXPECT_TRUE(ads.rewarded[0]->IsLoaded()) << "the advertisement waits for the next press";
}

// The SDK calls the reward from its own thread in the middle of a pipeline run: the World sees nothing
// of it until the run is over, and the run after that swaps the arms.
TEST(AdRewarded, ARewardFromAnotherThreadNeverReachesTheWorldWhileThePipelineRuns) {
    FakeAdNetwork ads;
    Testing::GameFixture game;
    game.Services().ads = &ads;
    game.Services().network = &ads;
    Prairie::RewardedAdBtn& button = game.BonusButton();
    button._image = &game.BonusFill();
    button._adRewarded = game.Scene().FindBehaviour<Prairie::AdRewarded>();
    game.AddEnemy(game.AddWaypoint({0, 0, 0}), {0, 0, 30});
    game.Start();
    ads.rewarded.at(0)->loaded = true;
    button.SetProgress(3);
    button.OnClick();
    ASSERT_EQ(ads.journal->back(), "show");

    Ecs::SystemPipeline& pipeline = *game.Startup().Pipeline();
    std::vector<int> eventsSeenDuringRun;
    std::vector<float> fillsSeenDuringRun;
    // Called during the pipeline's run with a position. At position 3 the reward is raised and its
    // thread joined before the two samples are taken, so a reward handled straight away would show
    // in them.
    pipeline.Observe([&](int position) {
        if (position == 3)
            FromAnotherThread(ads.rewarded[0]->OnUserEarnedReward);
        eventsSeenDuringRun.push_back(game.Count<Prairie::EarnedBonusEvt>());
        fillsSeenDuringRun.push_back(button.FillLevel());
    });
    game.Step();
    // The expected lists take their length from the samples, so the test does not depend on how
    // many positions the pipeline reports.
    EXPECT_EQ(eventsSeenDuringRun, std::vector<int>(eventsSeenDuringRun.size(), 0));
    EXPECT_EQ(fillsSeenDuringRun, std::vector<float>(fillsSeenDuringRun.size(), 1.0f));
    // Shows as well that position 3 was reached; otherwise no reward would have been raised and
    // the count would be 0.
    EXPECT_EQ(game.Count<Prairie::EarnedBonusEvt>(), 1) << "made on the main thread after the run";
    EXPECT_FLOAT_EQ(button.FillLevel(), 0.0f);
    // The event exists but no run has handled it yet, so the arms have not changed.
    EXPECT_FALSE(game.PlayerView().bonusArms->Object().ActiveSelf());

    // Removed before the next step, or position 3 would raise a second reward.
    pipeline.Observe(nullptr);
    game.Step();
    EXPECT_TRUE(game.PlayerView().bonusArms->Object().ActiveSelf());
    EXPECT_FALSE(game.PlayerView().arms->Object().ActiveSelf());
    // The run that swaps the arms also uses the event up, so it cannot swap them again.
    EXPECT_EQ(game.Count<Prairie::EarnedBonusEvt>(), 0);
}

// Reads one JSON object per line and keeps its "event" text, in file order. A missing file gives
// an empty list; a malformed line or one without "event" throws and fails the test.
std::vector<std::string> AttributionLog(const std::filesystem::path& file) {
    std::vector<std::string> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return events;
}

TEST(AttributionManager, ReportsAnActivationAtCreationAndOnEveryResume) {
    Testing::EngineFixture engine;
    // A cast to a reference throws if the service is of another type, so the test stops here
    // instead of reading a wrong log.
    const auto& attribution = dynamic_cast<const Engine::LocalAttribution&>(*engine.Services().attribution);
    engine.Scene().CreateObject("Attribution").AddBehaviour<Prairie::AttributionManager>();
    // Two steps but a single activation in the log: it is reported at creation, not in each frame.
    engine.Step(2);
    EXPECT_EQ(AttributionLog(attribution.LogFile()),
              (std::vector<std::string>{"initialize", "app_activation"}));

    for (int resume = 0; resume < 3; ++resume) {
        // Calls the resume hook directly on the scene's behaviours. Three rounds on top of the
        // activation at creation make the four expected below.
        engine.Scene().ForEachBehaviour([](Engine::Behaviour& behaviour) { behaviour.EngineAppResumed(); });
        engine.Step();
    }
    EXPECT_EQ(AttributionLog(attribution.LogFile()),
              (std::vector<std::string>{"initialize", "app_activation", "app_activation", "app_activation",
                                        "app_activation"}));
}

TEST(AdBanner, ABannerAtTheBottomWhileTheSceneLivesIfTheNetworkWasThere) {
    Testing::EngineFixture engine;
    auto& network = dynamic_cast<Engine::LocalAdNetwork&>(*engine.Services().ads);
    // No waiting time, so the banner can load within the few steps the test takes.
    network.Settings().latency = 0.0f;
    SceneObject& object = engine.Scene().CreateObject("Banner");
    Prairie::AdBanner& banner = object.AddBehaviour<Prairie::AdBanner>();
    banner.bannedIdAndroid = "banner-unit";
    engine.Step(2);
    EXPECT_EQ(network.VisibleBannerCount(), 1) << "shown once loaded, without a show call";
    // Hiding and showing again take effect at once, without a step between the call and the count.
    banner.ShowBanner(false);
    EXPECT_EQ(network.VisibleBannerCount(), 0);
    banner.ShowBanner(true);
    EXPECT_EQ(network.VisibleBannerCount(), 1);
    object.Destroy();
    // The banner is checked only after a step, which lets the destruction take effect.
    engine.Step();
    EXPECT_EQ(network.VisibleBannerCount(), 0);
    EXPECT_EQ(engine.Scene().FindRoot("AdBannerStrip"), nullptr) << "destroyed with its scene object";
}

TEST(AdBanner, NoNetworkAtTheStartMeansNoBannerEvenWhenItComesBack) {
    Testing::EngineFixture engine;
    auto& network = dynamic_cast<Engine::LocalAdNetwork&>(*engine.Services().ads);
    network.Settings().latency = 0.0f;
    network.SetReachability(Engine::Reachability::NotReachable);
    Prairie::AdBanner& banner = engine.Scene().CreateObject("Banner").AddBehaviour<Prairie::AdBanner>();
    // The first step runs with no network, and that is when the banner is given up. The network
    // returns only afterwards.
    engine.Step();
    network.SetReachability(Engine::Reachability::ViaLocalAreaNetwork);
    // Neither an explicit request nor the steps after it may create the banner later.
    banner.ShowBanner(true);
    engine.Step(3);
    EXPECT_FALSE(banner.HasBanner());
    EXPECT_EQ(network.VisibleBannerCount(), 0);
}

} // namespace
} // namespace BonusTesting
