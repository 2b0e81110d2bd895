// The rewarded-ad service in the settings scene: starting, the watch request
// and its show poll, the notices and their status lines, the grant on close.
// The SDK is the hand-driven fake unless a test plays real demonstration
// videos on the simulated network.
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "FakeAdSdk.h"
#include "game/Example/ExampleRewardAd.h"
#include "MenuAdsFixture.h"

namespace test_support {
namespace {

using game::Example;
using game::ExampleRewardAd;

// The settings scene with the fake SDK, started and ready.
class RewardAdTest : public MenuAdsTest {
 protected:
  void SetUp() override {
    OpenSettings();
    CloseTips();
  }
  // Asks for a start and answers it on the main thread.
  void Ready() {
    h.Click("btnAdOff");
    ASSERT_EQ(sdk.starts.size(), 1u);
    sdk.ready = true;
    sdk.starts.back()(true, "ok");
    ASSERT_TRUE(h.Active("btnAdOn"));
    CloseTips();
  }
  const std::string& Info() { return example().information->text; }

  FakeAdSdk sdk;
};

TEST_F(RewardAdTest, ConfigurationValuesInTheirOrder) {
  h.Click("btnAdOff");
  ASSERT_EQ(sdk.inits.size(), 1u);
  const platform_ads::SdkConfig& c = sdk.inits[0];
  std::vector<std::string> order;
  for (const auto& [k, v] : c.received) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"appId", "appName", "useMediation", "debug", "mediationConfig",
                                             "privacyConfig", "ageGroup", "paid", "titleBarTheme", "keywords"}));
  EXPECT_EQ(c.appId, build_settings::kAdAppId);
  EXPECT_EQ(c.appName, "Ventaloft");
  EXPECT_TRUE(c.useMediation);
  EXPECT_TRUE(c.debug);
  EXPECT_EQ(c.ageGroup, 0);
  EXPECT_FALSE(c.paid);
  EXPECT_EQ(c.titleBarTheme, 0);
  EXPECT_EQ(c.keywords, "");

  const auto& m = c.mediationConfig;
  EXPECT_EQ(m.localConfig, build_settings::kAdMediationConfig);
  EXPECT_EQ(m.localConfig.rfind(R"({"cypher":2,"message":")", 0), 0u);
  EXPECT_EQ(m.userSegment.age, 18);
  EXPECT_EQ(m.userSegment.gender, "male");
  EXPECT_EQ(m.userSegment.channel, build_settings::kAdChannel);
  EXPECT_EQ(m.userSegment.subChannel, build_settings::kAdSubChannel);
  EXPECT_EQ(m.userSegment.userId, build_settings::kAdUserId);
  EXPECT_EQ(m.userSegment.userValueGroup, build_settings::kAdUserValueGroup);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(m.userSegment.customInfos, (Pairs{{"customKey", "customValue"}}));

  const auto& p = c.privacyConfig;
  EXPECT_FALSE(p.canUsePhoneState);
  EXPECT_FALSE(p.canUseLocation);
  EXPECT_EQ(p.latitude, 39.4);
  EXPECT_EQ(p.longitude, 115.7);
  EXPECT_TRUE(p.canUseMessages);
  EXPECT_EQ(p.userPrivacyConfig, (Pairs{{"motion_info", "1"},
                                        {"bum_limit_personal_cpus", "0"},
                                        {"installUninstallListen", "1"},
                                        {"forbidden_idfa", "1"}}));
  EXPECT_FALSE(p.mediationPrivacy.programmaticRecommend);
  EXPECT_FALSE(p.mediationPrivacy.canUseOaid);
  EXPECT_FALSE(p.mediationPrivacy.limitPersonalAds);
  EXPECT_TRUE(p.canUseWifiState);  // not listed: the SDK's default
}

