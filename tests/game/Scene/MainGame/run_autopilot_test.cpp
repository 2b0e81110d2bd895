// Runs flown by the autopilot: determinism of a seeded run, and a soak of
// whole runs restarted through the end panel's again button.
#include <cstring>
#include <functional>

#include "engine/Input.h"
#include "game/Comm/CommController.h"
#include "game/AutoPilot/AutoPilot.h"
#include "support/run_fixture.h"

namespace run_test {
namespace {

// A run of `frames` frames flown by the autopilot from `seed`, hashed over
// the run fields and every object's name, position and rotation.
uint64_t FlyAndHash(uint64_t seed, int frames) {
  test_support::Harness h;
  RegisterStandIns(h.world());
  h.world().Seed(seed);
  game::CommMethod::SeedRandom(seed);
  auto& g = game::GlobalManager::instance();
  g.plane = DefaultPlane();
  h.Load("GameScene");
  h.world().beforeFrame = game::AutoPilot::MakeHook();
  for (int i = 0; i < frames; ++i) h.world().Frame(1.0f / 60);

  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
  };
  auto f = [&](float v) { mix(&v, sizeof v); };
  auto n = [&](int v) { mix(&v, sizeof v); };
  auto* r = game::GameSceneManager::instance();
  EXPECT_NE(r, nullptr);
  if (!r) return 0;
  n(r->planelicheng), n(r->starcount), n(r->changjingid), n(r->nextChangJingiCheng), n(r->hengfengfengxiang);
  n(r->isPause), n(r->isEnd), n(r->isHasChangJing), n(r->isEatShanDian), n(r->ishengfengzhong);
  for (float v : {r->planecurrentnengliang, r->gamejishi, r->youhaojishi, r->xingxingjishi, r->diji1jishi, r->dijicd,
                  r->addxiushijishi, r->xingxingsuijijishi, r->hengfengjishi, r->hengfengcd, r->hengfengfengli,
                  r->hengfengchixu})
    f(v);
  h.world().ForEachObject([&](GameObject& o) {
    mix(o.name.data(), o.name.size());
    Vec3 p = o.position();
    f(p.x), f(p.y), f(p.z), f(o.rotation());
  });
  return hash;
}

TEST(RunDeterminism, SameSeedSameRun) {
  const int frames = 2400;  // 40 s: decorations, stars, enemy groups, the first crosswind
  uint64_t a = FlyAndHash(42, frames);
  uint64_t b = FlyAndHash(42, frames);
  uint64_t c = FlyAndHash(43, frames);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// Whole runs back to back in one game: fly until the end panel shows, then
// "again". With a seed whose runs the autopilot wins, each run flies the
// whole route to 10000, through every landmark and the busiest enemy groups.
void Soak(int runs, uint64_t seed, bool expectWin, int leixing = 1) {
  test_support::Harness h;
  RegisterStandIns(h.world());
  h.world().Seed(seed);
  game::CommMethod::SeedRandom(seed);
  auto& g = game::GlobalManager::instance();
  // The hangar's choice: the first plane of the roster, so that the end panel can book it.
  auto roster = game::CommController::GetPlaneList();
  if (roster.empty()) {
    game::PlanePtr p = DefaultPlane(leixing);
    game::CommController::AddPlane(*p);
    roster = game::CommController::GetPlaneList();
  }
  ASSERT_FALSE(roster.empty());
  g.plane = roster.front();
  h.Load("GameScene");
  h.world().beforeFrame = game::AutoPilot::MakeHook();
  // A run to 10000 lasts 10000 / (speed x 8) seconds: 62500 frames for model 1, 83334 for model 3.
  const int maxFramesPerRun = 90000;
  size_t most = 0;
  float booked = 0;
  for (int run = 0; run < runs; ++run) {
    int frames = 0;
    while (!h.Find("EndPanel") && frames < maxFramesPerRun) {
      h.world().Frame(1.0f / 60);
      most = std::max(most, h.world().objectCount());
      ++frames;
    }
    ASSERT_NE(h.Find("EndPanel"), nullptr) << "run " << run << " did not end in " << frames << " frames";
    h.Frames(1);  // the panel shows its verdict when it starts
    auto* r = game::GameSceneManager::instance();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isEnd);
    const bool won = r->planelicheng >= 10000;
    if (expectWin) {
      EXPECT_TRUE(won) << "run " << run << " ended at " << r->planelicheng;
    }
    EXPECT_EQ(h.Active("EndPanel/winPanel"), won) << "run " << run;
    EXPECT_EQ(h.Active("EndPanel/lostPanel"), !won) << "run " << run;
    booked += static_cast<float>(r->planelicheng);
    ASSERT_TRUE(h.Click("EndPanel/BtnAgain")) << "run " << run;
    h.Frames(2);
    ASSERT_EQ(h.world().sceneName(), "GameScene");
    auto* fresh = game::GameSceneManager::instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isEnd);
    EXPECT_EQ(fresh->planelicheng, 0);
  }
  // Everything that scrolls away goes: the scene never fills up.
  EXPECT_LT(most, 600u);
  // The roster booked every run.
  auto after = game::CommController::GetPlaneList();
  ASSERT_FALSE(after.empty());
  EXPECT_FLOAT_EQ(after.front()->leijilicheng, booked);
}

// The swallow plane (model 3) is the one the autopilot flies to 10000 with
// any seed, so this holds even when the pilot's choices shift.
TEST(RunSoak, TwoWonRunsBackToBack) { Soak(2, 2, true, 3); }

// Runs that end early, restarted many times over.
TEST(RunSoak, LostRunsBackToBack) { Soak(4, 10, false); }

}  // namespace
}  // namespace run_test
