// Spawners and crosswind: enemy gaps and groups, companions, lightning,
// crosswind announcement, blowing and end.
#include <cmath>

#include "game/Comm/FloatFormat.h"
#include "support/run_fixture.h"

namespace run_test {
namespace {

using game::ChangJingManager;
using game::CommMethod;

// A seed of the shared spawn-position generator for which `draws` (called
// right after seeding) returns true.
uint64_t SeedWhere(const std::function<bool()>& draws) {
  for (uint64_t s = 1; s < 5'000'000; ++s) {
    CommMethod::SeedRandom(s);
    if (draws()) {
      // The trial draws have moved the generator on, so it is seeded again; the code under test
      // then draws the very values that `draws` accepted.
      CommMethod::SeedRandom(s);
      return s;
    }
  }
  ADD_FAILURE() << "no seed found";
  return 0;
}

int Count(const World& w, const std::string& name) {
  return CountWith(w, [&](const GameObject& o) { return o.name == name && !o.parent(); });
}

// A spawn is due once the distance since the last one reaches the gap, and it then sets the next
// gap to 100 minus a hundredth of the distance, with 29 as the floor. At 108 the 100 covered since
// 8 exceed 99.92 and the new gap is 100 - 1.08 = 98.92; at 7129 the formula gives 28.71, which is
// held at 29.
TEST_F(RunTest, EnemyGapShrinksFromAHundredToTwentyNine) {
  StartRun();
  auto& r = run();
  struct Step {
    int distance;
    bool spawns;
    float gapAfter;
  } steps[] = {
      {7, false, 8}, {8, true, 99.92f}, {107, false, 99.92f}, {108, true, 98.92f}, {7100, true, 29}, {7128, false, 29},
      {7129, true, 29},
  };
  for (const Step& s : steps) {
    r.planelicheng = s.distance;
    float markBefore = r.diji1jishi;
    // 9999 lies above each distance in the table, which gives kind 1 without a second kind draw. A
    // spawn thus takes two numbers, kind and companion, and leaves one of the three; a step
    // without a spawn leaves all three.
    r.random.Queue({9999, 9999, 9999});  // kind 1, no companion
    r.AddDiJi();
    EXPECT_FLOAT_EQ(r.diji1jishi, s.spawns ? static_cast<float>(s.distance) : markBefore) << s.distance;
    EXPECT_FLOAT_EQ(r.dijicd, s.gapAfter) << s.distance;
    EXPECT_EQ(r.random.queued(), s.spawns ? 1u : 3u) << s.distance;
    while (r.random.queued()) r.random.Next(0, 1);
  }
  EXPECT_EQ(r.dijicd, 29.0f);
}

TEST_F(RunTest, FirstEnemyGroupThroughTheFrameLoop) {
  StartRun();
  auto& r = run();
  r.planecurrentnengliang = 1000;
  // Frames until the loop has seen a distance of 8.
  int frames = 0;
  while (r.diji1jishi == 0 && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_FLOAT_EQ(r.diji1jishi, 8);
  EXPECT_FLOAT_EQ(r.dijicd, 99.92f);
  EXPECT_EQ(Count(world(), "DiJi1") + Count(world(), "DiJi2") + Count(world(), "DiJi3"), 1);
}

TEST_F(RunTest, EnemyKindsBySpeedAndPath) {
  StartRun();
  auto& r = run();
  r.SelfFeiJi->SetPosition({0, -3, 0});
  // The first draw is compared with the distance: above it the enemy is kind 1 and no second draw
  // follows, so 5001 at distance 5000 needs just the companion number. At or below it a second
  // draw decides, 51 for kind 2 and 50 for kind 3.
  struct Case {
    std::vector<int> draws;  // r, [c], companion a
    const char* name;
    float speedFactor;
  } cases[] = {
      {{5001, 9999}, "DiJi1", 1.7f},
      {{5000, 51, 9999}, "DiJi2", 3.0f},
      {{0, 50, 9999}, "DiJi3", 3.5f},
  };
  for (const Case& c : cases) {
    r.planelicheng = 5000;
    r.diji1jishi = 0;
    for (int d : c.draws) r.random.Queue({d});
    r.AddDiJi();
    EXPECT_EQ(r.random.queued(), 0u) << c.name;
    ASSERT_EQ(Count(world(), c.name), 1) << c.name;
    GameObject* e = world().Find(c.name);
    auto* cj = e->GetComponent<ChangJingManager>();
    // At distance 5000 the kind's own speed is scaled by 1.2, as in 1.7 * 1.2 = 2.04 for DiJi1.
    EXPECT_FLOAT_EQ(cj->speed, c.speedFactor * 1.2f) << c.name;
    EXPECT_FALSE(cj->isChangJing);
    EXPECT_FLOAT_EQ(e->position().y, 12);
    if (std::string(c.name) == "DiJi3") {
      Vec2 expect = CommMethod::CalculateVector2AtY(e->position().xy(), {0, -3}, -12);
      EXPECT_FLOAT_EQ(cj->lastPosition.y, -12);
      EXPECT_FLOAT_EQ(cj->lastPosition.x, expect.x);
    } else {
      EXPECT_EQ(cj->lastPosition, (Vec2{0, 0}));
    }
  }
}

TEST_F(RunTest, AimedEnemyFliesToThePlayersLineAndTurns) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.planelicheng = 5000;
  r.diji1jishi = 0;
  // The spawn x comes from the shared generator, not from the scripted r.random, so a seed is
  // searched whose first draw gives -3.
  SeedWhere([] { return CommMethod::GenerateRandomDouble(-4, 4, 2) == -3.0; });
  r.random.Queue({0, 50, 9999});  // kind 3, no companion
  r.AddDiJi();
  GameObject* e = world().Find("DiJi3");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->position(), (Vec3{-3, 12, 0}));
  auto* cj = e->GetComponent<ChangJingManager>();
  // The line from (-3, 12) through (0, -3) moves 1 sideways for 5 down, so 24 down gives -3 + 4.8
  // = 1.8.
  EXPECT_NEAR(cj->lastPosition.x, 1.8f, 1e-5);
  EXPECT_FLOAT_EQ(cj->lastPosition.y, -12);
  // Out of its way, then let it fly.
  r.SelfFeiJi->SetPosition({-4, -8, 0});
  // The enemy is destroyed on arrival, after which `e` must not be used; the reference turns false
  // instead.
  engine::ObjectRef ref = e->ref();
  Frames(1);
  EXPECT_NEAR(e->rotation(), -78.69f + 90, 0.01);
  Vec3 last = e->position();
  int frames = 0;
  while (ref && frames < 2000) {
    last = ref->position();
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(ref);
  // The player has moved since the spawn, yet the enemy ends at the old target: the aim is fixed
  // when it is created.
  EXPECT_NEAR(last.x, 1.8f, 1e-3);
  EXPECT_NEAR(last.y, -12, 1e-3);
}

TEST_F(RunTest, CompanionsStandTowardTheMiddle) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  struct Case {
    float leaderX;
    float first, second;
  } cases[] = {{-2.5f, -1.5f, -0.5f}, {1, 0, -1}, {0, -1, -2}};
  // A leader left of the middle gets companions at +1 and +2, one at 0 or to the right at -1 and
  // -2.
  for (const Case& c : cases) {
    for (GameObject* o : ObjectsWith<game::DiJiManager>(world())) world().Destroy(*o);
    Frames(1);
    r.planelicheng = 5000;
    // The first needs a draw below the distance, the second one above it: 0 < 5000 and 9999 >
    // 5000.
    r.random.Queue({0, 9999});  // a first and a second companion
    r.AddLianPaiFeiJi({c.leaderX, 12}, 2, 3.6f);
    std::vector<float> xs;
    for (GameObject* o : ObjectsWith<game::DiJiManager>(world())) {
      EXPECT_EQ(o->name, "DiJi2");
      EXPECT_FLOAT_EQ(o->GetComponent<ChangJingManager>()->speed, 3.6f);
      xs.push_back(o->position().x);
    }
    ASSERT_EQ(xs.size(), 2u) << c.leaderX;
    EXPECT_FLOAT_EQ(xs[0], c.first) << c.leaderX;
    EXPECT_FLOAT_EQ(xs[1], c.second) << c.leaderX;
  }
}

TEST_F(RunTest, CompanionDrawsAgainstTheDistance) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  struct Case {
    int distance;
    std::vector<int> draws;
    int companions;
  } cases[] = {
      {0, {0}, 0},             // a >= 0 always: never a companion at the start
      {5000, {5000}, 0},       // a equal to the distance: none
      {5000, {4999, 5000}, 1}, // second only when the draw is above the distance
      {5000, {4999, 5001}, 2},
      {9999, {9998, 9999}, 1}, // at 9999 never a second one
  };
  for (const Case& c : cases) {
    for (GameObject* o : ObjectsWith<game::DiJiManager>(world())) world().Destroy(*o);
    Frames(1);
    r.planelicheng = c.distance;
    for (int d : c.draws) r.random.Queue({d});
    r.AddLianPaiFeiJi({2, 12}, 1, 2);
    EXPECT_EQ(r.random.queued(), 0u);
    EXPECT_EQ(static_cast<int>(ObjectsWith<game::DiJiManager>(world()).size()), c.companions) << c.distance;
  }
}