TEST_F(RewardAdTest, SlotValuesInTheirOrder) {
  Ready();
  h.Click("btnAdOn");
  ASSERT_EQ(sdk.loads.size(), 1u);
  EXPECT_TRUE(sdk.loads[0].onMain);
  const platform_ads::AdSlot s = sdk.loads[0].slot;  // a copy: the next load grows the list
  using Received = platform_ads::Received;
  EXPECT_EQ(s.received, (Received{{"codeId", build_settings::kAdRewardSlotId},
                                  {"userId", "174523"},
                                  {"orientation", "vertical"},
                                  {"rewardName", "点数"},
                                  {"rewardAmount", "1"},
                                  {"mediaExtra", "media_extra"},
                                  {"mediationAdSlot", "7 settings"}}));
  const std::string twoStage =
      R"({"two_stage_reward_type":"1","two_stage_basic_reward":"888","two_stage_basic_unit":"元",)"
      R"("two_stage_advanced_reward":"33333","two_stage_advanced_unit":"元"})";
  ASSERT_EQ(s.mediation.received.size(), 7u);
  EXPECT_EQ(s.mediation.received[0].first, "extraData");  // the server-side reward extra
  EXPECT_EQ(s.mediation.received[1].first, "extraData");  // the ad network's custom data
  EXPECT_EQ(s.mediation.received[2], (std::pair<std::string, std::string>{"extraData", "show_adn_load_error_detail=1"}));
  EXPECT_EQ(s.mediation.received[3], (std::pair<std::string, std::string>{"scenarioId", "reward-m-scenarioId"}));
  EXPECT_EQ(s.mediation.received[4], (std::pair<std::string, std::string>{"extraObject", "TwoStageInfo=" + twoStage}));
  EXPECT_EQ(s.mediation.received[5], (std::pair<std::string, std::string>{"bidNotify", "true"}));
  EXPECT_EQ(s.mediation.received[6], (std::pair<std::string, std::string>{"useSurfaceView", "false"}));
  // Both loads build the same slot.
  ExampleRewardAd::LoadReward(example(), false);
  EXPECT_EQ(sdk.loads.back().slot.received, s.received);
}

TEST_F(RewardAdTest, StartResultOnTheMainThreadActsAtOnce) {
  h.Click("btnAdOff");
  sdk.starts.back()(true, "ok");
  EXPECT_TRUE(example().isChuShiHua.load());
  EXPECT_EQ(Info(), "初始化结束：success: True, message: ok");
  EXPECT_TRUE(h.Active("btnAdOn"));
  EXPECT_EQ(Tips().size(), 1u);
}

TEST_F(RewardAdTest, FailedStartKeepsTheWaitingTextAndCanBeRepeated) {
  h.Click("btnAdOff");
  sdk.starts.back()(false, "no network");
  EXPECT_FALSE(example().isChuShiHua.load());
  EXPECT_EQ(Info(), "初始化结束：success: False, message: no network");
  EXPECT_EQ(h.Text("textBtnAd"), "正在广告初始化中  请稍后...");
  EXPECT_TRUE(h.Active("btnAdOff"));
  EXPECT_TRUE(Tips().empty());
  h.Click("btnAdOff");
  EXPECT_EQ(sdk.inits.size(), 2u);
  EXPECT_EQ(sdk.starts.size(), 2u);
}

TEST_F(RewardAdTest, WatchRequestBeforeTheStartResultAsksToWait) {
  h.Click("btnAdOff");  // asked, not answered
  example().GNAdDian();
  auto tips = Tips();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].text, "请等待广告初始化完成后，再加载广告！");
  EXPECT_EQ(tips[0].color, kRed);
  h.Wait(4);
  EXPECT_TRUE(sdk.loads.empty());
}

