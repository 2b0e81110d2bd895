// The rewarded-ad service in the settings scene: starting, the watch request
// and its show poll, the notices and their status lines, the grant on close.
// The SDK is the hand-driven fake (the simulated network's own videos are
// tested with the network, in tests/platform/ads).
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "FakeAdSdk.h"
#include "game/Example/ExampleRewardAd.h"
#include "support/MenuAdsFixture.h"

namespace test_support {
namespace {

using game::Example;
using game::ExampleRewardAd;

// The settings scene with the fake SDK, started and ready.
class RewardAdTest : public MenuAdsTest {
 protected:
  // The scene is opened here and not in a constructor, because by now the sdk member has been
  // built and has installed itself. Tips left from opening are closed, so that a test counts only
  // those it causes.
  void SetUp() override {
    OpenSettings();
    CloseTips();
  }
  // Asks for a start and answers it on the main thread.
  void Ready() {
    h.Click("btnAdOff");
    ASSERT_EQ(sdk.starts.size(), 1u);
    // Set before the start is answered, so that any IsSdkReady query made from the callback
    // onwards already returns true.
    sdk.ready = true;
    sdk.starts.back()(true, "ok");
    ASSERT_TRUE(h.Active("btnAdOn"));
    CloseTips();
  }
  // Returns a reference to the label's own string, so each call reads the latest status line.
  const std::string& Info() { return example().information->text; }

  // Installs itself when constructed and uninstalls itself when destroyed. As a member of the
  // derived class it is destroyed before the base fixture, whose destructor therefore runs with no
  // SDK installed.
  FakeAdSdk sdk;
};

TEST_F(RewardAdTest, ConfigurationValuesInTheirOrder) {
  h.Click("btnAdOff");
  ASSERT_EQ(sdk.inits.size(), 1u);
  const platform_ads::SdkConfig& c = sdk.inits[0];
  // The config keeps a list of the keys in the order they were set, next to the fields themselves.
  // The order can be checked only from that list; the values are checked from the fields below.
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
  // A search with rfind from position 0 can match only at the start, so this is a prefix test and
  // the rest of the string is left open.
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
  // Received is a list of pairs, so this compares order and values together. The last entry, "7
  // settings", is the number of mediation settings, which are checked one by one below.
  EXPECT_EQ(s.received, (Received{{"codeId", build_settings::kAdRewardSlotId},
                                  {"userId", "174523"},
                                  {"orientation", "vertical"},
                                  {"rewardName", "点数"},
                                  {"rewardAmount", "1"},
                                  {"mediaExtra", "media_extra"},
                                  {"mediationAdSlot", "7 settings"}}));
  // The two adjacent literals join into one string with nothing between them. The text is compared
  // exactly, so even an added space in the JSON would fail.
  const std::string twoStage =
      R"({"two_stage_reward_type":"1","two_stage_basic_reward":"888","two_stage_basic_unit":"元",)"
      R"("two_stage_advanced_reward":"33333","two_stage_advanced_unit":"元"})";
  // Asserted, because the indexes up to 6 are read below. The key extraData occurs three times, so
  // the entries can be told apart only by position.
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

// There is no wait between the callback and the checks: a result that arrives on the main thread
// has to take effect inside the callback itself.
TEST_F(RewardAdTest, StartResultOnTheMainThreadActsAtOnce) {
  h.Click("btnAdOff");
  sdk.starts.back()(true, "ok");
  EXPECT_TRUE(example().isChuShiHua.load());
  EXPECT_EQ(Info(), "初始化结束：success: True, message: ok");
  EXPECT_TRUE(h.Active("btnAdOn"));
  EXPECT_EQ(Tips().size(), 1u);
}

// After a failure the button text still says that starting is under way, but btnAdOff stays
// active. A second click runs the whole start again, which gives two Init and two Start calls.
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
  // Called directly, since btnAdOn is not yet the active button while the start is unanswered.
  example().GNAdDian();
  auto tips = Tips();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].text, "请等待广告初始化完成后，再加载广告！");
  EXPECT_EQ(tips[0].color, kRed);
  // Longer than the show poll can last, so a load that was merely postponed would have appeared by
  // now.
  h.Wait(4);
  EXPECT_TRUE(sdk.loads.empty());
}