TEST_F(RunTest, AimedCompanionsFlyParallelToTheLeader) {
  StartRun();
  auto& r = run();
  r.SelfFeiJi->SetPosition({0, -3, 0});
  r.planelicheng = 5000;
  r.random.Queue({0, 9999});
  r.AddLianPaiFeiJi({-3, 12}, 3, 4.2f);
  auto enemies = ObjectsWith<game::DiJiManager>(world());
  ASSERT_EQ(enemies.size(), 2u);
  // Leader (-3, 12) aims through (0, -3) at (1.8, -12); companions shifted by +1 and +2.
  EXPECT_NEAR(enemies[0]->GetComponent<ChangJingManager>()->lastPosition.x, 2.8f, 1e-5);
  // From -1 to 3.8 is 4.8 sideways, the same as the leader's way from -3 to 1.8, so the paths stay
  // parallel.
  EXPECT_NEAR(enemies[1]->GetComponent<ChangJingManager>()->lastPosition.x, 3.8f, 1e-5);
}

TEST_F(RunTest, LowEnergyLightningBelow25Once) {
  struct Case {
    float energy;
    int bolts;
  } cases[] = {{24.99f, 1}, {25, 0}};
  for (const Case& c : cases) {
    StartRun();
    auto& r = run();
    QuietSpawners();
    // Cleared first so that a true value afterwards comes from the bolt. Three frames run below
    // the limit and still give one bolt.
    r.isEatShanDian = false;
    // Without consumption the energy stays where it is set; otherwise 25 would slip under the
    // limit within the three frames.
    r.planenenghao = 0;
    r.planecurrentnengliang = c.energy;
    Frames(3);
    EXPECT_EQ(Count(world(), "ShanDian"), c.bolts) << c.energy;
    EXPECT_EQ(r.isEatShanDian, c.bolts == 1);
    if (GameObject* b = world().Find("ShanDian")) {
      EXPECT_FLOAT_EQ(b->GetComponent<ChangJingManager>()->speed, 2.4f);
    }
  }
}

