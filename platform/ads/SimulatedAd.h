#pragma once
// Inside the simulated network: the loaded video and the helpers that time
// and deliver its notices. Not for the game; it talks to AdSdk.h.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/ObjectRef.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSdk.h"

namespace engine {
class World;
}

namespace platform_ads::detail {

// Runs fn on a worker thread and waits for it: the notice really arrives on
// another thread, yet at a reproducible point of the main thread's frame.
void OnWorker(const std::function<void()>& fn);
// On the main thread when asked (and the mode allows it), else on a worker.
void Deliver(bool mainThread, const std::function<void()>& fn);
// Runs fn in a one-frame task of `world` once `seconds` of engine time have
// passed, unless the network was configured anew in between.
void After(engine::World& world, double seconds, std::function<void()> fn);
// Bumped by ConfigureNetwork; pending results of an older generation are dropped.
uint64_t Generation();

class SimRewardVideoAd : public RewardVideoAd, public std::enable_shared_from_this<SimRewardVideoAd> {
 public:
  SimRewardVideoAd(AdSlot slot, NetworkSettings settings, int serial);

  void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l,
                                      bool callbackOnMainThread) override;
  void SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread) override;
  void SetAdInteractionListener(std::shared_ptr<IAdInteractionListener> l, bool callbackOnMainThread) override;
  void ShowRewardVideoAd() override;
  MediationManagerInfo GetMediationManager() const override;
  void Dispose() override { disposed_.store(true); }
  bool disposed() const override { return disposed_.load(); }

  // Notices, delivered as the listener asked (main thread only callers).
  void Interaction(const std::function<void(IRewardAdInteractionListener&)>& fn);
  void Download(const std::function<void(IAppDownloadListener&)>& fn);
  void Event(int code, const std::string& what);

  const AdSlot& slot() const { return slot_; }
  const NetworkSettings& settings() const { return settings_; }
  int serial() const { return serial_; }

 private:
  template <class L>
  struct Attached {
    std::shared_ptr<L> listener;
    bool mainThread = true;
  };
  AdSlot slot_;
  NetworkSettings settings_;
  int serial_;
  std::atomic<bool> disposed_{false};
  bool shown_ = false;
  Attached<IRewardAdInteractionListener> interaction_;
  Attached<IAppDownloadListener> download_;
  Attached<IAdInteractionListener> events_;
};

}  // namespace platform_ads::detail
