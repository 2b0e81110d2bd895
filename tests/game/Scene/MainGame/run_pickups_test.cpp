// World objects and pickups: contacts, removal heights, cars, flying icons,
// the explosion.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "engine/Camera.h"
#include "game/Scene/MainGame/CarManager.h"
#include "support/run_fixture.h"

namespace run_test {
namespace {

using game::ChangJingManager;

class PickupTest : public RunTest {
 protected:
  void SetUp() override {
    StartRun();
    QuietSpawners();
    for (GameObject* o : ObjectsWith<ChangJingManager>(world())) world().Destroy(*o);
    Step();
  }
  // Creates a template right on the plane, as a spawner would, and lets one frame pass.
  engine::ObjectRef Touch(const std::string& path, float speed = 0) {
    GameObject* o = game::CommManager::AddPrefabForObject(path, plane().position());
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    o->GetComponent<ChangJingManager>()->speed = speed;
    engine::ObjectRef ref = o->ref();
    Step();
    return ref;
  }
  int OneShots(const std::string& clip) {
    int n = 0;
    for (const auto& s : world().audio().oneShots())
      if (s.clip == clip) ++n;
    return n;
  }
};

// What comes up mid-run is read when it starts, not in the frame it first
// shows: the pictures of pickups, enemies and the explosion, and the sounds
// of their contacts.
TEST_F(PickupTest, WhatTheRunsEventsShowAndPlayIsLoadedAtItsStart) {
  for (const char* path : {"Images/Obj/Star", "Images/Obj/ShanDian", "Images/Obj/DiJi1", "Images/Obj/DiJi2",
                           "Images/Obj/DiJi3", "Images/Obj/Boom"})
    EXPECT_TRUE(world().resources().SpritesLoaded(path)) << path;
  EXPECT_FALSE(world().resources().SpritesLoaded("Images/Obj/HuoYan.unused"));
  EXPECT_THAT(h.audio().prepared(),
              ::testing::IsSupersetOf({"Music/star", "Music/shandian", "Music/baozha"}));
}

TEST_F(PickupTest, WithTheEffectsOffNoSoundIsReadied) {
  h.audio().Clear();
  game::GlobalManager::instance().settingData->yinxiao = 0;
  h.Load("GameScene");
  world().Frame(0);
  ASSERT_TRUE(run().SelfFeiJi);  // the run started
  EXPECT_TRUE(h.audio().prepared().empty());
}

TEST_F(PickupTest, LightningIsCappedAtTheCapacity) {
  auto& r = run();
  r.planecurrentnengliang = 95;
  r.isEatShanDian = true;
  engine::ObjectRef bolt = Touch("Prefabs/Obj/ShanDian");
  EXPECT_FALSE(bolt);
  EXPECT_EQ(r.planecurrentnengliang, 110);
  EXPECT_FALSE(r.isEatShanDian);  // armed again
  EXPECT_EQ(r.textDongNeng->text, "110 / 110");
  EXPECT_EQ(OneShots("Music/shandian"), 1);
  EXPECT_NE(h.Find("UIShanDian"), nullptr);

  r.planecurrentnengliang = 50;
  Touch("Prefabs/Obj/ShanDian");
  EXPECT_EQ(r.planecurrentnengliang, 80);
}

TEST_F(PickupTest, EnemyAtTwentyLeavesMinusTenAndTheRunEnds) {
  auto& r = run();
  r.planecurrentnengliang = 20;
  Vec3 at = plane().position();
  engine::ObjectRef enemy = Touch("Prefabs/Obj/DiJi2");
  EXPECT_FALSE(enemy);
  EXPECT_EQ(r.planecurrentnengliang, -10);
  EXPECT_EQ(r.textDongNeng->text, "-10 / 110");
  EXPECT_FLOAT_EQ(r.sliderDongNeng->value(), r.sliderDongNeng->minValue());
  EXPECT_EQ(OneShots("Music/baozha"), 1);
  GameObject* boom = world().Find("Boom");
  ASSERT_NE(boom, nullptr);
  EXPECT_NEAR(boom->position().x, at.x, 1e-4);
  EXPECT_NEAR(boom->position().y, at.y, 1e-4);
  // The end test of the same frame saw it.
  EXPECT_TRUE(r.isEnd);
  EXPECT_NE(h.Find("EndPanel"), nullptr);
}

TEST_F(PickupTest, StarTouchedWhilePausedStillCounts) {
  auto& r = run();
  r.isPause = true;
  engine::ObjectRef star = Touch("Prefabs/Obj/Star");
  EXPECT_FALSE(star);
  EXPECT_EQ(r.starcount, 1);
  EXPECT_EQ(r.textStarCount->text, "1");
  EXPECT_EQ(OneShots("Music/star"), 1);
  EXPECT_NE(h.Find("UIStar"), nullptr);
}

TEST_F(PickupTest, TouchesByOthersAreIgnored) {
  GameObject* star = game::CommManager::AddPrefabForObject("Prefabs/Obj/Star", {2, 5, 0});
  GameObject* enemy = game::CommManager::AddPrefabForObject("Prefabs/Obj/DiJi1", {2, 5, 0});
  ASSERT_TRUE(star && enemy);
  engine::ObjectRef s = star->ref(), e = enemy->ref();
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_TRUE(s);
  EXPECT_TRUE(e);
  EXPECT_EQ(run().starcount, 0);
  EXPECT_EQ(run().planecurrentnengliang, 110);
}

TEST_F(PickupTest, LandmarkOfExtent32GoesAtMinus44) {
  auto& r = run();
  r.planecurrentnengliang = 1e6f;
  r.planespeed = 12;  // quick travel; the landmark takes its speed from here
  r.changjingid = 17;
  ASSERT_EQ(r.changjinglist[16].url.value_or(""), "DaXue");
  ASSERT_FLOAT_EQ(r.changjinglist[16].xiaoshijuli, 32);
  r.nextChangJingiCheng = 0;
  Frames(1);
  GameObject* lm = nullptr;
  for (GameObject* o : ObjectsWith<ChangJingManager>(world()))
    if (o->GetComponent<ChangJingManager>()->isChangJing) lm = o;
  ASSERT_NE(lm, nullptr);
  EXPECT_TRUE(r.isHasChangJing);
  engine::ObjectRef ref = lm->ref();
  float last = 0;
  bool flagClearedInView = false;
  int frames = 0;
  while (ref && frames < 2000) {
    last = ref->position().y;
    Frames(1);
    if (!r.isHasChangJing && ref && !flagClearedInView) {
      flagClearedInView = true;
      // Decorations come back once the landmark has moved down by its extent.
      EXPECT_LT(ref->position().y, 12 - 32 + 0.5f);
    }
    ++frames;
  }
  EXPECT_FALSE(ref);
  EXPECT_TRUE(flagClearedInView);
  EXPECT_LE(last, -44);
  EXPECT_GT(last, -44 - 12 * 1.0f / 60 - 1e-3f);
}

TEST_F(PickupTest, DecorationFallsStraightDownToItsVanishHeight) {
  GameObject& o = world().CreateObject("deco");
  auto& cj = o.AddComponent<ChangJingManager>();
  o.SetPosition({1.5f, 12, 0});
  cj.speed = 24;
  engine::Ref<ChangJingManager> cjRef = o.GetRef<ChangJingManager>();
  engine::ObjectRef ref = o.ref();
  Vec3 last;
  float vanishAt = 0;
  int frames = 0;
  while (ref && frames < 200) {
    last = ref->position();
    EXPECT_EQ(ref->rotation(), 0);
    Frames(1);
    if (cjRef) vanishAt = cjRef->xiaoshijuli;  // read while the object is still there
    ++frames;
  }
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cjRef);
  EXPECT_FLOAT_EQ(last.x, 1.5f);
  EXPECT_FLOAT_EQ(last.y, -12);
  EXPECT_FLOAT_EQ(vanishAt, -12);
}

TEST_F(PickupTest, ScrollingStopsWhilePausedCarsDoNot) {
  GameObject& lm = world().CreateObject("lm");
  lm.SetPosition({0, 12, 0});
  lm.AddComponent<ChangJingManager>().speed = 1.2f;
  GameObject& car = world().CreateObject("car", &lm);
  car.SetLocalPosition({-2, 3, 0});
  auto& cm = car.AddComponent<game::CarManager>();
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(cm.speed, 1);
  EXPECT_FLOAT_EQ(cm.selfY, 3);
  run().isPause = true;
  Vec3 lmAt = lm.position();
  float carX = car.position().x;
  Frames(4, 0.5f);
  EXPECT_EQ(lm.position(), lmAt);
  EXPECT_NEAR(car.position().x, carX + 2, 1e-4);
  EXPECT_NEAR(car.position().y, lmAt.y + 3, 1e-4);
  run().isPause = false;
  // The car reaches x = 10 after about 19 more frames and stops there, riding
  // along with its landmark; after 30 frames the landmark (at y = -6.6) has not
  // reached its vanish height yet, so both are still there to be read.
  engine::ObjectRef lmRef = lm.ref(), carRef = car.ref();
  Frames(30, 0.5f);
  ASSERT_TRUE(lmRef);
  ASSERT_TRUE(carRef);
  EXPECT_FLOAT_EQ(carRef->position().x, 10);
  EXPECT_NEAR(carRef->position().y, lmRef->position().y + 3, 1e-4);
}

TEST_F(PickupTest, FlyingIconNearItsTargetGoesAfterOneFrame) {
  auto& r = run();
  engine::Camera* cam = r.mainCamera.get();
  ASSERT_NE(cam, nullptr);
  Vec3 target = r.textStarCount->gameObject().position();
  Vec3 worldAtTarget = cam->ScreenToWorldPoint({300, target.y + 0.3f / 80, 0});
  r.GetStar(worldAtTarget.xy());
  GameObject* icon = h.Find("UIStar");
  ASSERT_NE(icon, nullptr);
  EXPECT_NEAR(icon->position().y, target.y, 0.5f);
  EXPECT_EQ(icon->GetComponent<game::UIStarManager>()->toPosition, target);
  engine::ObjectRef ref = icon->ref();
  Frames(1);
  EXPECT_FALSE(ref);

  // From the plane it flies 2000 pixels a second toward the counter, paused or not.
  r.isPause = true;
  r.GetShanDian(plane().position().xy());
  GameObject* far = h.Find("UIShanDian");
  ASSERT_NE(far, nullptr);
  engine::ObjectRef farRef = far->ref();
  Vec3 start = far->position();
  Vec3 to = far->GetComponent<game::UIShanDianManager>()->toPosition;
  EXPECT_EQ(to, r.iconShanDian->position());
  EXPECT_NEAR(start.x, cam->WorldToScreenPoint(plane().position()).x, 1e-3);
  Frames(1, 0.1f);
  ASSERT_TRUE(farRef);
  EXPECT_FLOAT_EQ(farRef->GetComponent<game::UIShanDianManager>()->moveSpeed, 2000);
  EXPECT_NEAR((farRef->position() - start).Length(), 200, 0.5f);
  Frames(30, 0.1f);
  EXPECT_FALSE(farRef);
}

TEST_F(PickupTest, ExplosionRemovesItself) {
  GameObject* boom = game::CommManager::AddPrefabForObject("Prefabs/Obj/Boom", {0, 0, 0});
  ASSERT_NE(boom, nullptr);
  engine::ObjectRef ref = boom->ref();
  boom->GetComponent<game::BoomManager>()->DestroySelf();
  Step();
  EXPECT_FALSE(ref);
}

// Its frames are listed ahead from its first frame on (the window makes
// them while the first is shown).
TEST_F(PickupTest, ExplosionTemplatePlaysOutAndGoes) {
  GameObject* boom = game::CommManager::AddPrefabForObject("Prefabs/Obj/Boom", {0, 0, 0});
  ASSERT_NE(boom, nullptr);
  engine::ObjectRef ref = boom->ref();
  h.Frames(1);
  std::vector<std::string> ahead;
  for (const engine::DrawItem& item : h.drawn().ahead)
    if (const auto* s = std::get_if<engine::DrawSprite>(&item.what)) ahead.push_back(s->sprite->file);
  EXPECT_THAT(ahead, ::testing::Contains(::testing::EndsWith("Images/Obj/Boom.5.svg")));
  h.Wait(5);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace run_test