TEST_F(RewardAdTest, VideoLoadedWithinHalfASecondShowsAtTheFirstCheck) {
  Ready();
  h.Click("btnAdOn");
  // The counter already stands at 0.5 right after the click, before the first check has run.
  EXPECT_FLOAT_EQ(example().loadjishi, 0.5f);
  h.Wait(0.2f);
  auto ad = sdk.DeliverVideo();
  EXPECT_EQ(Info(), "OnRewardVideoAdLoad");
  // 0.2 s plus 0.25 s is 0.45 s, still before the first check at 0.5 s. The video is already there
  // but must not be shown early.
  h.Wait(0.25f);
  EXPECT_EQ(ad->shows, 0);
  h.Wait(0.1f);  // 0.55 s after the request
  EXPECT_EQ(ad->shows, 1);
  EXPECT_TRUE(ad->interactionOnMain);
  EXPECT_TRUE(ad->downloadOnMain);
  EXPECT_TRUE(ad->eventsOnMain);
  EXPECT_EQ(example().loadjishi, 0);
}

// The poll checks every 0.5 s and each fruitless check adds 0.5 to loadjishi. At 2.9 s five checks
// have run, so it is 0.5 + 5 * 0.5 = 3.0. The sixth, at 3.0 s, gives up, writes the status line
// and resets the counter to 0.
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

// Giving up ends the poll but not the load. A video that arrives later is kept, and the next click
// shows it without waiting and without a second load request.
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

// The held video is disposed and its handle cleared as soon as the new load is requested, before
// any replacement has arrived.
TEST_F(RewardAdTest, NewLoadReleasesTheHeldVideo) {
  Ready();
  h.Click("btnAdOn");
  auto ad = sdk.DeliverVideo();
  ExampleRewardAd::LoadReward(example(), true);
  EXPECT_EQ(ad->disposals.load(), 1);
  EXPECT_FALSE(example().rewardAd.load());
}

// The point is granted on closing, if the video completed or a reward notice came during that
// showing. The notice's verify flag does not matter, since the false case also earns one, and both
// notices together still earn only one. A skip or a playback error earns nothing.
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
  // Points add up across the cases, so the expected value is a running total: 1, 2, 3, 4, and then
  // 4 again for the two cases without a grant.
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
    // Closing must clear the completion flag. If it survived the "both" case, the skipped video
    // that follows would earn a point.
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
  // The first close uses up the completion, so the second one finds nothing left to reward and the
  // total stays at 1.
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
  // These listeners belong to the service, which must have registered them on the ad before they
  // can be dereferenced here.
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
    // Cleared before each notice, so that a notice which writes nothing cannot pass on the line
    // left by the one before it.
    example().information->text = "";
    c.notice();
    EXPECT_EQ(Info(), c.line);
  }
  // OnRewardVideoCached has two forms: the one without arguments writes a status line, as seen
  // above, while the one that is given the ad must leave the label alone.
  example().information->text = "unchanged";
  sdk.loads.back().listener->OnRewardVideoCached(ad);  // log only
  ad->events->OnAdEvent(7, {{"k", "v"}});               // log only
  EXPECT_EQ(Info(), "unchanged");
}

TEST_F(RewardAdTest, WithoutGameCanvasTheReadyStepTheWaitAndTheGrantDoNothing) {
  Ready();
  // Renaming makes a lookup of "GameCanvas" fail while the Example component stays alive, so its
  // methods can still be called directly.
  h.Find("GameCanvas")->name = "Elsewhere";
  Example& e = *h.Find("Elsewhere")->GetComponent<Example>();
  e.ChuShiHuaWanCheng();
  // Sends GNAdDian down the path that asks the player to wait, which would otherwise raise a tip.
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
  // Works out the ad type from the handle's field and derives a recorder from it. Only Dispose is
  // overridden, so this compiles only while T has no other pure virtual function.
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
  // The handles are filled in the reverse of the expected release order, so a release that
  // followed the order of assignment would be caught.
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
  // The first call cleared every handle, so the second must not dispose anything again and the
  // record stays at seven names.
  e.DisposeAds();  // nothing left: nothing happens
  EXPECT_EQ(order.size(), 7u);
}

}  // namespace
}  // namespace test_support
