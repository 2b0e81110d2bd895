// The player's plane: stick to velocity, crosswind push, bounds, tilt,
// flames, the turning sound and the steering charge.
#include <cmath>

#include "engine/Math.h"
#include "support/run_fixture.h"

namespace run_test {
namespace {

class PlaneTest : public RunTest {
 protected:
  void SetUp() override {
    StartRun();
    QuietSpawners();
    run().planenenghao = 0;  // only steering costs energy here
    // Keep the test's plane clear of everything else.
    for (GameObject* o : ObjectsWith<game::ChangJingManager>(world())) world().Destroy(*o);
    Step();
  }
  engine::Rigidbody2D& body() { return *plane().GetComponent<engine::Rigidbody2D>(); }
  bool Flames() {
    return pilot().leftHuoYan->activeSelf() && pilot().rightHuoYan->activeSelf();
  }
  bool NoFlames() { return !pilot().leftHuoYan->activeSelf() && !pilot().rightHuoYan->activeSelf(); }
  const platform_headless::SourceState* Turning() {
    auto* src = run().pensheSoundPlay.get();
    return src ? h.audio().source(src->id()) : nullptr;
  }
};

TEST_F(PlaneTest, ReleasedStickKeepsThePlaneStill) {
  h.Stick(0, 0);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(body().velocity(), (Vec2{0, 0}));
  EXPECT_EQ(plane().position(), (Vec3{0, -3, 0}));
  EXPECT_EQ(plane().rotation(), 0);
  EXPECT_TRUE(NoFlames());
  EXPECT_EQ(run().planecurrentnengliang, 110);
  EXPECT_FALSE(pilot().isBoFang);
}

TEST_F(PlaneTest, FullRightFliesAtSteeringSpeedTiltsAndCharges) {
  ASSERT_FLOAT_EQ(run().planeguaiwaispeed, 1.3f);
  h.Stick(1, 0);
  Step();
  EXPECT_EQ(body().velocity(), (Vec2{1.3f, 0}));
  EXPECT_TRUE(Flames());
  EXPECT_TRUE(pilot().isBoFang);
  const auto* s = Turning();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->playing);
  EXPECT_TRUE(s->loop);
  EXPECT_EQ(s->clip, "Music/zhuanxiang");
  EXPECT_FLOAT_EQ(run().pensheSoundPlay->volume(), 0.5f);
  EXPECT_FLOAT_EQ(plane().rotation(), engine::NlerpAngleZ(0, -30, 0.06f));

