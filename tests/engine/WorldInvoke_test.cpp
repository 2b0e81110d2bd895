// Delayed calls run on engine time, whatever the game's own pause flag says,
// and go with their object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/World.h"
#include "Recorder.h"

namespace engine {
namespace {

using engine_test::Frames;
using ::testing::ElementsAre;

// Game code that stops moving while the game is paused, as the flight run's
// behaviours do with their own flag.
class Mover : public Component {
  ENGINE_COMPONENT(Mover)
 public:
  // One flag for every Mover in the process, so a value left at true would carry over into later
  // tests.
  static inline bool paused = false;
  int moves = 0;
  void Update(float) override {
    if (paused) return;
    ++moves;
  }
};

class WorldInvoke : public ::testing::Test {
 protected:
  // GoogleTest calls this even after a failed assertion, so the shared flag is false again before
  // the next test starts.
  void TearDown() override { Mover::paused = false; }
  World world;
};

TEST_F(WorldInvoke, RunsOnceWhenItsEngineTimeHasPassed) {
  auto& m = world.CreateObject("Timer").AddComponent<Mover>();
  std::vector<double> ranAt;
  world.Invoke(m, [&] { ranAt.push_back(world.time()); }, 1.0f);
  Frames(world, 59);
  EXPECT_TRUE(ranAt.empty()) << "ran early, at " << world.time();
  world.Frame(1.0f / 60);  // 60 frames of 1/60 s: one second, give or take rounding
  ASSERT_EQ(ranAt.size(), 1u);
  EXPECT_NEAR(ranAt[0], 1.0, 1e-6);
  Frames(world, 120);
  EXPECT_EQ(ranAt.size(), 1u);
  EXPECT_EQ(world.pendingInvokes(), 0u);
}

TEST_F(WorldInvoke, RunsWhileTheGameIsPaused) {
  auto& m = world.CreateObject("Panel").AddComponent<Mover>();
  Mover::paused = true;
  bool shown = false;
  world.Invoke(m, [&] { shown = true; }, 0.5f);
  // 31 frames make about 0.517 s, one frame past the 0.5 s delay, so rounding in the summed time
  // cannot decide the result.
  Frames(world, 31);
  EXPECT_TRUE(shown);
  EXPECT_EQ(m.moves, 0);  // game code really was paused
}

TEST_F(WorldInvoke, DueCallsRunInTimeOrderThenInTheOrderMade) {
  auto& m = world.CreateObject("Timer").AddComponent<Mover>();
  std::vector<std::string> order;
  // The delays are given as 0.3, 0.1, 0.1, 0.05, so running the calls simply as made would fail;
  // the two equal ones check that ties keep the order made.
  world.Invoke(m, [&] { order.push_back("late"); }, 0.3f);
  world.Invoke(m, [&] { order.push_back("first of two"); }, 0.1f);
  world.Invoke(m, [&] { order.push_back("second of two"); }, 0.1f);
  world.Invoke(m, [&] { order.push_back("early"); }, 0.05f);
  world.Frame(0.5f);  // all due within one frame
  EXPECT_THAT(order, ElementsAre("early", "first of two", "second of two", "late"));
}

TEST_F(WorldInvoke, ZeroDelayFromUpdateRunsAfterTheUpdatesOfThatFrame) {
  std::vector<std::string> order;
  class Caller : public Component {
    ENGINE_COMPONENT(Caller)
   public:
    // A local class cannot use the test's local variables, so the list comes in by pointer and
    // must be set before the first frame.
    std::vector<std::string>* order = nullptr;
    void Update(float) override {
      order->push_back("update " + std::to_string(world().frameCount()));
      // Scheduled in frame 1 only. The count is read when the call runs, so "call 1" ahead of
      // "update 2" shows it ran within that same frame.
      if (world().frameCount() == 1) world().Invoke(*this, [o = order, this] {
          o->push_back("call " + std::to_string(world().frameCount()));
        }, 0);
    }
  };
  world.CreateObject("A").AddComponent<Caller>().order = &order;
  Frames(world, 2);
  EXPECT_THAT(order, ElementsAre("update 1", "call 1", "update 2"));
}

TEST_F(WorldInvoke, ACallThatSchedulesItselfRepeats) {
  auto& m = world.CreateObject("Blinker").AddComponent<Mover>();
  int blinks = 0;
  // A named std::function lets the lambda refer to itself by reference. One call is still pending
  // when the test ends, but no frame runs it after blink is gone.
  std::function<void()> blink = [&] {
    ++blinks;
    world.Invoke(m, blink, 0.25f);
  };
  world.Invoke(m, blink, 0.25f);
  Frames(world, 60);
  // 60 frames are one second and each delay takes 15 of them, so the blinks fall at about 0.25,
  // 0.5, 0.75 and 1.0 s.
  EXPECT_EQ(blinks, 4);
}

TEST_F(WorldInvoke, NeverRunsOnceItsObjectIsRemoved) {
  GameObject& o = world.CreateObject("Star");
  auto& m = o.AddComponent<Mover>();
  bool ran = false;
  world.Invoke(m, [&] { ran = true; }, 0.2f);
  world.Destroy(o);
  Frames(world, 30);
  EXPECT_FALSE(ran);
}

TEST_F(WorldInvoke, CancelInvokesDropsOnlyThatComponentsCalls) {
  GameObject& o = world.CreateObject("Two");
  auto& a = o.AddComponent<Mover>();
  // Same type and same object as a, so dropping calls by object or by type would lose b's call
  // too.
  auto& b = o.AddComponent<Mover>();
  int ranA = 0, ranB = 0;
  world.Invoke(a, [&] { ++ranA; }, 0.1f);
  world.Invoke(a, [&] { ++ranA; }, 0.2f);
  world.Invoke(b, [&] { ++ranB; }, 0.1f);
  world.CancelInvokes(a);
  Frames(world, 30);
  EXPECT_EQ(ranA, 0);
  EXPECT_EQ(ranB, 1);
}

TEST_F(WorldInvoke, ASceneLoadRemovesTheCallsOfRemovedObjectsOnly) {
  int sceneCalls = 0, survivorCalls = 0;
  world.RegisterScene("Game", [&](World& w) {
    auto& m = w.CreateObject("GameCanvas").AddComponent<Mover>();
    w.Invoke(m, [&] { ++sceneCalls; }, 1.0f);
  });
  world.RegisterScene("Menu", [](World& w) { w.CreateObject("MenuController"); });
  GameObject& keeper = world.CreateObject("GlobalManager");
  keeper.dontDestroyOnLoad = true;
  auto& km = keeper.AddComponent<Mover>();
  world.LoadSceneNow("Game");
  world.Invoke(km, [&] { ++survivorCalls; }, 1.0f);
  // One call from the scene's builder, which LoadSceneNow has already run without a frame, and one
  // from the keeper.
  EXPECT_EQ(world.pendingInvokes(), 2u);
  world.LoadScene("Menu");
  world.Frame(1.0f / 60);
  EXPECT_EQ(world.sceneName(), "Menu");
  EXPECT_EQ(world.pendingInvokes(), 1u);
  Frames(world, 120);
  EXPECT_EQ(sceneCalls, 0);
  EXPECT_EQ(survivorCalls, 1);
}

}  // namespace
}  // namespace engine
