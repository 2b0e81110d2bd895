#pragma once
// The rewarded-ad service: the component `Example` on the settings scene's
// "GameCanvas", beside AdSettingSceneManager. It configures and starts the
// advertising SDK when asked, loads and shows one rewarded video per request,
// follows the video's notices, and when a video that played to its end is
// closed asks the settings scene to grant one ad point.
//
// Threads: everything runs on the main thread except the SDK's start result,
// which may arrive on another one; it is handed to the main thread through a
// one-frame task. isChuShiHua and rewardAd are written from other threads and
// are atomic. Listeners and SDK callbacks reach this component only through
// its Handle, which stays valid (and reads as gone) after the component ends.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Component.h"
#include "engine/ObjectRef.h"
#include "engine/Ui.h"
#include "platform/ads/AdSdk.h"

namespace game {

namespace ads = platform_ads;

class Example : public engine::Component {
  ENGINE_COMPONENT(Example)
 public:
  Example();
  ~Example() override;

  // Status line; must exist (set in the scene data).
  engine::Ref<engine::Text> information;
  // The loaded rewarded video, or none. Set by the load notice, released on
  // close and before every new load, from whichever thread delivers those.
  std::atomic<std::shared_ptr<ads::RewardVideoAd>> rewardAd;
  // True once the SDK has reported a successful start (set on its thread).
  std::atomic<bool> isChuShiHua{false};  // "is initialised"
  // The video now showing has played to its end or reported its reward.
  bool isComplete = false;
  // Seconds counted by the show poll.
  float loadjishi = 0;  // "load timer"

  // Managed id of the main thread: the thread that creates the component.
  static std::atomic<std::thread::id> MainThreadId;
  // Passed to the SDK configuration and to the load.
  static bool useMediation;

  // Handles of the formats the game never loads; DisposeAds releases them.
  std::shared_ptr<ads::FullScreenVideoAd> fullScreenVideoAd;
  std::shared_ptr<ads::BannerAd> bannerAd;
  std::shared_ptr<ads::ExpressAd> mExpressBannerAd;
  std::shared_ptr<ads::NativeAd> feedAd;
  std::shared_ptr<ads::ExpressAd> mExpressFeedad;
  std::shared_ptr<ads::DrawFeedAd> drawFeedAd;
  std::shared_ptr<ads::SplashAd> splashAd;

  // Reaches the component from any thread while it exists.
  class Handle {
   public:
    Handle() = default;
    // Runs fn with the component, unless it is gone; false then.
    template <class Fn>
    bool With(Fn&& fn) const {
      if (!life_) return false;
      std::lock_guard lock(life_->mutex);
      if (!life_->self) return false;
      fn(*life_->self);
      return true;
    }

   private:
    friend class Example;
    struct Life {
      std::recursive_mutex mutex;
      Example* self = nullptr;
    };
    explicit Handle(std::shared_ptr<Life> l) : life_(std::move(l)) {}
    std::shared_ptr<Life> life_;
  };
  Handle handle() const { return Handle(life_); }

  // The current thread is the main thread.
  static bool OnMainThread();

  void Awake() override;

  // Configures the SDK and starts it; every call repeats the whole sequence.
  void ChuShiHua();
  // The start result, on any thread.
  void SdkInitCallback(bool success, const std::string& message);
  // Tells the settings scene that the service is ready.
  void ChuShiHuaWanCheng();
  // A watch request (for an ad point, GuangGaoDian).
  void GNAdDian();
  // The show poll: checks 0.5 s apart, the sixth (3.0 s) shows whatever there is.
  void YanChiShow();     // "delayed show"
  void ShowAdQianZhi();  // "before the show": plays the video now loaded
  // A video that played to its end was closed: grant through the settings scene.
  void ShowWanCheng();
  void ShowWeiWanBiClose();  // "closed unfinished": no grant
  // Releases every held ad, in order, clearing each field.
  void DisposeAds();
  void LoadRewardAd();
  void LoadMediationRewardAd();
  void ShowRewardAd();
  void ShowMediationRewardAd();

  // Status line (main thread only).
  void SetInformation(const std::string& text);

  // The SDK configuration with the values and in the order the builder takes them.
  static ads::SdkConfig BuildSdkConfig();
  static ads::MediationConfig GetMediationConfig();
  static ads::PrivacyConfig GetPrivacyConfig();

 private:
  // The main-thread part of the start result.
  void FinishInit(bool success, const std::string& message);

  std::shared_ptr<Handle::Life> life_;
  // Set when created, read by the thread that delivers the start result.
  engine::Ref<Example> self_;
  engine::World* world_ = nullptr;
};

// "True" or "False", as the status lines write flags.
const char* TrueFalse(bool v);

}  // namespace game
