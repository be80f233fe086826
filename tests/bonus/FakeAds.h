/*
 * Stands in for the advertising SDK and the network status without showing anything or using a
 * thread of its own. The network object creates advertisements that share its journal, so calls on
 * different objects end up in one ordered list. Tests steer it through public fields and fire the
 * callbacks inherited from the engine's interfaces by hand; nothing here calls them, not even
 * after a load or a show.
 */
#pragma once

#include "engine/sdk/Ads.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An advertising SDK under a test's control: every call the game makes goes into one journal, the
// test decides what is loaded and whether the network is there, and delivers notifications itself,
// from whatever thread it likes.
namespace BonusTesting {

using Journal = std::vector<std::string>;

// Showing uses the advertisement up: loaded drops to false and stays there until the test sets it
// again, since Load() just writes an entry.
class FakeRewardedAd : public Engine::RewardedAd {
public:
    explicit FakeRewardedAd(std::shared_ptr<Journal> journal) : _journal(std::move(journal)) {}
    void Load(const Engine::AdRequest&) override { _journal->push_back("load"); }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        _journal->push_back("show");
        loaded = false;
    }
    bool loaded = false;

private:
    std::shared_ptr<Journal> _journal;
};

// Unlike the rewarded fake, Show() leaves loaded as it was, so a test that needs a used-up
// interstitial has to clear the flag itself.
class FakeInterstitialAd : public Engine::InterstitialAd {
public:
    explicit FakeInterstitialAd(std::shared_ptr<Journal> journal) : _journal(std::move(journal)) {}
    void Load(const Engine::AdRequest&) override { _journal->push_back("load interstitial"); }
    bool IsLoaded() const override { return loaded; }
    void Show() override { _journal->push_back("show interstitial"); }
    bool loaded = false;

private:
    std::shared_ptr<Journal> _journal;
};

// The network keeps no pointer to a banner; its journal entries are the one trace a test can
// follow.
class FakeBanner : public Engine::BannerView {
public:
    explicit FakeBanner(std::shared_ptr<Journal> journal) : _journal(std::move(journal)) {}
    void Load(const Engine::AdRequest&) override { _journal->push_back("load banner"); }
    void Show() override { _journal->push_back("show banner"); }
    void Hide() override { _journal->push_back("hide banner"); }
    void Destroy() override { _journal->push_back("destroy banner"); }

private:
    std::shared_ptr<Journal> _journal;
};

// The game owns the advertisement objects; the network keeps plain pointers to them for the test,
// valid while the scene that made them lives.
class FakeAdNetwork : public Engine::AdNetwork, public Engine::NetworkStatus {
public:
    void Initialize(std::function<void()> onComplete) override {
        journal->push_back("initialize");
        // Stored but not called, so initialisation stays unfinished until a test runs the
        // callback.
        initCallbacks.push_back(std::move(onComplete));
    }
    std::unique_ptr<Engine::RewardedAd> CreateRewarded(const std::string& unitId) override {
        journal->push_back("create rewarded " + unitId);
        auto ad = std::make_unique<FakeRewardedAd>(journal);
        // The plain pointer is taken before ownership passes to the caller. Entries follow
        // creation order, so rewarded[0] is the first one made, and they are not removed when the
        // advertisement dies.
        rewarded.push_back(ad.get());
        return ad;
    }
    std::unique_ptr<Engine::InterstitialAd> CreateInterstitial(const std::string& unitId) override {
        journal->push_back("create interstitial " + unitId);
        auto ad = std::make_unique<FakeInterstitialAd>(journal);
        interstitials.push_back(ad.get());
        return ad;
    }
    std::unique_ptr<Engine::BannerView> CreateBanner(const std::string& unitId, Engine::AdSize size,
                                                     Engine::AdPosition position) override {
        // The entry joins id, width, height and position; a position other than Bottom is written
        // as "top".
        journal->push_back("create banner " + unitId + " " + std::to_string(size.width) + "x" +
                           std::to_string(size.height) +
                           (position == Engine::AdPosition::Bottom ? " bottom" : " top"));
        return std::make_unique<FakeBanner>(journal);
    }
    Engine::Reachability GetReachability() const override { return reachability; }

    // Shared with the advertisements, so the journal lives as long as any of them.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::vector<std::function<void()>> initCallbacks;
    std::vector<FakeRewardedAd*> rewarded;
    std::vector<FakeInterstitialAd*> interstitials;
    // Reachable by default; a test sets this only to take the network away.
    Engine::Reachability reachability = Engine::Reachability::ViaCarrierDataNetwork;
};

} // namespace BonusTesting
