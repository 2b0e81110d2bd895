// One-frame tasks: posted from any thread, run on the main thread in the
// frame after the one they were posted in.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/World.h"

namespace engine {
namespace {

TEST(WorldTasks, APostFromAWorkerRunsOnTheMainThreadInTheNextFrame) {
  World world;
  world.Frame(1.0f / 60);  // frame 1 done
  const auto mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  uint64_t ranInFrame = 0;
  std::thread worker([&] {
    world.PostTask([&] {
      ranOn = std::this_thread::get_id();
      ranInFrame = world.frameCount();
    });
  });
  worker.join();
  EXPECT_EQ(ranInFrame, 0u);  // not run by the post itself
  world.Frame(1.0f / 60);
  EXPECT_EQ(ranInFrame, 2u);
  EXPECT_EQ(ranOn, mainThread);
}

TEST(WorldTasks, APostMadeDuringAFrameWaitsForTheNextOne) {
  World world;
  class Poster : public Component {
    ENGINE_COMPONENT(Poster)
   public:
    std::vector<uint64_t>* ran = nullptr;
    void Update(float) override {
      if (world().frameCount() != 3) return;
      world().PostTask([this] {
        ran->push_back(world().frameCount());
        // A task posting a task: again one frame later.
        world().PostTask([this] { ran->push_back(world().frameCount()); });
      });
    }
  };
  std::vector<uint64_t> ran;
  world.CreateObject("Poster").AddComponent<Poster>().ran = &ran;
  for (int i = 0; i < 6; ++i) world.Frame(1.0f / 60);
  EXPECT_EQ(ran, (std::vector<uint64_t>{4, 5}));
}

TEST(WorldTasks, PostsFromManyThreadsWhileFramesRunAllRunOnceInOrderPerThread) {
  World world;
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::vector<int>> seen(kThreads);  // touched by the main thread only
  std::atomic<int> posted{0};
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> offMain{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        world.PostTask([&, t, i] {
          if (std::this_thread::get_id() != mainThread) offMain = true;
          seen[t].push_back(i);
        });
        posted.fetch_add(1);
        if (i % 50 == 0) std::this_thread::yield();
      }
    });
  // Frames run while the workers post.
  int frames = 0;
  while (posted.load() < kThreads * kEach && frames < 1000000) {
    world.Frame(1.0f / 60);
    ++frames;
  }
  for (auto& w : workers) w.join();
  world.Frame(1.0f / 60);  // every post is now from an earlier frame
  EXPECT_FALSE(offMain);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

}  // namespace
}  // namespace engine
