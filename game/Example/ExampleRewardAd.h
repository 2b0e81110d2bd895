#pragma once
// The rewarded-video routines of the ad service and their listeners. Each
// listener holds the Example it reports to (through its Handle) and nothing
// else. Labels and isComplete change only when a notice runs on the main
// thread; every notice writes a log line.
#include <map>
#include <memory>
#include <string>

#include "game/Example/Example.h"
#include "platform/ads/AdSdk.h"

namespace game {

class ExampleRewardAd {
 public:
  ExampleRewardAd() = delete;

  // Releases a held video, then requests one for the rewarded slot with
  // main-thread notices. isM changes nothing: both build the same slot.
  static void LoadReward(Example& example, bool isM);
  // Attaches the listeners and shows the held video; "请先加载广告" without one.
  static void ShowReward(Example& example);
  // The mediation layer's price diagnostics of the shown video, to the log.
  static void LogMediationInfo(Example& example);

  // The rewarded-video slot with the values and in the order the builder takes them.
  static ads::AdSlot BuildRewardSlot();

  class RewardVideoAdListener : public ads::IRewardVideoAdListener {
   public:
    explicit RewardVideoAdListener(Example::Handle example) : example_(std::move(example)) {}
    void OnError(int code, const std::string& message) override;
    void OnRewardVideoAdLoad(std::shared_ptr<ads::RewardVideoAd> ad) override;
    void OnRewardVideoCached() override;
    void OnRewardVideoCached(std::shared_ptr<ads::RewardVideoAd> ad) override;

   private:
    Example::Handle example_;
  };

  class RewardAdInteractionListener : public ads::IRewardAdInteractionListener {
   public:
    explicit RewardAdInteractionListener(Example::Handle example) : example_(std::move(example)) {}
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoSkip() override;
    void OnVideoComplete() override;
    void OnVideoError() override;
    void OnRewardArrived(bool isRewardValid, int rewardType, const ads::RewardExtraInfo& extraInfo) override;

   private:
    Example::Handle example_;
  };

  class AppDownloadListener : public ads::IAppDownloadListener {
   public:
    explicit AppDownloadListener(Example::Handle example) : example_(std::move(example)) {}
    void OnIdle() override;
    void OnDownloadActive(long totalBytes, long currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadPaused(long totalBytes, long currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadFailed(long totalBytes, long currBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadFinished(long totalBytes, const std::string& fileName, const std::string& appName) override;
    void OnInstalled(const std::string& fileName, const std::string& appName) override;

   private:
    Example::Handle example_;
  };

  // Attached to every shown video; only logs the ad's events.
  class AdInteractionListener : public ads::IAdInteractionListener {
   public:
    void OnAdEvent(int code, const std::map<std::string, std::string>& map) override;
  };
};

}  // namespace game
