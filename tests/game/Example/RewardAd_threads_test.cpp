// The rewarded-ad service across threads: results and notices that arrive
// on another thread change labels, dialogs and ad points only through the
// main thread. This program also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "FakeAdSdk.h"
#include "support/MenuAdsFixture.h"

namespace test_support {
namespace {

class AdThreadsTest : public MenuAdsTest {
 protected:
  void SetUp() override { OpenSettings(); }
  const std::string& Info() { return example().information->text; }
};

class FakeThreadsTest : public AdThreadsTest {
 protected:
  FakeAdSdk sdk;
};

TEST_F(FakeThreadsTest, StartResultFromAnotherThreadReachesTheLabelOnlyThroughTheMainThread) {
  h.Click("btnAdOff");
  const std::string before = Info();
  std::thread t([&] { sdk.starts.back()(true, "ok"); });
  t.join();
  EXPECT_TRUE(example().isChuShiHua.load());  // set on the delivering thread
  EXPECT_EQ(Info(), before);
  EXPECT_FALSE(h.Active("btnAdOn"));
  EXPECT_TRUE(Tips().empty());
  h.Frames(1);  // the one-frame task
  EXPECT_EQ(Info(), "初始化结束：success: True, message: ok");
  EXPECT_TRUE(h.Active("btnAdOn"));
  EXPECT_EQ(Tips().size(), 1u);
}

TEST_F(FakeThreadsTest, FailedStartFromAnotherThreadOnlyWritesTheLabel) {
  h.Click("btnAdOff");
  std::thread([&] { sdk.starts.back()(false, "refused"); }).join();
  h.Frames(1);
  EXPECT_FALSE(example().isChuShiHua.load());
  EXPECT_EQ(Info(), "初始化结束：success: False, message: refused");
  EXPECT_TRUE(h.Active("btnAdOff"));
  EXPECT_TRUE(Tips().empty());
}

// The result lands while the main thread is busy running frames.
TEST_F(FakeThreadsTest, StartResultWhileFramesRun) {
  h.Click("btnAdOff");
  std::atomic<bool> go{false};
  std::thread t([&] {
    while (!go.load()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    sdk.starts.back()(true, "ok");
  });
  go = true;
  int frames = 0;
  while (!h.Active("btnAdOn") && frames < 5000) {
    h.Frames(1);
    ++frames;
    // A watch request from the main thread may read the flag at any moment.
    if (example().isChuShiHua.load()) {
      EXPECT_TRUE(sdk.loads.empty());
    }
  }
  t.join();
  EXPECT_TRUE(h.Active("btnAdOn"));
  EXPECT_EQ(Info(), "初始化结束：success: True, message: ok");
}

TEST_F(FakeThreadsTest, ResultAfterTheSceneWasLeftDoesNothing) {
  h.Click("btnAdOff");
  auto callback = sdk.starts.back();
  h.Click("BtnBack");
  h.Frames(1);
  ASSERT_EQ(h.world().sceneName(), "MenuScene");
  std::thread([&] { callback(true, "late"); }).join();
  h.Frames(2);
  callback(true, "late on the main thread");
  h.Frames(1);
  EXPECT_EQ(h.world().sceneName(), "MenuScene");
  EXPECT_TRUE(Tips().empty());
}

// The load notice keeps its video from any thread but writes no label there;
// a close notice off the main thread grants nothing, yet releases the video.
TEST_F(FakeThreadsTest, OffThreadNoticesKeepTheVideoButChangeNothingShown) {
  h.Click("btnAdOff");
  sdk.ready = true;
  sdk.starts.back()(true, "ok");
  CloseTips();
  h.Click("btnAdOn");
  const std::string before = Info();
  std::shared_ptr<FakeAd> ad;
  std::thread([&] { ad = sdk.DeliverVideo(); }).join();
  EXPECT_EQ(Info(), before);
  EXPECT_EQ(example().rewardAd.load(), ad);
  h.Wait(0.55f);
  ASSERT_EQ(ad->shows, 1);

  std::thread([&] { ad->interaction->OnVideoComplete(); }).join();
  EXPECT_FALSE(example().isComplete);
  ad->interaction->OnAdShow();  // on the main thread: shown
  ASSERT_EQ(Info(), "rewardVideoAd show");
  ad->interaction->OnVideoComplete();
  ASSERT_TRUE(example().isComplete);
  std::thread([&] { ad->interaction->OnAdClose(); }).join();
  EXPECT_EQ(Info(), "rewardVideoAd complete");
  EXPECT_EQ(AdPoints(), 0);
  EXPECT_TRUE(Tips().empty());
  EXPECT_FALSE(example().rewardAd.load());
  EXPECT_EQ(ad->disposals.load(), 1);
}

}  // namespace
}  // namespace test_support
