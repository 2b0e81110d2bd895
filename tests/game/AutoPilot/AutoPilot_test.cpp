// The autopilot flying the real run: it takes a lightning when its energy is
// low, steps out of an enemy's way, and leaves the stick alone outside a run.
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

TEST_F(AutopilotTest, OutsideARunItLeavesTheStickAlone) {
  world().input().SetAxis(engine::AxisSource::Script, {0.5f, 0.5f});
  game::AutoPilot pilot;
  pilot.Fly(world(), 1.0f / 60);  // no run in this world
  EXPECT_EQ(world().input().axis(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace run_test