TEST_F(RewardAdTest, VideoLoadedWithinHalfASecondShowsAtTheFirstCheck) {
  Ready();
  h.Click("btnAdOn");
  EXPECT_FLOAT_EQ(example().loadjishi, 0.5f);
  h.Wait(0.2f);
  auto ad = sdk.DeliverVideo();
  EXPECT_EQ(Info(), "OnRewardVideoAdLoad");
  h.Wait(0.25f);
  EXPECT_EQ(ad->shows, 0);
  h.Wait(0.1f);  // 0.55 s after the request
  EXPECT_EQ(ad->shows, 1);
  EXPECT_TRUE(ad->interactionOnMain);
  EXPECT_TRUE(ad->downloadOnMain);
  EXPECT_TRUE(ad->eventsOnMain);
  EXPECT_EQ(example().loadjishi, 0);
}

TEST_F(RewardAdTest, VideoThatNeverLoadsEndsTheSixthCheckWithoutAVideo) {
  Ready();
  h.Click("btnAdOn");
  h.Wait(2.9f);
  EXPECT_NE(Info(), "请先加载广告");
  EXPECT_FLOAT_EQ(example().loadjishi, 3.0f);  // five checks so far
  h.Wait(0.15f);
  EXPECT_EQ(Info(), "请先加载广告");
  EXPECT_EQ(example().loadjishi, 0);
  EXPECT_TRUE(Tips().empty());
  h.Wait(2);
  EXPECT_EQ(h.world().pendingInvokes(), 0u);  // the poll has stopped
}

TEST_F(RewardAdTest, LateVideoIsShownAtOnceByTheNextRequest) {
  Ready();
  h.Click("btnAdOn");
  h.Wait(3.5f);
  ASSERT_EQ(Info(), "请先加载广告");
  auto ad = sdk.DeliverVideo();
  h.Click("btnAdOn");
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(sdk.loads.size(), 1u);
}

TEST_F(RewardAdTest, NewLoadReleasesTheHeldVideo) {
  Ready();
  h.Click("btnAdOn");
  auto ad = sdk.DeliverVideo();
  ExampleRewardAd::LoadReward(example(), true);
  EXPECT_EQ(ad->disposals.load(), 1);
  EXPECT_FALSE(example().rewardAd.load());
}

TEST_F(RewardAdTest, GrantNeedsTheEndOrTheRewardDuringThatShowing) {
  using L = platform_ads::IRewardAdInteractionListener;
  struct Case {
    const char* name;
    std::vector<std::function<void(L&)>> notices;
    int points;
  };
  const Case cases[] = {
      {"played to the end", {[](L& l) { l.OnAdShow(); }, [](L& l) { l.OnVideoComplete(); }}, 1},
      {"reward, valid", {[](L& l) { l.OnRewardArrived(true, 0, {"点数", 1}); }}, 1},
      {"reward, flag false", {[](L& l) { l.OnRewardArrived(false, 0, {"点数", 1}); }}, 1},
      {"both", {[](L& l) { l.OnVideoComplete(); }, [](L& l) { l.OnRewardArrived(true, 0, {}); }}, 1},
      {"skipped", {[](L& l) { l.OnAdShow(); }, [](L& l) { l.OnVideoSkip(); }}, 0},
      {"playback error", {[](L& l) { l.OnVideoError(); }}, 0},
  };
  Ready();
  int points = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.Click("btnAdOn");
    auto ad = sdk.DeliverVideo();
    h.Wait(0.55f);
    ASSERT_EQ(ad->shows, 1);
    for (const auto& n : c.notices) n(*ad->interaction);
    ad->interaction->OnAdClose();
    points += c.points;
    EXPECT_EQ(AdPoints(), points);
    EXPECT_EQ(h.Text("textGuangGaoDian"), std::to_string(points));
    EXPECT_EQ(Info(), "rewardVideoAd close");
    EXPECT_FALSE(example().isComplete);
    EXPECT_EQ(Tips().size(), static_cast<size_t>(c.points));
    if (c.points) {
      EXPECT_EQ(Tips()[0].text, "广告点数 +1");
    }
    // Closing released the video: the next request loads a new one.
    EXPECT_EQ(ad->disposals.load(), 1);
    EXPECT_FALSE(example().rewardAd.load());
    CloseTips();
  }
  EXPECT_EQ(sdk.loads.size(), std::size(cases));
}