TEST_F(RunTest, RandomLightningNeedsADrawOf91) {
  struct Case {
    int draw;
    int bolts;
  } cases[] = {{90, 0}, {91, 1}};
  for (const Case& c : cases) {
    StartRun();
    auto& r = run();
    QuietSpawners();
    r.xingxingsuijijishi = 15;  // not above 15 yet
    // A frame of zero length leaves the timer at exactly 15, which does not count yet. The normal
    // frame after it passes 15, draws and resets the timer, whether the draw yields a bolt or not.
    Frames(1, 0.0f);
    EXPECT_FLOAT_EQ(r.xingxingsuijijishi, 15);
    r.random.Queue({c.draw});
    Frames(1);
    EXPECT_EQ(r.random.queued(), 0u);
    EXPECT_FLOAT_EQ(r.xingxingsuijijishi, 0);
    EXPECT_EQ(Count(world(), "ShanDian"), c.bolts) << c.draw;
    EXPECT_TRUE(r.isEatShanDian);  // left alone by the random lightning
  }
}

TEST_F(RunTest, WindDirectionByTheDraw) {
  struct Case {
    int draw;
    int direction;
    const char* arrow;
  } cases[] = {{50, -1, "<<<-"}, {51, 1, "->>>"}};
  for (const Case& c : cases) {
    StartRun();
    auto& r = run();
    QuietSpawners();
    r.hengfengjishi = 20;
    r.random.Queue({c.draw});
    Frames(1);
    EXPECT_EQ(r.random.queued(), 0u);
    EXPECT_EQ(r.hengfengfengxiang, c.direction);
    EXPECT_FLOAT_EQ(r.hengfengjishi, 0);
    EXPECT_NE(r.textHengFeng->text.find(std::string("风向(") + c.arrow + ")"), std::string::npos);
    EXPECT_GE(r.hengfengcd, 14);
    EXPECT_LT(r.hengfengcd, 22);
    EXPECT_GE(r.hengfengfengli, 0.8f);
    EXPECT_LT(r.hengfengfengli, 2.0f);
    EXPECT_GE(r.hengfengchixu, 3);
    EXPECT_LT(r.hengfengchixu, 5);
  }
}

TEST_F(RunTest, CrosswindLabelText) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  // AddHengFeng draws the gap, the force and the duration in this order, so the gap must be drawn
  // and dropped here or the other two would be matched against the wrong numbers. The force is
  // drawn tenfold: 15.0 becomes 1.5 in the label.
  SeedWhere([] {
    CommMethod::GenerateRandomDouble(14, 22, 2);
    double force = CommMethod::GenerateRandomDouble(8, 20, 2);
    double lasting = CommMethod::GenerateRandomDouble(3, 5, 2);
    return force == 15.0 && lasting == 4.25;
  });
  r.hengfengjishi = 20;
  r.random.Queue({50});
  // Called directly, not through a frame, so nothing else can take numbers from the seeded
  // generator first.
  r.AddHengFeng();
  EXPECT_EQ(r.textHengFeng->text, "注意：横风即将来袭，风力(1.5)，风向(<<<-)，持续(4.25秒)。");
}