  // One charge of 0.08 once the summed step lengths reach 0.1 s, none before.
  float sum = world().fixedDeltaTime;
  int stepsToCharge = 1;
  while (sum < 0.1f) {
    sum += world().fixedDeltaTime;
    ++stepsToCharge;
  }
  for (int i = 1; i < stepsToCharge - 1; ++i) Step();
  EXPECT_EQ(run().planecurrentnengliang, 110);
  Step();
  EXPECT_EQ(run().planecurrentnengliang, 109.92f);
  for (int i = 0; i < 200; ++i) Step();  // 4 s: from x = 0 to the bound and against it
  EXPECT_LT(plane().rotation(), -29.0f);
  EXPECT_GE(plane().rotation(), -30.0f);
  EXPECT_NEAR(plane().position().x, 4.0f, 0.03f);  // flew right into the bound
}

TEST_F(PlaneTest, TiltOnlyBeyondFifteenHundredths) {
  struct Case {
    float h;
    float toward;  // 0: straight at once
  } cases[] = {{0.15f, 0}, {-0.15f, 0}, {0.16f, -30}, {-0.16f, 30}, {0.0f, 0}};
  for (const Case& c : cases) {
    plane().SetRotation(-20);
    h.Stick(c.h, c.h == 0 ? 0.5f : 0);
    Step();
    if (c.toward == 0) {
      EXPECT_EQ(plane().rotation(), 0) << c.h;
    } else {
      EXPECT_FLOAT_EQ(plane().rotation(), engine::NlerpAngleZ(-20, c.toward, 0.06f)) << c.h;
    }
  }
}

TEST_F(PlaneTest, BoundsHoldThePlaneAtX4) {
  body().SetPosition({4, -3});
  h.Stick(1, 0);
  float maxX = 0;
  for (int i = 0; i < 50; ++i) {
    Step();
    maxX = std::max(maxX, plane().position().x);
  }
  EXPECT_LE(maxX, 4 + 1.3f * world().fixedDeltaTime + 1e-4f);
  EXPECT_GE(plane().position().x, 4.0f);
  // Up and down too.
  h.Stick(0, 1);
  for (int i = 0; i < 800; ++i) Step();
  EXPECT_NEAR(plane().position().y, 6, 0.03f);
  h.Stick(0, -1);
  for (int i = 0; i < 800; ++i) Step();
  EXPECT_NEAR(plane().position().y, -8, 0.03f);
}

TEST_F(PlaneTest, LeftWindDriftsTheReleasedPlaneToTheBound) {
  auto& r = run();
  r.hengfengfengli = 1.5f;
  r.hengfengfengxiang = -1;
  r.hengfengchixu = 100;
  r.HengFengZhong();
  h.Stick(0, 0);
  Step();
  EXPECT_EQ(body().velocity(), (Vec2{-1.5f, 0}));
  EXPECT_TRUE(NoFlames());
  for (int i = 0; i < 200; ++i) Step();  // 4 s at 1.5 per second: past -4
  EXPECT_NEAR(plane().position().x, -4, 1.5f * world().fixedDeltaTime + 1e-4f);
  EXPECT_EQ(r.planecurrentnengliang, 110);  // the wind costs no energy
  // Full stick against it still loses ground: 1.3 right against 1.5 left.
  h.Stick(1, 0);
  Step();
  EXPECT_NEAR(body().velocity().x, -0.2f, 1e-5);
}

TEST_F(PlaneTest, SteeringTimeCarriesOverBetweenDeflections) {
  auto& r = run();
  h.Stick(0, 1);  // vertical counts as steering too
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_FLOAT_EQ(pilot().touchJiShi, 3 * world().fixedDeltaTime);
  h.Stick(0, 0);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_FLOAT_EQ(pilot().touchJiShi, 3 * world().fixedDeltaTime);
  EXPECT_EQ(r.planecurrentnengliang, 110);
  const auto* s = Turning();
  EXPECT_TRUE(s == nullptr || !s->playing);
  EXPECT_TRUE(NoFlames());
  h.Stick(0, -1);
  int steps = 0;
  while (r.planecurrentnengliang == 110 && steps < 10) {
    Step();
    ++steps;
  }
  EXPECT_LE(steps, 3);  // 0.06 s before plus at most 0.06 s now
  EXPECT_GE(steps, 2);
  EXPECT_EQ(r.planecurrentnengliang, 109.92f);
  EXPECT_EQ(pilot().touchJiShi, 0);
}

TEST_F(PlaneTest, PausedWhileSteeringEverythingStaysAsItWas) {
  h.Stick(1, 0.5f);
  Step();
  Vec2 v = body().velocity();
  run().isPause = true;
  h.Stick(0, 0);
  Vec3 before = plane().position();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_TRUE(Flames());
  EXPECT_TRUE(Turning()->playing);
  EXPECT_EQ(body().velocity(), v);
  EXPECT_GT(plane().position().x, before.x);  // still moving with its last velocity
}

TEST_F(PlaneTest, BoundsAreFixedWhateverTheTemplateSays) {
  EXPECT_EQ(pilot().minX, -4);
  EXPECT_EQ(pilot().maxX, 4);
  EXPECT_EQ(pilot().minY, -8);
  EXPECT_EQ(pilot().maxY, 6);
  EXPECT_TRUE(pilot().variableJoystick);
  EXPECT_EQ(pilot().variableJoystick->gameObject().name, "Variable Joystick");
  EXPECT_TRUE(pilot().rb);
}

}  // namespace
}  // namespace run_test
