#pragma once
// An advertising SDK that the test drives by hand: it records what the ad
// service asks for and hands results back only when the test says so, on the
// thread the test chooses. Installed for the lifetime of the object.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace test_support {

namespace ads = platform_ads;

class FakeAd : public ads::RewardVideoAd {
 public:
  std::shared_ptr<ads::IRewardAdInteractionListener> interaction;
  std::shared_ptr<ads::IAppDownloadListener> download;
  std::shared_ptr<ads::IAdInteractionListener> events;
  bool interactionOnMain = false, downloadOnMain = false, eventsOnMain = false;
  int shows = 0;
  std::atomic<int> disposals{0};

  void SetRewardAdInteractionListener(std::shared_ptr<ads::IRewardAdInteractionListener> l, bool main) override {
    interaction = std::move(l);
    interactionOnMain = main;
  }
  void SetDownloadListener(std::shared_ptr<ads::IAppDownloadListener> l, bool main) override {
    download = std::move(l);
    downloadOnMain = main;
  }
  void SetAdInteractionListener(std::shared_ptr<ads::IAdInteractionListener> l, bool main) override {
    events = std::move(l);
    eventsOnMain = main;
  }
  void ShowRewardVideoAd() override { ++shows; }
  ads::MediationManagerInfo GetMediationManager() const override { return {}; }
  void Dispose() override { ++disposals; }
  bool disposed() const override { return disposals.load() > 0; }
};

class FakeAdSdk : public ads::AdSdk {
 public:
  struct Load {
    ads::AdSlot slot;
    std::shared_ptr<ads::IRewardVideoAdListener> listener;
    bool onMain;
  };

  FakeAdSdk() { ads::SetSdk(this); }
  ~FakeAdSdk() override { ads::SetSdk(nullptr); }

  std::vector<ads::SdkConfig> inits;
  std::vector<std::function<void(bool, const std::string&)>> starts;
  std::vector<Load> loads;
  std::atomic<bool> ready{false};

  void Init(const ads::SdkConfig& config) override { inits.push_back(config); }
  void Start(std::function<void(bool, const std::string&)> callback) override { starts.push_back(std::move(callback)); }
  bool IsSdkReady() const override { return ready.load(); }
  std::shared_ptr<ads::AdNative> CreateAdNative() override { return std::make_shared<Native>(*this); }

  // Delivers a video to the latest load request (on the calling thread).
  std::shared_ptr<FakeAd> DeliverVideo() {
    auto ad = std::make_shared<FakeAd>();
    loads.back().listener->OnRewardVideoAdLoad(ad);
    return ad;
  }

 private:
  struct Native : ads::AdNative {
    explicit Native(FakeAdSdk& s) : sdk(s) {}
    void LoadRewardVideoAd(const ads::AdSlot& slot, std::shared_ptr<ads::IRewardVideoAdListener> l,
                           bool onMain) override {
      sdk.loads.push_back({slot, std::move(l), onMain});
    }
    FakeAdSdk& sdk;
  };
};

}  // namespace test_support
