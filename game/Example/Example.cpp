/*
 * Starts the advertising SDK and carries a watch request from loading to the grant. ChuShiHua
 * starts the SDK; its result reaches SdkInitCallback, which sets isChuShiHua and leaves the label
 * and the scene call to FinishInit on the main thread. Until that flag is set GNAdDian refuses;
 * afterwards it shows the video held in rewardAd, or loads one and polls for it through YanChiShow
 * and ShowAdQianZhi. The playback listener calls ShowWanCheng when a finished video closes. Awake
 * must run before ChuShiHua, since a result from another thread uses world_ and self_.
 */
#include "game/Example/Example.h"

#include "BuildSettings.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/CommWidget/Dialogs.h"
#include "game/Example/ExampleRewardAd.h"
#include "game/Scene/AdSettingScene/AdSettingSceneManager.h"

namespace game {

// Holds the thread that runs static initialisation until Awake stores the one that creates the
// component.
std::atomic<std::thread::id> Example::MainThreadId{std::this_thread::get_id()};
bool Example::useMediation = true;

namespace {

// The settings scene's controller on "GameCanvas", or nullptr.
AdSettingSceneManager* SettingScene(engine::World& w) {
  engine::GameObject* canvas = w.Find("GameCanvas");
  return canvas ? canvas->GetComponent<AdSettingSceneManager>() : nullptr;
}

}  // namespace

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

Example::Example() : life_(std::make_shared<Handle::Life>()) { life_->self = this; }

Example::~Example() {
  // A notice that is running on another thread finishes first; later ones find nothing.
  std::lock_guard lock(life_->mutex);
  // The mutex is recursive, so a component destroyed from inside Handle::With on the same thread
  // does not block itself here.
  life_->self = nullptr;
}

bool Example::OnMainThread() { return std::this_thread::get_id() == MainThreadId.load(); }

void Example::Awake() {
  MainThreadId.store(std::this_thread::get_id());
  self_ = ref<Example>();
  world_ = &world();
}

void Example::SetInformation(const std::string& text) {
  if (auto* t = information.get()) t->text = text;
}

// ---- starting the SDK ----

ads::MediationConfig Example::GetMediationConfig() {
  ads::MediationConfig m;
  m.localConfig = build_settings::kAdMediationConfig;
  m.userSegment.age = 18;
  m.userSegment.gender = "male";
  m.userSegment.channel = build_settings::kAdChannel;
  m.userSegment.subChannel = build_settings::kAdSubChannel;
  m.userSegment.userId = build_settings::kAdUserId;
  m.userSegment.userValueGroup = build_settings::kAdUserValueGroup;
  m.userSegment.customInfos = {{"customKey", "customValue"}};
  return m;
}

ads::PrivacyConfig Example::GetPrivacyConfig() {
  ads::PrivacyConfig p;
  p.canUsePhoneState = false;
  p.canUseLocation = false;
  // Constants, not the position of the device.
  p.latitude = 39.4;
  p.longitude = 115.7;
  p.canUseMessages = true;
  p.userPrivacyConfig = {
      {"motion_info", "1"},
      {"bum_limit_personal_cpus", "0"},
      {"installUninstallListen", "1"},
      {"forbidden_idfa", "1"},
  };
  p.mediationPrivacy.programmaticRecommend = false;
  p.mediationPrivacy.canUseOaid = false;
  p.mediationPrivacy.limitPersonalAds = false;
  return p;
}

ads::SdkConfig Example::BuildSdkConfig() {
  return ads::SdkConfigBuilder()
      .AppId(build_settings::kAdAppId)
      .AppName("Ventaloft")
      .UseMediation(useMediation)
      .Debug(true)
      .SetMediationConfig(GetMediationConfig())
      .SetPrivacyConfig(GetPrivacyConfig())
      .AgeGroup(0)
      .Paid(false)
      .TitleBarTheme(0)
      .Keywords("")
      .Build();
}

void Example::ChuShiHua() {
  ads::AdSdk& sdk = ads::Sdk();
  sdk.Init(BuildSdkConfig());
  Handle h = handle();
  sdk.Start([h](bool success, const std::string& message) {
    // With keeps the life mutex locked during the callback, so the destructor on another thread
    // waits until it has finished.
    if (!h.With([&](Example& e) { e.SdkInitCallback(success, message); }))
      engine::log::Info("ads: start result arrived after the settings scene closed");
  });
}

void Example::SdkInitCallback(bool success, const std::string& message) {
  engine::log::Info(std::string("ads: start result success=") + TrueFalse(success) + " message=" + message +
                    " ready=" + TrueFalse(ads::Sdk().IsSdkReady()));
  // A failed result leaves the flag as it is, so an earlier success still counts.
  if (success) isChuShiHua.store(true);
  if (OnMainThread()) {
    FinishInit(success, message);
    return;
  }
  // Labels and dialogs belong to the main thread: hand it over, a frame later.
  engine::Ref<Example> self = self_;
  // The task owns copies of its values and looks the component up again when it runs, because the
  // component may end in between.
  world_->PostTask([self, success, message] {
    if (auto* e = self.get()) e->FinishInit(success, message);
  });
}

void Example::FinishInit(bool success, const std::string& message) {
  SetInformation(engine::Fill(engine::Tr("初始化结束：success: {0}, message: {1}"), {TrueFalse(success), message}));
  if (success) ChuShiHuaWanCheng();
}

void Example::ChuShiHuaWanCheng() {
  if (auto* m = SettingScene(world())) m->ChuShiHuaWanCheng();
}

// ---- watching ----

void Example::GNAdDian() {
  if (!isChuShiHua.load()) {
    if (engine::GameObject* canvas = world().Find("GameCanvas"))
      dialogs::ShowRed(*canvas, engine::Tr("请等待广告初始化完成后，再加载广告！"));
    return;
  }
  if (rewardAd.load()) {
    // A video that arrived after an earlier poll gave up.
    ExampleRewardAd::ShowReward(*this);
    return;
  }
  // LoadReward empties rewardAd first, so a video that the poll finds there came from a load
  // notice after this point.
  ExampleRewardAd::LoadReward(*this, useMediation);
  YanChiShow();
}

void Example::YanChiShow() {
  loadjishi = 0;
  engine::Ref<Example> self = ref<Example>();
  world().Invoke(*this, [self] {
    if (auto* e = self.get()) e->ShowAdQianZhi();
  }, 0.5f);
  loadjishi += 0.5f;
}

void Example::ShowAdQianZhi() {
  // loadjishi holds the time at which the current check falls: the one at 0.5 s reads 0.5 and sets
  // 1.0, and the one at 3.0 s reads 3 and stops. Steps of 0.5 are exact in a float, so the limit
  // is met precisely. If no video has come by then, ShowReward writes the hint to load one first.
  if (loadjishi >= 3 || rewardAd.load()) {
    loadjishi = 0;
    ExampleRewardAd::ShowReward(*this);
    return;
  }
  loadjishi += 0.5f;
  engine::Ref<Example> self = ref<Example>();
  world().Invoke(*this, [self] {
    if (auto* e = self.get()) e->ShowAdQianZhi();
  }, 0.5f);
}

void Example::ShowWanCheng() {
  // Cleared before the grant, so that a repeated close notice finds no finished video and asks for
  // nothing.
  isComplete = false;
  if (auto* m = SettingScene(world())) m->WatchAdComplete();
}

void Example::ShowWeiWanBiClose() { isComplete = false; }

// ---- the rest of the SDK surface ----

void Example::DisposeAds() {
  auto release = [](auto& field) {
    if (field) field->Dispose();
    field.reset();
  };
  // Unlike the other fields this one is shared with SDK threads; exchange hands the video to one
  // taker, so it is not disposed twice.
  if (auto ad = rewardAd.exchange(nullptr)) ad->Dispose();
  release(fullScreenVideoAd);
  release(bannerAd);
  release(mExpressBannerAd);
  release(feedAd);
  release(mExpressFeedad);
  release(drawFeedAd);
  release(splashAd);
}

void Example::LoadRewardAd() { ExampleRewardAd::LoadReward(*this, false); }
void Example::LoadMediationRewardAd() { ExampleRewardAd::LoadReward(*this, true); }
// Both show calls play whatever rewardAd holds, whichever load put it there.
void Example::ShowRewardAd() { ExampleRewardAd::ShowReward(*this); }
void Example::ShowMediationRewardAd() { ExampleRewardAd::ShowReward(*this); }

}  // namespace game
