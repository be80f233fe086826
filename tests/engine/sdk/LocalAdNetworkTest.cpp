/*
 * Checks the local advertisement network from load to close for rewarded, interstitial and banner
 * advertisements. A test sets chances and times, loads, steps the engine in quarter-second frames
 * and compares the journal of callbacks with an exact list. The settings in the fixture make a
 * load take two frames, a countdown four and the wait before closing by itself two more; the step
 * counts in the tests rest on these. A tap costs a frame as well and has to be counted. While a
 * full-screen advertisement shows, game time stands and the advertisement runs on unscaled time.
 */
#include "engine/sdk/LocalAdNetwork.h"

#include "SdkTestJournal.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace SdkTests {
namespace {

using Engine::AdPosition;
using Engine::AdRequest;
using Engine::AdSize;
using Events = std::vector<std::string>;

// Frames of a quarter second add up exactly, so countdowns end on a known frame.
constexpr float Frame = 0.25f;

class AdNetworkTest : public ::testing::Test {
protected:
    // The engine is a member and exists before this body runs, so the settings can be reached
    // through it. All of the times are multiples of the quarter-second frame.
    AdNetworkTest() {
        Settings().latency = 0.5f;
        Settings().rewardCountdown = 1.0f;
        Settings().countdown = 1.0f;
        Settings().linger = 0.5f;
    }

    Engine::LocalAdNetwork& Network() {
        // The cast to a reference throws if the engine runs with some other network, so a wrong
        // set-up fails at once.
        return dynamic_cast<Engine::LocalAdNetwork&>(*engine.Services().ads);
    }
    Engine::AdSettings& Settings() { return Network().Settings(); }
    Engine::Time& Clock() { return *engine.Services().time; }
    void Step(int frames = 1) { engine.Step(frames, Frame); }

    // No handler is set for a successful load, so a load that goes well leaves the journal as it
    // was.
    std::unique_ptr<Engine::RewardedAd> Rewarded() {
        std::unique_ptr<Engine::RewardedAd> ad = Network().CreateRewarded("rewarded-unit");
        ad->OnUserEarnedReward = journal.Noting("reward");
        ad->OnAdFailedToLoad = journal.Noting("failed to load");
        ad->OnAdFailedToShow = journal.Noting("failed to show");
        ad->OnAdClosed = journal.Noting("closed");
        return ad;
    }
    std::unique_ptr<Engine::InterstitialAd> Interstitial() {
        std::unique_ptr<Engine::InterstitialAd> ad = Network().CreateInterstitial("interstitial-unit");
        ad->OnAdFailedToLoad = journal.Noting("failed to load");
        ad->OnAdFailedToShow = journal.Noting("failed to show");
        ad->OnAdClosed = journal.Noting("closed");
        return ad;
    }
    // Two frames are exactly the latency of 0.5 seconds. A failed assertion here leaves this
    // helper but not the calling test, which goes on with its own checks.
    template <class Ad> void LoadNow(Ad& ad) {
        ad.Load(AdRequest{});
        Step(2);
        ASSERT_TRUE(ad.IsLoaded());
    }

    std::string CountdownText() {
        Engine::SceneObject* overlay = Network().Overlay();
        // With no overlay up, or no countdown on it, there is no text to return, so a check of the
        // wording fails without following a null pointer.
        Engine::SceneObject* countdown = overlay ? overlay->FindByPath("Card/Countdown") : nullptr;
        return countdown ? countdown->GetBehaviour<Engine::Text>()->text : "";
    }
    // Taps the centre of an object of the overlay as a person would.
    void TapOverlay(const std::string& path) {
        Engine::SceneObject* overlay = Network().Overlay();
        ASSERT_NE(overlay, nullptr);
        Engine::SceneObject* target = path.empty() ? overlay : overlay->FindByPath(path);
        ASSERT_NE(target, nullptr) << path;
        // The place is taken from the layout at the moment of the tap, so the tests hold no
        // coordinates of the controls.
        const Engine::ScreenRect rect = Engine::ScreenRectOf(*target);
        Tap((rect.min + rect.max) * 0.5f);
    }
    // Queues a move, a press and a release, then runs one frame that takes them in. Any countdown
    // on screen therefore loses a quarter second with each tap.
    void Tap(glm::vec2 point) {
        Engine::Input& input = *engine.Services().input;
        input.QueueMove(point);
        input.QueuePress(point);
        input.QueueRelease();
        Step();
    }

