// The simulated network's demonstration videos, played through the settings
// scene as a player sees them: loading, the countdown and the skip, the end
// card, the pretend download of the bar, and the network's failure modes.
#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "support/MenuAdsFixture.h"

namespace test_support {
namespace {

using DemoVideoTest = MenuAdsTest;

// Nothing is clicked once a video shows, so this also covers the end card closing by itself. The
// points add up across rounds, which is why round n expects a total of n.
TEST_F(DemoVideoTest, TwoCompletedVideosGiveTwoPoints) {
  OpenSettings();
  StartAds();
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    h.Click("btnAdOn");
    // The video is not shown the moment it has loaded: the check that notices it falls between
    // 0.45 and 0.55 s after the click.
    h.Wait(0.45f);
    EXPECT_FALSE(h.Active("AdVideo"));
    h.Wait(0.1f);  // the first check finds the video loaded after 0.3 s
    ASSERT_TRUE(h.Active("AdVideo"));
    EXPECT_EQ(h.Text("AdVideo/Badge/Text"), "演示广告");
    h.Wait(5.7f);
    EXPECT_FALSE(h.Active("AdVideo"));
    EXPECT_EQ(AdPoints(), n);
    EXPECT_EQ(h.Text("textGuangGaoDian"), std::to_string(n));
    // Exactly one tip can hold in the second round only because CloseTips ends the first.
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
  // About 2.1 of the 5 seconds have played by the end of this wait. The 2.9 left read as 3, so the
  // label does not cut fractions off.
  h.Wait(2.0f);
  EXPECT_TRUE(h.Active("AdVideo/BtnSkip"));
  EXPECT_EQ(h.Text("AdVideo/textCountdown"), "3 秒");
  h.Click("AdVideo/BtnSkip");
  EXPECT_EQ(h.Text("information"), "rewardVideoAd skip");
  EXPECT_TRUE(h.Active("AdVideo/EndCard/BtnClose"));
  h.Wait(1);
  EXPECT_FALSE(h.Active("AdVideo"));
  // A full view ends with this same message, so only the points, the tips and isComplete tell a
  // skipped video apart.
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
  // With automatic closing the first test's video was gone within 6.25 s of the click, so an end
  // card still up after 8 s is waiting for the player.
  h.Wait(8);
  ASSERT_TRUE(h.Active("AdVideo/EndCard/BtnClose"));
  // The point comes with the close, not with the end of the countdown.
  EXPECT_EQ(AdPoints(), 0);
  h.Click("AdVideo/EndCard/BtnClose");
  EXPECT_EQ(AdPoints(), 1);
  h.Frames(1);
  EXPECT_FALSE(h.Active("AdVideo"));
}

// Escape while the video shows stays with the video: nothing at first (the
// scene's back button beneath does not fire), then skip, then close.
TEST_F(DemoVideoTest, EscapeBelongsToTheVideo) {
  // Without automatic closing, the end card can only go by the last Escape.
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
  // Clicks on the bar take turns: start, pause, resume.
  h.Click("AdVideo/BtnAdBar");
  EXPECT_EQ(h.Text("information"), "下载暂停，点击下载区域继续");
  h.Click("AdVideo/BtnAdBar");
  // The whole sequence ends about 3.6 s after the request, while the five-second video is still
  // playing.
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
  // rfind with position 0 finds the prefix only at the very start; the rest of the message is left
  // open.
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
  // StartAds is not used here, as initialisation is meant to fail.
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
  // 3.1 + 1.2 = 4.3 s, just past the arrival. The late video is kept, not shown unasked.
  h.Wait(1.2f);  // the video arrives 4 s after the request
  EXPECT_EQ(h.Text("information"), "OnRewardVideoCached");
  h.Click("btnAdOn");
  // Two frames are enough because the video is already loaded; a fresh request takes about half a
  // second.
  h.Frames(2);
  EXPECT_TRUE(h.Active("AdVideo"));
}

}  // namespace
}  // namespace test_support
