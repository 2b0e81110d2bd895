// The simulated advertising network: start, load and show with the timing of
// NetworkSettings, on the engine clock of the current world.
#include "platform/ads/AdNetwork.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "platform/ads/DemoAdVideo.h"
#include "platform/ads/SimulatedAd.h"

namespace platform_ads {

namespace {

// ParseMode and ModeName share this table, so a name that is printed can also be read back. A new
// mode needs a row here, or ModeName reports it as "fill".
constexpr struct {
  Mode mode;
  const char* name;
} kModes[] = {
    {Mode::Fill, "fill"},
    {Mode::NoFill, "nofill"},
    {Mode::FailInit, "fail-init"},
    {Mode::SlowLoad, "slow-load"},
    {Mode::OffthreadNotices, "offthread-notices"},
};

// Guards g_settings. Settings() hands out a copy, so the lock is held only while copying and a
// caller works with one consistent set.
std::mutex g_settingsMutex;
NetworkSettings g_settings;
// Raised by each ConfigureNetwork. A task waiting in After keeps the number it began with and
// gives up when the two differ.
std::atomic<uint64_t> g_generation{1};
// Raised before use, so the first video gets serial 1; a new configuration does not start it over.
std::atomic<int> g_adSerial{0};

NetworkSettings Settings() {
  std::lock_guard lock(g_settingsMutex);
  return g_settings;
}

// Init sets configured_, a successful Start sets ready_, and Reset clears both. ready_ is atomic
// because a worker thread sets it while IsSdkReady reads it without the lock.
class Network : public AdSdk {
 public:
  void Init(const SdkConfig& config) override {
    {
      std::lock_guard lock(mutex_);
      configured_ = true;
      appName_ = config.appName;
    }
    // The ids are not secrets, but the enciphered mediation text stays out of the log.
    engine::log::Info("ads: demo network configured for " + config.appName + " (app id " + config.appId +
                      ", mediation " + (config.useMediation ? "on" : "off") + ", " +
                      std::to_string(config.received.size()) + " settings)");
  }

  // The outcome is fixed at the time of the call and only its delivery waits. A missing
  // configuration is tested first, so its message wins over that of fail-init. The callback runs
  // on a worker thread in every mode.
  void Start(std::function<void(bool, const std::string&)> callback) override {
    NetworkSettings s = Settings();
    bool configured;
    {
      std::lock_guard lock(mutex_);
      configured = configured_;
    }
    bool ok = configured && s.mode != Mode::FailInit;
    std::string message = !configured                  ? engine::Tr("演示广告网络尚未配置")
                          : s.mode == Mode::FailInit ? engine::Tr("演示广告网络初始化失败（--ads fail-init）")
                                                     : engine::Tr("演示广告网络已就绪");
    engine::World* w = engine::World::Current();
    auto deliver = [this, ok, message, callback] {
      detail::OnWorker([&] {
        // Set before the callback, which may then start loading a video right away.
        if (ok) ready_.store(true);
        callback(ok, message);
      });
    };
    // Without a world there is no clock to wait on, so the callback is run before Start returns.
    if (!w) {
      deliver();
      return;
    }
    engine::log::Info("ads: demo network starting");
    detail::After(*w, s.startDelay, deliver);
  }

  bool IsSdkReady() const override { return ready_.load(); }

  std::shared_ptr<AdNative> CreateAdNative() override;

  void Reset() {
    std::lock_guard lock(mutex_);
    configured_ = false;
    ready_.store(false);
  }

 private:
  std::mutex mutex_;
  bool configured_ = false;
  std::string appName_;
  std::atomic<bool> ready_{false};
};

Network& TheNetwork() {
  static Network n;
  return n;
}

class Native : public AdNative {
 public:
  void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<IRewardVideoAdListener> listener,
                         bool callbackOnMainThread) override {
    NetworkSettings s = Settings();
    // OffthreadNotices overrides the caller's wish, so that listeners get their calls on a worker
    // thread even after asking for the main one.
    bool main = callbackOnMainThread && s.mode != Mode::OffthreadNotices;
    engine::World* w = engine::World::Current();
    // With no world or no listener the request is dropped without a notice.
    if (!w || !listener) return;
    engine::log::Info("ads: demo network loading a rewarded video for slot " + slot.codeId);
    // Readiness is tested when the load is requested: a Start that completes during the tenth of a
    // second below doesn't turn the error into a video.
    if (!TheNetwork().IsSdkReady()) {
      detail::After(*w, 0.1, [main, listener] {
        detail::Deliver(main, [&] { listener->OnError(kErrorNotStarted, engine::Tr("演示广告网络尚未启动")); });
      });
      return;
    }
    if (s.mode == Mode::NoFill) {
      detail::After(*w, s.loadDelay, [main, listener] {
        detail::Deliver(main, [&] { listener->OnError(kErrorNoFill, engine::Tr("演示广告网络暂无可播放的视频（无填充）")); });
      });
      return;
    }
    float delay = s.mode == Mode::SlowLoad ? s.slowLoadDelay : s.loadDelay;
    // The slot and the settings are captured by value, so the video keeps those it was requested
    // with.
    detail::After(*w, delay, [main, listener, slot, s] {
      auto ad = std::make_shared<detail::SimRewardVideoAd>(slot, s, ++g_adSerial);
      detail::Deliver(main, [&] {
        // The load notice comes first, as it hands over the video the cached notices are about.
        // All three go out in one delivery and so on one thread.
        listener->OnRewardVideoAdLoad(ad);
        listener->OnRewardVideoCached();
        listener->OnRewardVideoCached(ad);
      });
    });
  }
};

std::shared_ptr<AdNative> Network::CreateAdNative() { return std::make_shared<Native>(); }

}  // namespace