TEST_F(RewardAdTest, AGrantIsForOneShowingOnly) {
  Ready();
  h.Click("btnAdOn");
  auto first = sdk.DeliverVideo();
  h.Wait(0.55f);
  first->interaction->OnVideoComplete();
  first->interaction->OnAdClose();
  first->interaction->OnAdClose();  // a second close of the same video grants nothing more
  EXPECT_EQ(AdPoints(), 1);
}

TEST_F(RewardAdTest, NoticesWriteTheirStatusLines) {
  Ready();
  h.Click("btnAdOn");
  auto ad = sdk.DeliverVideo();
  h.Wait(0.55f);
  auto& i = *ad->interaction;
  auto& d = *ad->download;
  struct Case {
    std::function<void()> notice;
    const char* line;
  };
  const Case cases[] = {
      {[&] { i.OnAdShow(); }, "rewardVideoAd show"},
      {[&] { i.OnAdVideoBarClick(); }, "rewardVideoAd bar click"},
      {[&] { i.OnVideoSkip(); }, "rewardVideoAd skip"},
      {[&] { i.OnVideoError(); }, "rewardVideoAd error"},
      {[&] { i.OnVideoComplete(); }, "rewardVideoAd complete"},
      {[&] { i.OnRewardArrived(true, 3, {"点数", 1}); },
       "OnRewardArrived verify:True rewardType:3 extraInfo: {rewardName=点数, rewardAmount=1} on main thread: True"},
      {[&] { i.OnRewardArrived(false, 0, {}); },
       "OnRewardArrived verify:False rewardType:0 extraInfo: {rewardName=, rewardAmount=0} on main thread: True"},
      {[&] { d.OnIdle(); }, "OnIdle，下载未开始"},
      {[&] { d.OnDownloadActive(10, 1, "a.apk", "A"); }, "下载中，点击下载区域暂停"},
      {[&] { d.OnDownloadPaused(10, 2, "a.apk", "A"); }, "下载暂停，点击下载区域继续"},
      {[&] { d.OnDownloadFailed(10, 3, "a.apk", "A"); }, "下载失败，点击下载区域重新下载"},
      {[&] { d.OnDownloadFinished(10, "a.apk", "A"); }, "下载完成"},
      {[&] { d.OnInstalled("a.apk", "A"); }, "安装完成，点击下载区域打开"},
      {[&] { sdk.loads.back().listener->OnError(20001, "无填充"); }, "OnRewardError: 无填充"},
      {[&] { sdk.loads.back().listener->OnRewardVideoCached(); }, "OnRewardVideoCached"},
  };
  for (const Case& c : cases) {
    example().information->text = "";
    c.notice();
    EXPECT_EQ(Info(), c.line);
  }
  example().information->text = "unchanged";
  sdk.loads.back().listener->OnRewardVideoCached(ad);  // log only
  ad->events->OnAdEvent(7, {{"k", "v"}});               // log only
  EXPECT_EQ(Info(), "unchanged");
}

TEST_F(RewardAdTest, WithoutGameCanvasTheReadyStepTheWaitAndTheGrantDoNothing) {
  Ready();
  h.Find("GameCanvas")->name = "Elsewhere";
  Example& e = *h.Find("Elsewhere")->GetComponent<Example>();
  e.ChuShiHuaWanCheng();
  e.isChuShiHua = false;
  e.GNAdDian();
  e.ShowWanCheng();
  EXPECT_TRUE(Tips().empty());
  EXPECT_EQ(AdPoints(), 0);
}

