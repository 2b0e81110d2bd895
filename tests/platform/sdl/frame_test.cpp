/*
 * Pins down two rules of the frame loop: when two draw lists count as the same picture, and when
 * the next frame may start. The comparison tests change one list from Sample() and hold it against
 * an untouched one, first exactly and then with a slack for positions. The schedule test hands
 * NextSlot made-up times and so never waits, while the last test runs Next() against the real
 * clock.
 */
#include <gtest/gtest.h>

#include "platform/sdl/FrameCompare.h"
#include "platform/sdl/FrameLimiter.h"

namespace platform_sdl {
namespace {

using namespace std::chrono_literals;
using engine::DrawItem;
using engine::DrawList;

// The order sprite, rect, text matters: the edits reach items by index with std::get, which throws
// if another kind sits there. Each call makes its own Sprite object, so two samples can only be
// equal if SameFrame looks past the pointer's address.
DrawList Sample() {
  DrawList l;
  auto sprite = std::make_shared<engine::Sprite>(engine::Sprite{"Images/Obj/Star", 0, "Star.svg", 64, 64});
  l.items.push_back({engine::DrawSprite{sprite, {10, 10, 64, 64}, {0.5f, 0.5f}, 0}, false, {}});
  l.items.push_back({engine::DrawRect{{0, 0, 100, 50}, {1, 0, 0, 1}, 8}, false, {}});
  l.items.push_back({engine::DrawText{"星", {0, 0, 100, 50}}, true, {0, 0, 50, 50}});
  return l;
}

TEST(SameFrame, AnyChangeThatMovesPixelsCounts) {
  EXPECT_TRUE(SameFrame(Sample(), Sample()));
  std::vector<std::function<void(DrawList&)>> edits = {
      [](DrawList& l) { l.clearColor.g = 0.5f; },
      [](DrawList& l) { std::get<engine::DrawSprite>(l.items[0].what).rotation = 1; },
      [](DrawList& l) { std::get<engine::DrawSprite>(l.items[0].what).color.a = 0.5f; },
      [](DrawList& l) { std::get<engine::DrawRect>(l.items[1].what).radius = 9; },
      [](DrawList& l) { std::get<engine::DrawText>(l.items[2].what).text = "星星"; },
      [](DrawList& l) { std::get<engine::DrawText>(l.items[2].what).bold = true; },
      [](DrawList& l) { l.items[2].clip.w = 51; },
      [](DrawList& l) { l.items.pop_back(); },
      [](DrawList& l) { std::swap(l.items[0], l.items[1]); },
  };
  // Each edit gets a fresh list, so a difference comes from that edit alone.
  for (size_t i = 0; i < edits.size(); ++i) {
    DrawList l = Sample();
    edits[i](l);
    EXPECT_FALSE(SameFrame(Sample(), l)) << "edit " << i;
  }
}

TEST(SameFrame, SlackLetsEdgesMoveByAtMostThatMuch) {
  const float slack = 1;  // canvas pixels: half a window pixel at 540 x 960
  struct Case {
    const char* what;
    std::function<void(DrawList&)> edit;
    bool same;
  };
  const std::vector<Case> cases = {
      {"sprite moved by less than the slack", [](DrawList& l) { std::get<engine::DrawSprite>(l.items[0].what).rect.x += 0.9f; }, true},
      {"sprite moved by more", [](DrawList& l) { std::get<engine::DrawSprite>(l.items[0].what).rect.y -= 1.1f; }, false},
      {"sprite grown on its right edge by more",
       [](DrawList& l) { std::get<engine::DrawSprite>(l.items[0].what).rect.w += 1.5f; }, false},
      {"rect moved within the slack", [](DrawList& l) { std::get<engine::DrawRect>(l.items[1].what).rect.y += 0.5f; }, true},
      {"text moved within the slack but changed", [](DrawList& l) {
         auto& t = std::get<engine::DrawText>(l.items[2].what);
         t.rect.x += 0.5f;
         t.text = "星星";
       }, false},
      {"clip moved beyond the slack", [](DrawList& l) { l.items[2].clip.x += 2; }, false},
      {"sprite moved within the slack but turned", [](DrawList& l) {
         auto& s = std::get<engine::DrawSprite>(l.items[0].what);
         s.rect.x += 0.5f;
         // 0.5 is below the slack as a number, but the slack does not stretch to rotation.
         s.rotation = 0.5f;
       }, false},
  };
  for (const Case& c : cases) {
    DrawList l = Sample();
    c.edit(l);
    EXPECT_EQ(SameFrame(Sample(), l, slack), c.same) << c.what;
    // The exact comparison must notice the edit, which proves that it was the slack that let it
    // pass.
    if (c.same) {
      EXPECT_FALSE(SameFrame(Sample(), l)) << c.what << ": without slack any move counts";
    }
  }
}

TEST(FrameLimiter, KeepsAFixedScheduleAndRestartsAfterAStall) {
  using C = FrameLimiter::Clock;
  C::time_point t0{};
  const auto p = 16ms;
  EXPECT_EQ(FrameLimiter::NextSlot(t0, t0 + 5ms, p), t0 + 16ms) << "early: wait for the slot";
  EXPECT_EQ(FrameLimiter::NextSlot(t0, t0 + 20ms, p), t0 + 20ms) << "a little late: go now, keep the schedule";
  // The slot passed in is 16 ms, when the frame was due, not the 20 ms at which it went; counting
  // from 20 would give 36.
  EXPECT_EQ(FrameLimiter::NextSlot(t0 + 16ms, t0 + 20ms, p), t0 + 32ms) << "the late frame did not shift the schedule";
  EXPECT_EQ(FrameLimiter::NextSlot(t0, t0 + 500ms, p), t0 + 500ms) << "after a stall: no burst of catch-up frames";
  EXPECT_EQ(FrameLimiter::NextSlot(t0 + 500ms, t0 + 501ms, p), t0 + 516ms);
}

TEST(FrameLimiter, HoldsTheCapAndReportsTheFrameTime) {
  FrameLimiter limiter(100);
  limiter.Next();
  auto start = FrameLimiter::Clock::now();
  float total = 0;
  for (int i = 0; i < 10; ++i) total += limiter.Next();
  double elapsed = std::chrono::duration<double>(FrameLimiter::Clock::now() - start).count();
  // The clock is read after the first Next() returns, perhaps a little late in its slot, so ten
  // periods of 10 ms can measure slightly under 0.1 s.
  EXPECT_GE(elapsed, 0.095) << "ten frames at 100 fps take at least 0.1 s";
  EXPECT_NEAR(total, elapsed, 0.02) << "the frame times add up to the time that passed";
}

}  // namespace
}  // namespace platform_sdl