TEST_F(RunTest, CrosswindWarningBlowingCalm) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.hengfengjishi = 20;
  r.random.Queue({51});
  Frames(1);
  GameObject* panel = r.hengfengPanel.get();
  ASSERT_NE(panel, nullptr);
  // Warning: panel and text shown, slider hidden; no push yet.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(r.textHengFeng->gameObject().activeSelf());
  EXPECT_FALSE(r.sliderHengFeng->gameObject().activeSelf());
  EXPECT_FALSE(r.ishengfengzhong);
  float lasting = r.hengfengchixu;

  // The warning lasts about 2 s: not over at 1.9, over at 2.1.
  h.Wait(1.9f);
  EXPECT_FALSE(r.ishengfengzhong);
  h.Wait(0.2f);
  // Blowing: text hidden, slider full and emptying from the right.
  ASSERT_TRUE(r.ishengfengzhong);
  EXPECT_FALSE(r.textHengFeng->gameObject().activeSelf());
  EXPECT_TRUE(r.sliderHengFeng->gameObject().activeSelf());
  EXPECT_EQ(r.sliderHengFeng->direction(), engine::FillDirection::RightToLeft);
  EXPECT_FLOAT_EQ(r.sliderHengFeng->maxValue(), lasting);
  EXPECT_LT(r.sliderHengFeng->value(), lasting);
  // The wind-free time stands still while it blows.
  float calm = r.hengfengjishi;
  // This reaches lasting + 1.6 s after the warning began, short of the wind's end at about lasting
  // + 2; the further second goes past it.
  h.Wait(lasting - 0.5f);
  EXPECT_TRUE(r.ishengfengzhong);
  EXPECT_EQ(r.hengfengjishi, calm);
  h.Wait(1.0f);
  EXPECT_FALSE(r.ishengfengzhong);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(r.hengfengfengli, 0);
  EXPECT_EQ(r.hengfengchixu, 0);
}

TEST_F(RunTest, PausedDuringTheWarningTheWindStillBlowsItsFullDuration) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.hengfengjishi = 20;
  r.random.Queue({50});
  Frames(1);
  float lasting = r.hengfengchixu;
  r.isPause = true;
  Frames(180);  // 3 s paused: the wind starts during the pause
  ASSERT_TRUE(r.ishengfengzhong);
  // The warning's delay runs on during the pause but the blowing time does not, so the slider is
  // still full.
  EXPECT_FLOAT_EQ(r.sliderHengFeng->value(), lasting);
  EXPECT_EQ(r.sliderHengFeng->direction(), engine::FillDirection::LeftToRight);
  r.isPause = false;
  int frames = 0;
  while (r.ishengfengzhong && frames < 1000) {
    Frames(1);
    ++frames;
  }
  // Counted from the end of the pause, the wind blows its whole duration, give or take one and a
  // half frames at 60 a second.
  EXPECT_NEAR(frames / 60.0f, lasting, 1.5f / 60);
}

TEST_F(RunTest, DecorationsWaitForTheLandmarkFlag) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.addxiushijishi = 0;
  r.isHasChangJing = true;
  r.planelicheng = 40;
  r.gamejishi = 40 / 9.6f;
  int before = CountWith(world(), [](const GameObject& o) { return o.name.rfind("shu", 0) == 0 || o.name.rfind("cao", 0) == 0; });
  Frames(3);
  EXPECT_FLOAT_EQ(r.addxiushijishi, 0);
  r.isHasChangJing = false;
  Frames(1);
  EXPECT_GE(r.addxiushijishi, 39);
  int after = CountWith(world(), [](const GameObject& o) { return o.name.rfind("shu", 0) == 0 || o.name.rfind("cao", 0) == 0; });
  EXPECT_EQ(after, before + 1);
}

TEST_F(RunTest, StarEveryTwentyDistance) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.xingxingjishi = 0;
  struct Step {
    int distance;
    float markAfter;
  } steps[] = {{19, 0}, {20, 20}, {39, 20}, {40, 40}};
  int stars = 0;
  for (const Step& s : steps) {
    r.planelicheng = s.distance;
    r.AddStar();
    EXPECT_FLOAT_EQ(r.xingxingjishi, s.markAfter);
    // The mark equals the distance just on the steps that made a star, at 20 and 40; stars stay in
    // the world, so the expected counts are 0, 1, 1, 2.
    if (s.markAfter == s.distance) ++stars;
    EXPECT_EQ(Count(world(), "Star"), stars);
  }
}

}  // namespace
}  // namespace run_test