AdSdk& SimulatedNetwork() { return TheNetwork(); }

std::optional<Mode> ParseMode(const std::string& name) {
  for (const auto& m : kModes)
    if (name == m.name) return m.mode;
  return std::nullopt;
}

const char* ModeName(Mode mode) {
  for (const auto& m : kModes)
    if (mode == m.mode) return m.name;
  return "fill";
}

void ConfigureNetwork(const NetworkSettings& settings) {
  {
    std::lock_guard lock(g_settingsMutex);
    g_settings = settings;
  }
  // Raised after the new settings are in place, which cancels waiting starts, loads and errors
  // without any callback. After the reset, Init and Start have to be called again before a video
  // can be loaded.
  ++g_generation;
  TheNetwork().Reset();
}

NetworkSettings CurrentNetworkSettings() { return Settings(); }

namespace detail {

uint64_t Generation() { return g_generation.load(); }

// The caller waits for the thread, so fn runs elsewhere but not alongside the caller, and
// references captured by fn stay valid. fn must not wait for the calling thread, which would block
// both, and an exception leaving it would end the program.
void OnWorker(const std::function<void()>& fn) {
  std::thread t(fn);
  t.join();
}

void Deliver(bool mainThread, const std::function<void()>& fn) {
  if (mainThread)
    fn();
  else
    OnWorker(fn);
}

// Waits on the world's clock: called at 10.0 with 0.1 seconds it is due at 10.1, so a poll at
// 10.09 posts itself again and one at 10.11 runs fn. If the configuration changes meanwhile, fn is
// dropped.
void After(engine::World& world, double seconds, std::function<void()> fn) {
  struct Pending {
    engine::World* world;
    double due;
    uint64_t generation;
    std::function<void()> fn;
  };
  auto p = std::make_shared<Pending>(Pending{&world, world.time() + seconds, Generation(), std::move(fn)});
  // A task that looks again every frame until the time has come.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [p, weak = std::weak_ptr<std::function<void()>>(poll)] {
    if (p->generation != Generation()) return;
    // The small allowance keeps a rounding error in the sum from costing another frame.
    if (p->world->time() + 1e-9 >= p->due) {
      p->fn();
      return;
    }
    if (auto again = weak.lock()) p->world->PostTask([again] { (*again)(); });
  };
  world.PostTask([poll] { (*poll)(); });
}

// ---- the loaded video ----

SimRewardVideoAd::SimRewardVideoAd(AdSlot slot, NetworkSettings settings, int serial)
    : slot_(std::move(slot)), settings_(settings), serial_(serial) {}

// Setting a listener replaces the former one together with its thread choice; a null listener
// turns these notices off.
void SimRewardVideoAd::SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l,
                                                      bool callbackOnMainThread) {
  interaction_ = {std::move(l), callbackOnMainThread};
}

void SimRewardVideoAd::SetDownloadListener(std::shared_ptr<IAppDownloadListener> l, bool callbackOnMainThread) {
  download_ = {std::move(l), callbackOnMainThread};
}

void SimRewardVideoAd::SetAdInteractionListener(std::shared_ptr<IAdInteractionListener> l,
                                                bool callbackOnMainThread) {
  events_ = {std::move(l), callbackOnMainThread};
}

void SimRewardVideoAd::Interaction(const std::function<void(IRewardAdInteractionListener&)>& fn) {
  // The local handle keeps the listener alive during the call, even if the callback sets another
  // one. The two senders below work the same way.
  if (auto l = interaction_.listener)
    Deliver(interaction_.mainThread && settings_.mode != Mode::OffthreadNotices, [&] { fn(*l); });
}

void SimRewardVideoAd::Download(const std::function<void(IAppDownloadListener&)>& fn) {
  if (auto l = download_.listener)
    Deliver(download_.mainThread && settings_.mode != Mode::OffthreadNotices, [&] { fn(*l); });
}

void SimRewardVideoAd::Event(int code, const std::string& what) {
  if (auto l = events_.listener)
    Deliver(events_.mainThread && settings_.mode != Mode::OffthreadNotices,
            [&] { l->OnAdEvent(code, {{"event", what}, {"network", "demo"}}); });
}

void SimRewardVideoAd::ShowRewardVideoAd() {
  engine::World* w = engine::World::Current();
  if (!w) return;
  if (disposed() || shown_) {
    // A released video, or one that has played already: a playback error, a frame later.
    engine::log::Error("ads: demo video " + std::to_string(serial_) + " cannot be shown again");
    // Holds the video until the delayed error is delivered, even if the caller lets go of it at
    // once.
    auto self = shared_from_this();
    After(*w, 0, [self] { self->Interaction([](IRewardAdInteractionListener& l) { l.OnVideoError(); }); });
    return;
  }
  // Set before the video opens, so a second request during playback already gets the error.
  shown_ = true;
  DemoAdVideo::Open(*w, shared_from_this());
}

// One entry fills the shown, best and bidding fields alike, as there is a single demo bidder. The
// request id comes from the serial: the third video reports "demo-3".
MediationManagerInfo SimRewardVideoAd::GetMediationManager() const {
  MediationManagerInfo m;
  std::string request = "demo-" + std::to_string(serial_);
  m.showEcpm = {"demo", slot_.codeId, "0", "client_bidding", request};
  m.bestEcpm = {m.showEcpm};
  m.multiBiddingEcpm = {m.showEcpm};
  m.cacheList = {};
  m.adLoadInfo = {{"demo", slot_.codeId, 0, "ok"}};
  return m;
}

}  // namespace detail

}  // namespace platform_ads
