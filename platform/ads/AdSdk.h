#pragma once
// The advertising SDK as the game sees it: configure and start it once, load a
// rewarded video for a slot, attach listeners, show it. The only implementation
// is our own simulated network (AdNetwork.h); there is no real ad network.
//
// Threads: the start callback may arrive on any thread. Load and playback
// notices arrive on the main thread when the caller asks for it (through the
// world's one-frame tasks), otherwise on a worker thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform_ads {

// ---- configuration ----

// What a builder was handed, in the order it was handed (name, value as text).
using Received = std::vector<std::pair<std::string, std::string>>;

struct UserSegment {
  int age = 0;
  std::string gender;
  std::string channel;
  std::string subChannel;
  std::string userId;
  std::string userValueGroup;
  std::vector<std::pair<std::string, std::string>> customInfos;
};

struct MediationConfig {
  std::string localConfig;  // enciphered local configuration of the mediation layer
  UserSegment userSegment;
};

struct MediationPrivacyConfig {
  bool programmaticRecommend = true;
  bool canUseOaid = true;
  bool limitPersonalAds = false;
};

// Anything a caller does not set keeps these defaults.
struct PrivacyConfig {
  bool canUsePhoneState = true;
  bool canUseLocation = true;
  double latitude = 0;
  double longitude = 0;
  bool canUseMessages = false;
  bool canUseWifiState = true;
  bool canUseAndroidId = true;
  std::vector<std::pair<std::string, std::string>> userPrivacyConfig;  // in order
  MediationPrivacyConfig mediationPrivacy;
};

struct SdkConfig {
  std::string appId;
  std::string appName;
  bool useMediation = false;
  bool debug = false;
  MediationConfig mediationConfig;
  PrivacyConfig privacyConfig;
  int ageGroup = 0;
  bool paid = false;
  int titleBarTheme = 0;
  std::string keywords;
  Received received;
};

class SdkConfigBuilder {
 public:
  SdkConfigBuilder& AppId(std::string v);
  SdkConfigBuilder& AppName(std::string v);
  SdkConfigBuilder& UseMediation(bool v);
  SdkConfigBuilder& Debug(bool v);
  SdkConfigBuilder& SetMediationConfig(MediationConfig v);
  SdkConfigBuilder& SetPrivacyConfig(PrivacyConfig v);
  SdkConfigBuilder& AgeGroup(int v);
  SdkConfigBuilder& Paid(bool v);
  SdkConfigBuilder& TitleBarTheme(int v);
  SdkConfigBuilder& Keywords(std::string v);
  SdkConfig Build() const { return c_; }

 private:
  SdkConfig c_;
};

// ---- slots ----

enum class Orientation { Vertical, Horizontal };

struct MediationAdSlot {
  std::vector<std::pair<std::string, std::string>> extras;  // in order
  std::string scenarioId;
  std::map<std::string, std::string> extraObjects;
  bool bidNotify = false;
  bool useSurfaceView = true;
  Received received;
};

class MediationAdSlotBuilder {
 public:
  MediationAdSlotBuilder& SetExtraData(std::string key, std::string value);
  MediationAdSlotBuilder& SetScenarioId(std::string v);
  MediationAdSlotBuilder& SetExtraObject(std::string key, std::string value);
  MediationAdSlotBuilder& SetBidNotify(bool v);
  MediationAdSlotBuilder& SetUseSurfaceView(bool v);
  MediationAdSlot Build() const { return s_; }

 private:
  MediationAdSlot s_;
};

struct AdSlot {
  std::string codeId;
  std::string userId;
  Orientation orientation = Orientation::Vertical;
  std::string rewardName;
  int rewardAmount = 0;
  std::string mediaExtra;
  MediationAdSlot mediation;
  Received received;
};

class AdSlotBuilder {
 public:
  AdSlotBuilder& SetCodeId(std::string v);
  AdSlotBuilder& SetUserID(std::string v);
  AdSlotBuilder& SetOrientation(Orientation v);
  AdSlotBuilder& SetRewardName(std::string v);
  AdSlotBuilder& SetRewardAmount(int v);
  AdSlotBuilder& SetMediaExtra(std::string v);
  AdSlotBuilder& SetMediationAdSlot(MediationAdSlot v);
  AdSlot Build() const { return s_; }

 private:
  AdSlot s_;
};

// ---- ad handles ----