// The format handles the game never loads are released in order, each cleared.
TEST_F(RewardAdTest, DisposeAdsReleasesEveryHandle) {
  std::vector<std::string> order;
  struct Recorder {
    std::vector<std::string>* order;
    std::string name;
    void operator()() const { order->push_back(name); }
  };
  auto make = [&]<class T>(std::shared_ptr<T>& field, const char* name) {
    struct H : T {
      Recorder r;
      explicit H(Recorder rr) : r(std::move(rr)) {}
      void Dispose() override { r(); }
    };
    field = std::make_shared<H>(Recorder{&order, name});
  };
  Ready();
  h.Click("btnAdOn");
  auto video = sdk.DeliverVideo();
  Example& e = example();
  make(e.splashAd, "splash");
  make(e.drawFeedAd, "draw feed");
  make(e.mExpressFeedad, "express feed");
  make(e.feedAd, "feed");
  make(e.mExpressBannerAd, "express banner");
  make(e.bannerAd, "banner");
  make(e.fullScreenVideoAd, "full-screen video");
  e.DisposeAds();
  EXPECT_EQ(video->disposals.load(), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"full-screen video", "banner", "express banner", "feed", "express feed",
                                             "draw feed", "splash"}));
  EXPECT_FALSE(e.rewardAd.load());
  EXPECT_FALSE(e.fullScreenVideoAd || e.bannerAd || e.mExpressBannerAd || e.feedAd || e.mExpressFeedad ||
               e.drawFeedAd || e.splashAd);
  e.DisposeAds();  // nothing left: nothing happens
  EXPECT_EQ(order.size(), 7u);
}

// ---- the simulated network, played through as a player sees it ----

using DemoVideoTest = MenuAdsTest;

TEST_F(DemoVideoTest, TwoCompletedVideosGiveTwoPoints) {
  OpenSettings();
  StartAds();
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    h.Click("btnAdOn");
    h.Wait(0.45f);
    EXPECT_FALSE(h.Active("AdVideo"));
    h.Wait(0.1f);  // the first check finds the video loaded after 0.3 s
    ASSERT_TRUE(h.Active("AdVideo"));
    EXPECT_EQ(h.Text("AdVideo/Badge/Text"), "演示广告");
    h.Wait(5.7f);
    EXPECT_FALSE(h.Active("AdVideo"));
    EXPECT_EQ(AdPoints(), n);
    EXPECT_EQ(h.Text("textGuangGaoDian"), std::to_string(n));
    ASSERT_EQ(Tips().size(), 1u);
    EXPECT_EQ(Tips()[0].text, "广告点数 +1");
    EXPECT_EQ(h.Text("information"), "rewardVideoAd close");
    CloseTips();
  }
}

TEST_F(DemoVideoTest, SkipAppearsAfterAMomentAndASkippedVideoGrantsNothing) {
  OpenSettings();
  StartAds();
  h.Click("btnAdOn");
  h.Wait(0.6f);
  ASSERT_TRUE(h.Active("AdVideo"));
  EXPECT_EQ(h.Text("AdVideo/textCountdown"), "5 秒");
  EXPECT_FALSE(h.Active("AdVideo/BtnSkip"));
  h.Wait(2.0f);
  EXPECT_TRUE(h.Active("AdVideo/BtnSkip"));
  EXPECT_EQ(h.Text("AdVideo/textCountdown"), "3 秒");
  h.Click("AdVideo/BtnSkip");
  EXPECT_EQ(h.Text("information"), "rewardVideoAd skip");
  EXPECT_TRUE(h.Active("AdVideo/EndCard/BtnClose"));
  h.Wait(1);
  EXPECT_FALSE(h.Active("AdVideo"));
  EXPECT_EQ(h.Text("information"), "rewardVideoAd close");
  EXPECT_EQ(AdPoints(), 0);
  EXPECT_TRUE(Tips().empty());
  EXPECT_FALSE(example().isComplete);
}

TEST_F(DemoVideoTest, InAWindowThePlayerClosesTheVideo) {
  Network({}, /*autoClose=*/false);
  OpenSettings();
  StartAds();
  h.Click("btnAdOn");
  h.Wait(8);
  ASSERT_TRUE(h.Active("AdVideo/EndCard/BtnClose"));
  EXPECT_EQ(AdPoints(), 0);
  h.Click("AdVideo/EndCard/BtnClose");
  EXPECT_EQ(AdPoints(), 1);
  h.Frames(1);
  EXPECT_FALSE(h.Active("AdVideo"));
}

