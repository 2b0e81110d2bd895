// The autopilot flying the real run: it takes a lightning when its energy is
// low, steps out of an enemy's way, climbs to meet the lightning when its
// energy is about to run low, waits upwind in a crosswind, and leaves the
// stick alone outside a run.
#include "engine/Input.h"
#include "game/AutoPilot/AutoPilot.h"
#include "support/run_fixture.h"

namespace run_test {
namespace {

class AutopilotTest : public RunTest {
 protected:
  void Fly(int frames) {
    world().beforeFrame = game::AutoPilot::MakeHook();
    for (int i = 0; i < frames; ++i) world().Frame(1.0f / 60);
  }
};

TEST_F(AutopilotTest, HeadsForALightningWhenEnergyIsLow) {
  StartRun();
  QuietSpawners();
  for (GameObject* o : ObjectsWith<game::ChangJingManager>(world())) world().Destroy(*o);
  Step();
  auto& r = run();
  r.planecurrentnengliang = 40;
  GameObject* bolt = game::CommManager::AddPrefabForObject("Prefabs/Obj/ShanDian", {2.5f, 6, 0});
  ASSERT_NE(bolt, nullptr);
  bolt->GetComponent<game::ChangJingManager>()->speed = 2.4f;
  Fly(360);
  EXPECT_GT(r.planecurrentnengliang, 55);  // took it: +30, less a few seconds of flight
}

TEST_F(AutopilotTest, StepsOutOfTheWayOfAnEnemy) {
  StartRun();
  QuietSpawners();
  for (GameObject* o : ObjectsWith<game::ChangJingManager>(world())) world().Destroy(*o);
  Step();
  auto& r = run();
  Vec3 at = plane().position();
  GameObject* enemy = game::CommManager::AddPrefabForObject("Prefabs/Obj/DiJi2", {at.x, 8, 0});
  ASSERT_NE(enemy, nullptr);
  enemy->GetComponent<game::ChangJingManager>()->speed = 3.6f;
  float before = r.planecurrentnengliang;
  Fly(420);
  EXPECT_GT(r.planecurrentnengliang, before - 20);  // never hit (a hit costs 30)
  EXPECT_EQ(world().Find("Boom"), nullptr);
}

// Energy about to run low, nothing in view: the pilot climbs to meet the
// lightning the run is about to make, rather than resting low.
TEST_F(AutopilotTest, ClimbsWhenEnergyIsAboutToRunLow) {
  for (float energy : {100.0f, 29.0f}) {
    StartRun();
    QuietSpawners();
    for (GameObject* o : ObjectsWith<game::ChangJingManager>(world())) world().Destroy(*o);
    Step();
    auto& r = run();
    r.isEatShanDian = false;
    r.planecurrentnengliang = energy;
    Fly(180);
    if (energy > 50)
      EXPECT_LT(plane().position().y, -2) << "energy " << energy;
    else
      EXPECT_GT(plane().position().y, 0) << "energy " << energy;
  }
}

// A crosswind blowing while the pilot waits for a lightning: it holds the
// upwind side, so that the wind carries it toward wherever the lightning
// falls, instead of drifting to the downwind bound as a released stick does.
TEST_F(AutopilotTest, WaitsUpwindWhileACrosswindBlows) {
  StartRun();
  QuietSpawners();  // a lightning for low energy is on its way
  for (GameObject* o : ObjectsWith<game::ChangJingManager>(world())) world().Destroy(*o);
  Step();
  auto& r = run();
  r.hengfengfengli = 0.8f;
  r.hengfengfengxiang = 1;
  r.hengfengchixu = 100;
  r.HengFengZhong();
  Fly(420);
  EXPECT_TRUE(r.ishengfengzhong);
  EXPECT_LT(plane().position().x, -1.5f);
}

TEST_F(AutopilotTest, OutsideARunItLeavesTheStickAlone) {
  world().input().SetAxis(engine::AxisSource::Script, {0.5f, 0.5f});
  game::AutoPilot pilot;
  pilot.Fly(world(), 1.0f / 60);  // no run in this world
  EXPECT_EQ(world().input().axis(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace run_test
