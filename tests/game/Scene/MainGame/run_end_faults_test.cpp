// Once a run has ended nothing revives it or changes its figures: the pause
// control does nothing in the two seconds before the won panel, a pickup
// touched after the end counts for nothing (the HUD agrees with the panel),
// and the doubling adds exactly the stars the panel booked and shows.
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "game/Comm/CommManager.h"
#include "game/Scene/MainGame/StarManager.h"
#include "panel_fixture.h"

namespace {

class RunEndTest : public panel_test::RunFixture {};

TEST_F(RunEndTest, AWonRunCannotBePausedOrRevivedBeforeItsPanel) {
  ChoosePlane(0, 0);
  SetWallet(0, 0);
  StartRun();
  FlyTo(10000, 5, 50);
  game::GameSceneManager& run = Run();
  ASSERT_TRUE(run.isEnd);
  ASSERT_FALSE(h.Active("EndPanel"));

  ASSERT_TRUE(h.Click("BtnPause"));
  h.Key("Escape");
  h.Frames(2);
  EXPECT_FALSE(h.Active("PausePanel")) << "the pause panel opened on an ended run";
  EXPECT_TRUE(run.isPause);
  const int distance = run.planelicheng;

  h.Wait(2.1f);
  ASSERT_TRUE(h.Active("EndPanel"));
  EXPECT_EQ(run.planelicheng, distance) << "the ended run went on";
  EXPECT_EQ(h.Text("EndPanel/textBenCiLiCheng"), std::to_string(distance));
  EXPECT_EQ(Wallet().starcount, 5);
}

TEST_F(RunEndTest, APickupAfterTheEndCountsForNothingAndDoublingAddsTheBookedStars) {
  ChoosePlane(0, 0);
  SetWallet(2, 100);
  StartRun();
  EndRun(2345, 17);
  game::GameSceneManager& run = Run();
  ASSERT_EQ(Wallet().starcount, 117);

  // A star that reaches the plane after the end.
  engine::GameObject* plane = run.SelfFeiJi.get();
  ASSERT_NE(plane, nullptr);
  engine::GameObject* star = game::CommManager::AddPrefabForObject("Prefabs/Obj/Star", plane->position());
  ASSERT_NE(star, nullptr);
  auto* collider = plane->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(collider, nullptr);
  star->GetComponent<game::StarManager>()->OnTriggerEnter2D(*collider);
  h.Frames(2);
  EXPECT_EQ(run.starcount, 17);
  EXPECT_EQ(h.Text("textStarCount"), "17") << "the HUD must agree with the panel";
  EXPECT_EQ(h.Text("EndPanel/textStarCount"), "17");

  // Even if the run's counter moved, the doubling adds what was booked.
  run.starcount = 40;
  ASSERT_TRUE(h.Click("EndPanel/BtnFanBei"));
  ASSERT_TRUE(h.Click("ConfirmDialogPanel/BtnYes"));
  h.Frames(1);
  EXPECT_EQ(Wallet().starcount, 117 + 17);
  EXPECT_EQ(Wallet().adcount, 1);
}

}  // namespace
