// The simulated network across threads: its results and notices arrive on a
// worker thread, and reach the settings scene's labels only through the main
// thread. This program also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "game/Example/Example.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSdk.h"
#include "support/MenuAdsFixture.h"

namespace test_support {
namespace {

class AdThreadsTest : public MenuAdsTest {
 protected:
  void SetUp() override { OpenSettings(); }
  const std::string& Info() { return example().information->text; }
};

TEST_F(AdThreadsTest, SimulatedNetworkDeliversTheStartResultOnAWorkerThread) {
  std::atomic<bool> called{false};
  std::thread::id where;
  platform_ads::Sdk().Init(game::Example::BuildSdkConfig());
  platform_ads::Sdk().Start([&](bool ok, const std::string&) {
    where = std::this_thread::get_id();
    called = ok;
  });
  h.Wait(platform_ads::CurrentNetworkSettings().startDelay + 0.05f);
  ASSERT_TRUE(called.load());
  EXPECT_NE(where, std::this_thread::get_id());
  EXPECT_TRUE(platform_ads::Sdk().IsSdkReady());
}

TEST_F(AdThreadsTest, StartThroughTheSceneReachesTheLabelAFrameAfterTheResult) {
  h.Click("btnAdOff");
  const float delay = platform_ads::CurrentNetworkSettings().startDelay;
  while (!example().isChuShiHua.load() && h.world().time() < delay + 1) {
    h.Frames(1);
    if (!example().isChuShiHua.load()) {
      EXPECT_FALSE(h.Active("btnAdOn"));
    }
  }
  ASSERT_TRUE(example().isChuShiHua.load());
  EXPECT_FALSE(h.Active("btnAdOn"));  // the result came on a worker thread during this frame
  h.Frames(1);
  EXPECT_TRUE(h.Active("btnAdOn"));
  EXPECT_EQ(Info().rfind("初始化结束：success: True, message: ", 0), 0u) << Info();
}

// offthread-notices: the network ignores the main-thread request. The video
// still arrives and plays (the handle is kept on any thread), but no label
// changes and its close grants nothing.
TEST_F(AdThreadsTest, OffThreadNoticesModePlaysWithoutAGrant) {
  platform_ads::NetworkSettings s;
  s.mode = platform_ads::Mode::OffthreadNotices;
  Network(s);
  StartAds();
  const std::string ready = Info();
  h.Click("btnAdOn");
  h.Wait(0.6f);
  EXPECT_TRUE(h.Active("AdVideo"));
  EXPECT_EQ(Info(), ready);
  h.Wait(6);
  EXPECT_FALSE(h.Active("AdVideo"));
  EXPECT_EQ(Info(), ready);
  EXPECT_EQ(AdPoints(), 0);
  EXPECT_TRUE(Tips().empty());
  EXPECT_FALSE(example().rewardAd.load());  // released on close all the same
}

}  // namespace
}  // namespace test_support