    Testing::EngineFixture engine;
    Journal journal;
};

TEST_F(AdNetworkTest, ALoadEndsAfterItsLatencyFilledOrNot) {
    struct Case {
        const char* name;
        float fill, loadFail;
        bool offline, loaded;
    };
    // One way to succeed and three ways to fail: nothing to fill the request, an error while
    // loading and no network. Each failing case differs from the first in a single value.
    const Case cases[] = {
        {"filled", 1.0f, 0.0f, false, true},
        {"no fill", 0.0f, 0.0f, false, false},
        {"load error", 1.0f, 1.0f, false, false},
        {"no network", 1.0f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        AdNetworkTest::Settings().fill = c.fill;
        AdNetworkTest::Settings().loadFail = c.loadFail;
        Network().SetReachability(c.offline ? Engine::Reachability::NotReachable
                                            : Engine::Reachability::ViaLocalAreaNetwork);
        // The journal is shared by the cases, so what a case adds is counted from here.
        const size_t before = journal.Events().size();
        auto ad = Rewarded();
        ad->Load(AdRequest{});
        // After one frame 0.25 of the 0.5 seconds have passed; the second step below completes
        // them.
        Step();
        EXPECT_FALSE(ad->IsLoaded()) << c.name << ": still within the latency";
        EXPECT_EQ(journal.Events().size(), before) << c.name;
        Step();
        EXPECT_EQ(ad->IsLoaded(), c.loaded) << c.name;
        const Events events = journal.Events();
        EXPECT_EQ(events.size(), before + (c.loaded ? 0 : 1)) << c.name;
        if (!c.loaded && events.size() > before) {
            EXPECT_EQ(events.back(), "failed to load") << c.name;
        }
    }
}

TEST_F(AdNetworkTest, NotificationsArriveOnTheWorkerThreadNeverTheMainOne) {
    Settings().fill = 0.0f;
    auto rewarded = Rewarded();
    auto interstitial = Interstitial();
    bool initialized = false;
    std::thread::id initThread;
    // The callback writes to local variables of this test, so they have to outlive it; they are
    // read after the steps below.
    Network().Initialize([&] {
        initialized = true;
        initThread = std::this_thread::get_id();
    });
    rewarded->Load(AdRequest{});
    interstitial->Load(AdRequest{});
    // Initialising only starts here; it is complete after the frames that follow.
    EXPECT_FALSE(Network().IsInitialized());
    Step(2);

    EXPECT_TRUE(Network().IsInitialized());
    EXPECT_TRUE(initialized);
    EXPECT_EQ(journal.Events(), (Events{"failed to load", "failed to load"}));
    const std::thread::id main = std::this_thread::get_id();
    // Asserted first, since the comparisons below would prove little if notifications had the main
    // thread as their own.
    ASSERT_NE(Network().NotificationThreadId(), main);
    EXPECT_EQ(initThread, Network().NotificationThreadId());
    for (const std::thread::id thread : journal.Threads())
        EXPECT_EQ(thread, Network().NotificationThreadId());
}

// Runs a fresh engine with the given seed and reports which of the loads were filled. At a fill
// chance of one half the sequence of results is a fingerprint of the random numbers drawn.
std::vector<bool> FillsOf(uint32_t seed, int count) {
    Testing::EngineFixture engine(seed);
    auto& network = dynamic_cast<Engine::LocalAdNetwork&>(*engine.Services().ads);
    network.Settings().fill = 0.5f;
    // Without latency a load ends within the single frame stepped for it.
    network.Settings().latency = 0.0f;
    std::vector<bool> fills;
    for (int i = 0; i < count; ++i) {
        auto ad = network.CreateInterstitial("unit");
        ad->Load(AdRequest{});
        engine.Step(1, Frame);
        fills.push_back(ad->IsLoaded());
    }
    return fills;
}

TEST(AdNetworkSeed, TheSameSeedGivesTheSameFills) {
    // Forty loads make it very unlikely that two different seeds agree by chance.
    const std::vector<bool> first = FillsOf(7, 40);
    EXPECT_EQ(FillsOf(7, 40), first);
    EXPECT_NE(FillsOf(8, 40), first);
    // Both outcomes have to occur; a list of equal values would match itself whatever the seed
    // did.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(AdNetworkTest, ARewardedAdRunsOnUnscaledTimeWhileGameTimeStands) {
    auto ad = Rewarded();
    LoadNow(*ad);
    // Game time just before the show, to be compared while the advertisement runs.
    const double gameTime = Clock().Now();

    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown advertisement is used up";
    ASSERT_TRUE(Network().IsShowingFullScreen());
    ASSERT_NE(engine.Scene().FindRoot("AdOverlay"), nullptr);
    EXPECT_EQ(CountdownText(), "Reward in 1");

    // Three frames take 0.75 seconds off the countdown of 1. The text still says 1 because the
    // quarter second left is rounded up.
    Step(3);
    EXPECT_EQ(Clock().DeltaTime(), 0.0f);
    EXPECT_EQ(Clock().UnscaledDeltaTime(), Frame);
    EXPECT_EQ(Clock().Now(), gameTime) << "game time stands while the advertisement shows";
    EXPECT_EQ(CountdownText(), "Reward in 1");
    EXPECT_TRUE(journal.Events().empty());

    // The fourth frame completes the second.
    Step();
    EXPECT_EQ(journal.Events(), (Events{"reward"})) << "the reward comes when the countdown ends";
    EXPECT_EQ(CountdownText(), "Reward earned");
    EXPECT_TRUE(Network().IsShowingFullScreen()) << "the viewer still sees it";

    // Two more frames make up the 0.5 seconds for which a finished advertisement stays up.
    Step(2);
    EXPECT_EQ(journal.Events(), (Events{"reward", "closed"})) << "it closes itself for a viewer who waits";
    EXPECT_FALSE(Network().IsShowingFullScreen());
    EXPECT_EQ(engine.Scene().FindRoot("AdOverlay"), nullptr);
    EXPECT_FALSE(ad->IsLoaded());
    // The frame in which the advertisement closed still had no game time, so a further one is
    // needed to see the clock run.
    Step();
    EXPECT_EQ(Clock().DeltaTime(), Frame) << "game time runs again";
}

TEST_F(AdNetworkTest, ClosingARewardedAdBeforeItsEndGrantsNothing) {
    auto ad = Rewarded();
    LoadNow(*ad);
    ad->Show();
    Step();

    // A point near the corner of the screen, away from the card with its controls.
    Tap({20.0f, 20.0f});
    EXPECT_TRUE(engine.Services().ui->IsPointerOverUi()) << "the backdrop keeps taps off the game";
    EXPECT_TRUE(Network().IsShowingFullScreen()) << "only the close control closes it";

    // With the step and the tap before it, this tap ends the third frame: 0.75 seconds, still
    // short of the reward at 1.
    TapOverlay("Card/Close");
    EXPECT_EQ(journal.Events(), (Events{"closed"}));
    EXPECT_FALSE(Network().IsShowingFullScreen());
    EXPECT_FALSE(Clock().Paused());
    // Two seconds, twice the countdown, so a reward that was still pending would have arrived.
    Step(8);
    EXPECT_EQ(journal.Events(), (Events{"closed"})) << "no reward comes later either";
}

TEST_F(AdNetworkTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    auto ad = Interstitial();
    LoadNow(*ad);
    ad->Show();
    EXPECT_EQ(CountdownText(), "Closes in 1");

    // The refused tap still uses up a frame, which is why three more steps, not four, complete the
    // countdown.
    TapOverlay("Card/Close");
    EXPECT_TRUE(Network().IsShowingFullScreen()) << "the close control waits for the countdown";
    // Closing from code is bound by the same rule as the button and reports the refusal.
    EXPECT_FALSE(Network().CloseFullScreen());

    Step(3);
    EXPECT_EQ(CountdownText(), "Thanks for watching");
    // This tap comes in the fifth frame, before the advertisement would close by itself in the
    // sixth, so it is the tap that closes it.
    TapOverlay("Card/Close");
    EXPECT_FALSE(Network().IsShowingFullScreen());
    EXPECT_EQ(journal.Events(), (Events{"closed"}));
}

TEST_F(AdNetworkTest, AnInterstitialLeftAloneClosesByItself) {
    auto ad = Interstitial();
    LoadNow(*ad);
    ad->Show();
    // Five frames are 1.25 seconds. The countdown and the wait after it add up to 1.5, which the
    // sixth frame reaches.
    Step(5);
    EXPECT_TRUE(Network().IsShowingFullScreen());
    Step();
    EXPECT_FALSE(Network().IsShowingFullScreen());
    EXPECT_EQ(journal.Events(), (Events{"closed"}));
}

TEST_F(AdNetworkTest, AShowThatCannotHappenFailsWithoutPausingTheGame) {
    auto first = Rewarded();
    // Nothing has been loaded yet.
    first->Show();
    Step();
    EXPECT_EQ(journal.Events(), (Events{"failed to show"})) << "nothing loaded";

    LoadNow(*first);
    // Set after the load, so the advertisement is ready and it is the show itself that fails.
    Settings().showFail = 1.0f;
    first->Show();
    Step();
    EXPECT_EQ(journal.Events(), (Events{"failed to show", "failed to show"}));
    EXPECT_FALSE(first->IsLoaded()) << "a failed show uses the advertisement up";
    EXPECT_FALSE(Network().IsShowingFullScreen());
    EXPECT_FALSE(Clock().Paused());

    Settings().showFail = 0.0f;
    auto second = Interstitial();
    // The failed show used up the first advertisement, so it has to be loaded again.
    LoadNow(*first);
    LoadNow(*second);
    first->Show();
    // The first is already on screen. This refusal differs from a failed show in that the second
    // stays loaded.
    second->Show();
    Step();
    EXPECT_EQ(journal.Events().back(), "failed to show") << "one full-screen advertisement at a time";
    EXPECT_TRUE(second->IsLoaded()) << "the refused one is kept for later";
}

TEST_F(AdNetworkTest, ANewLoadDuringTheShowMakesTheNextAdReady) {
    auto ad = Rewarded();
    LoadNow(*ad);
    ad->Show();
    // The shown advertisement is used up already, so the same object can load its successor. The
    // load goes on while game time stands for the show, unlike under a pause by the player.
    ad->Load(AdRequest{});
    Step(2);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(Network().IsShowingFullScreen());
}

// The player's pause (the pause screen, the app away) holds loading with the game, so an advertisement
// arrives at the same moment of play however long the pause lasted.
TEST_F(AdNetworkTest, ALoadWaitsWhileThePlayerHoldsTheGame) {
    auto ad = Rewarded();
    ad->Load(AdRequest{});
    Clock().SetPaused(true);
    Step(8);
    EXPECT_FALSE(ad->IsLoaded()) << "two seconds of pause are no loading time";
    Clock().SetPaused(false);
    // The latency starts to count here: one frame gives 0.25 seconds, the next gives the full 0.5.
    Step();
    EXPECT_FALSE(ad->IsLoaded()) << "still within the latency";
    Step();
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdNetworkTest, ASceneLoadDuringAShowLetsGameTimeRunAgain) {
    auto ad = Rewarded();
    LoadNow(*ad);
    ad->Show();
    Step();
    // The test's own handle goes first, so the full-screen show has to be ended by the scene load
    // alone.
    ad.reset();
    ASSERT_TRUE(engine.GetEngine().LoadScene(0));
    // Checked before any step: the show is over as soon as the new scene is loaded.
    EXPECT_FALSE(Network().IsShowingFullScreen());
    Step();
    // A pause left behind by the lost overlay would show here as a delta of zero.
    EXPECT_EQ(Clock().DeltaTime(), Frame);
    EXPECT_EQ(engine.Scene().FindRoot("AdOverlay"), nullptr);
}

TEST_F(AdNetworkTest, ALoadedBannerIsAStripAtTheBottomAcrossTheScreen) {
    // The full width becomes the 540 pixels of the screen, which gives a strip 84 pixels high.
    std::unique_ptr<Engine::BannerView> banner = Network().CreateBanner(
        "banner-unit", AdSize::AnchoredAdaptivePortrait(AdSize::FullWidth), AdPosition::Bottom);
    banner->OnAdLoaded = journal.Noting("loaded");
    banner->Load(AdRequest{});
    Step();
    // Halfway through the latency, so nothing is visible yet.
    EXPECT_EQ(Network().VisibleBannerCount(), 0);
    Step();
    EXPECT_EQ(Network().VisibleBannerCount(), 1) << "shown once loaded, with no show call";
    EXPECT_EQ(journal.Events(), (Events{"loaded"}));

    Engine::SceneObject* strip = engine.Scene().FindRoot("AdBannerStrip")->FindByPath("Strip");
    ASSERT_NE(strip, nullptr);
    const Engine::ScreenRect rect = Engine::ScreenRectOf(*strip);
    EXPECT_NEAR(rect.min.x, 0.0f, 0.5f);
    EXPECT_NEAR(rect.max.x, 540.0f, 0.5f);
    // Screen y starts at the bottom edge, so a strip at the bottom reaches from 0 to its height.
    EXPECT_NEAR(rect.min.y, 0.0f, 0.5f);
    EXPECT_NEAR(rect.max.y, 84.0f, 0.5f);

    // Hiding and showing again take effect at once, with no frame in between and no new load.
    banner->Hide();
    EXPECT_EQ(Network().VisibleBannerCount(), 0);
    banner->Show();
    EXPECT_EQ(Network().VisibleBannerCount(), 1);
    banner->Destroy();
    // The frame lets the removal of the strip from the scene take place, as objects go at the end
    // of a frame.
    Step();
    EXPECT_EQ(Network().VisibleBannerCount(), 0);
    EXPECT_EQ(engine.Scene().FindRoot("AdBannerStrip"), nullptr);
    // Both calls come after Destroy and have no effect, even when the frames below outlast a whole
    // load.
    banner->Show();
    banner->Load(AdRequest{});
    Step(3);
    EXPECT_EQ(Network().VisibleBannerCount(), 0) << "a destroyed banner stays gone";
}

TEST_F(AdNetworkTest, ABannerShowsNothingWhenItFailsOrItsObjectGoes) {
    // With a fill chance of zero the load is certain to fail.
    Settings().fill = 0.0f;
    auto failed =
        Network().CreateBanner("banner-unit", AdSize::AnchoredAdaptivePortrait(320), AdPosition::Bottom);
    failed->OnAdFailedToLoad = journal.Noting("failed to load");
    failed->Load(AdRequest{});
    Step(3);
    EXPECT_EQ(journal.Events(), (Events{"failed to load"}));
    EXPECT_EQ(Network().VisibleBannerCount(), 0);

    Settings().fill = 1.0f;
    auto dropped =
        Network().CreateBanner("banner-unit", AdSize::AnchoredAdaptivePortrait(320), AdPosition::Bottom);
    dropped->Load(AdRequest{});
    Step(2);
    EXPECT_EQ(Network().VisibleBannerCount(), 1);
    // Letting go of the object takes a visible banner off the screen just as Destroy does, and the
    // strip goes with the next frame.
    dropped.reset();
    Step();
    EXPECT_EQ(Network().VisibleBannerCount(), 0);
    EXPECT_EQ(engine.Scene().FindRoot("AdBannerStrip"), nullptr);
}

TEST_F(AdNetworkTest, AnAdWhoseObjectIsGoneTellsNobody) {
    auto ad = Rewarded();
    ad->Load(AdRequest{});
    // The load is still under way when its object goes. The three frames below run past the
    // latency, so its end falls into a time when there is nobody left to tell.
    ad.reset();
    Step(3);
    EXPECT_TRUE(journal.Events().empty());
}

} // namespace
} // namespace SdkTests