// Escape while the video shows stays with the video: nothing at first (the
// scene's back button beneath does not fire), then skip, then close.
TEST_F(DemoVideoTest, EscapeBelongsToTheVideo) {
  Network({}, false);
  OpenSettings();
  StartAds();
  h.Click("btnAdOn");
  h.Wait(0.7f);
  ASSERT_TRUE(h.Active("AdVideo"));
  h.Key("Escape");
  EXPECT_EQ(h.world().sceneName(), "AdSettingScene");
  EXPECT_NE(h.Text("information"), "rewardVideoAd skip");
  h.Wait(2);
  h.Key("Escape");
  EXPECT_EQ(h.Text("information"), "rewardVideoAd skip");
  h.Key("Escape");
  EXPECT_EQ(h.Text("information"), "rewardVideoAd close");
  h.Frames(1);
  EXPECT_FALSE(h.Active("AdVideo"));
  EXPECT_EQ(h.world().sceneName(), "AdSettingScene");
  EXPECT_EQ(AdPoints(), 0);
}

TEST_F(DemoVideoTest, TheBarStartsAPretendDownload) {
  Network({}, false);
  OpenSettings();
  StartAds();
  h.Click("btnAdOn");
  h.Wait(0.7f);
  EXPECT_EQ(h.Text("information"), "OnIdle，下载未开始");
  h.Click("AdVideo/BtnAdBar");
  EXPECT_EQ(h.Text("information"), "下载中，点击下载区域暂停");
  h.Click("AdVideo/BtnAdBar");
  EXPECT_EQ(h.Text("information"), "下载暂停，点击下载区域继续");
  h.Click("AdVideo/BtnAdBar");
  h.Wait(2.2f);
  EXPECT_EQ(h.Text("information"), "下载完成");
  h.Wait(0.7f);
  EXPECT_EQ(h.Text("information"), "安装完成，点击下载区域打开");
}

TEST_F(DemoVideoTest, NoFillReportsTheErrorThenGivesUp) {
  platform_ads::NetworkSettings s;
  s.mode = platform_ads::Mode::NoFill;
  Network(s);
  OpenSettings();
  StartAds();
  h.Click("btnAdOn");
  h.Wait(0.5f);
  EXPECT_EQ(h.Text("information").rfind("OnRewardError: ", 0), 0u) << h.Text("information");
  h.Wait(2.6f);
  EXPECT_EQ(h.Text("information"), "请先加载广告");
  EXPECT_FALSE(h.Active("AdVideo"));
}

TEST_F(DemoVideoTest, FailInitLeavesTheControlsWaiting) {
  platform_ads::NetworkSettings s;
  s.mode = platform_ads::Mode::FailInit;
  Network(s);
  OpenSettings();
  h.Click("btnAdOff");
  h.Wait(1);
  EXPECT_EQ(h.Text("information").rfind("初始化结束：success: False, message: ", 0), 0u) << h.Text("information");
  EXPECT_EQ(h.Text("textBtnAd"), "正在广告初始化中  请稍后...");
  EXPECT_TRUE(h.Active("btnAdOff"));
  EXPECT_TRUE(Tips().empty());
}

TEST_F(DemoVideoTest, SlowVideoMissesThePollAndShowsAtTheNextRequest) {
  platform_ads::NetworkSettings s;
  s.mode = platform_ads::Mode::SlowLoad;
  Network(s);
  OpenSettings();
  StartAds();
  h.Click("btnAdOn");
  h.Wait(3.1f);
  EXPECT_EQ(h.Text("information"), "请先加载广告");
  h.Wait(1.2f);  // the video arrives 4 s after the request
  EXPECT_EQ(h.Text("information"), "OnRewardVideoCached");
  h.Click("btnAdOn");
  h.Frames(2);
  EXPECT_TRUE(h.Active("AdVideo"));
}

}  // namespace
}  // namespace test_support