// Every ad format can be released. Release is safe from any thread.
class AdHandle {
 public:
  virtual ~AdHandle() = default;
  virtual void Dispose() = 0;
};

// Formats the network knows but the game never loads.
class FullScreenVideoAd : public AdHandle {};
class BannerAd : public AdHandle {};
class ExpressAd : public AdHandle {};   // express banner and express feed
class NativeAd : public AdHandle {};    // feed
class DrawFeedAd : public AdHandle {};
class SplashAd : public AdHandle {};

// The mediation layer's price diagnostics of a video.
struct EcpmInfo {
  std::string sdkName;
  std::string slotId;
  std::string ecpm;  // price, as the network reports it
  std::string reqBiddingType;
  std::string requestId;
  std::string ToString() const;
};
struct AdLoadInfo {
  std::string adnName;
  std::string mediationRit;
  int errCode = 0;
  std::string errMsg;
  std::string ToString() const;
};
struct MediationManagerInfo {
  EcpmInfo showEcpm;
  std::vector<EcpmInfo> bestEcpm;
  std::vector<EcpmInfo> multiBiddingEcpm;
  std::vector<EcpmInfo> cacheList;
  std::vector<AdLoadInfo> adLoadInfo;
};

// What a reward notice carries besides its flag and type.
struct RewardExtraInfo {
  std::string rewardName;
  int rewardAmount = 0;
  std::string ToString() const;  // "{rewardName=点数, rewardAmount=1}"
};

// ---- listeners ----

class IRewardVideoAdListener;
class RewardVideoAd;

class IRewardVideoAdListener {
 public:
  virtual ~IRewardVideoAdListener() = default;
  virtual void OnError(int code, const std::string& message) = 0;
  virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
  virtual void OnRewardVideoCached() = 0;
  virtual void OnRewardVideoCached(std::shared_ptr<RewardVideoAd> ad) = 0;
};

class IRewardAdInteractionListener {
 public:
  virtual ~IRewardAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoSkip() = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnVideoError() = 0;
  virtual void OnRewardArrived(bool isRewardValid, int rewardType, const RewardExtraInfo& extraInfo) = 0;
};

class IAppDownloadListener {
 public:
  virtual ~IAppDownloadListener() = default;
  virtual void OnIdle() = 0;
  virtual void OnDownloadActive(long totalBytes, long currBytes, const std::string& fileName,
                                const std::string& appName) = 0;
  virtual void OnDownloadPaused(long totalBytes, long currBytes, const std::string& fileName,
                                const std::string& appName) = 0;
  virtual void OnDownloadFailed(long totalBytes, long currBytes, const std::string& fileName,
                                const std::string& appName) = 0;
  virtual void OnDownloadFinished(long totalBytes, const std::string& fileName, const std::string& appName) = 0;
  virtual void OnInstalled(const std::string& fileName, const std::string& appName) = 0;
};

// The ad's raw events: a code and a map.
class IAdInteractionListener {
 public:
  virtual ~IAdInteractionListener() = default;
  virtual void OnAdEvent(int code, const std::map<std::string, std::string>& map) = 0;
};

// A loaded rewarded video.
class RewardVideoAd : public AdHandle {
 public:
  virtual void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l,
                                              bool callbackOnMainThread) = 0;
  virtual void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread) = 0;
  virtual void SetAdInteractionListener(std::shared_ptr<IAdInteractionListener> l, bool callbackOnMainThread) = 0;
  // Plays it full screen; a video plays once.
  virtual void ShowRewardVideoAd() = 0;
  virtual MediationManagerInfo GetMediationManager() const = 0;
  virtual bool disposed() const = 0;
};

class AdNative {
 public:
  virtual ~AdNative() = default;
  virtual void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener,
                                 bool callbackOnMainThread) = 0;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  virtual void Init(const SdkConfig& config) = 0;
  // success and a message, once per call, on any thread.
  virtual void Start(std::function<void(bool success, const std::string& message)> callback) = 0;
  // Thread-safe.
  virtual bool IsSdkReady() const = 0;
  virtual std::shared_ptr<AdNative> CreateAdNative() = 0;
};

// The SDK the game talks to: the simulated network unless a test put another in.
AdSdk& Sdk();
// nullptr puts the simulated network back. The caller keeps `sdk` alive.
void SetSdk(AdSdk* sdk);

}  // namespace platform_ads
