// The run controller: start sequence, distance, energy drain, landmarks, end
// of the run, pause.
#include <cmath>

#include "support/run_fixture.h"

namespace run_test {
namespace {

using game::GameSceneManager;

TEST_F(RunTest, StartCopiesThePlaneAndPlacesTheScene) {
  game::PlanePtr p = DefaultPlane(2);
  // Unlike the cap of 200, so the energy check below would fail if the run began with this stored
  // value instead of a full tank.
  p->currentnengliang = 3;  // stored, never read
  StartRun(p);
  auto& r = run();
  EXPECT_FLOAT_EQ(r.planespeed, 0.8f);
  EXPECT_FLOAT_EQ(r.planeguaiwaispeed, 1.1f);
  EXPECT_FLOAT_EQ(r.planenenghao, 1.5f);
  EXPECT_FLOAT_EQ(r.planenenghaoguaiwai, 0.9f);
  EXPECT_FLOAT_EQ(r.planemaxnengliang, 200);
  EXPECT_FLOAT_EQ(r.planecurrentnengliang, 200);
  EXPECT_EQ(r.changjingid, 1);
  // The id and the mark belong together: entry 1 of the 39 in the route list is due at distance
  // 20, and both move on when its landmark is created.
  EXPECT_EQ(r.nextChangJingiCheng, 20);
  EXPECT_EQ(r.changjinglist.size(), 39u);
  EXPECT_FLOAT_EQ(r.dijicd, 8);
  EXPECT_FLOAT_EQ(r.hengfengcd, 20);
  EXPECT_FALSE(r.isPause);
  EXPECT_TRUE(r.mainCamera);

  EXPECT_EQ(plane().name, "FeiJi2");
  EXPECT_EQ(plane().position(), (Vec3{0, -3, 0}));
  EXPECT_EQ(r.textLiCheng->text, "0");
  EXPECT_EQ(r.textDongNeng->text, "200 / 200");
  EXPECT_EQ(r.textStarCount->text, "0");
  EXPECT_FLOAT_EQ(r.sliderDongNeng->maxValue(), 200);
  EXPECT_FLOAT_EQ(r.sliderDongNeng->value(), 200);

  // Eleven decorations, one at each height 1..11, inside x -3..3.
  std::vector<float> heights;
  for (GameObject* o : ObjectsWith<game::ChangJingManager>(world())) {
    // Stars and enemies carry the same scrolling component, so they are left out to keep only the
    // decorations.
    if (o->GetComponent<game::StarManager>() || o->GetComponent<game::DiJiManager>()) continue;
    heights.push_back(o->position().y);
    EXPECT_GE(o->position().x, -3.0f);
    EXPECT_LT(o->position().x, 3.0f);
    EXPECT_FLOAT_EQ(o->GetComponent<game::ChangJingManager>()->speed, 0.8f);
  }
  // The order in which objects are found need not follow their height, so they are sorted before
  // index i is matched with height i + 1.
  std::sort(heights.begin(), heights.end());
  ASSERT_EQ(heights.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(heights[i], i + 1.0f);
}

// The energy label is formatted again only when what it shows changed: each
// change, back and forth, and a text written over it from outside still give
// the label of the current values.
TEST_F(RunTest, EnergyLabelAlwaysShowsTheCurrentValues) {
  StartRun(DefaultPlane(2));
  auto& r = run();
  struct Case {
    float energy, cap;
    const char* overwrite;  // written into the label first, or null
    const char* expected;
  };
  // The order of the cases matters, since each starts from the label its predecessor left. The
  // third repeats the second, the fourth changes only the cap, and "stale" arrives with unchanged
  // values, so comparing energy and cap alone would leave it standing. Negative zero must show no
  // minus sign.
  const Case cases[] = {
      {200, 200, nullptr, "200 / 200"},  {150.5f, 200, nullptr, "150.5 / 200"}, {150.5f, 200, nullptr, "150.5 / 200"},
      {150.5f, 180, nullptr, "150.5 / 180"}, {200, 200, nullptr, "200 / 200"}, {200, 200, "stale", "200 / 200"},
      {0.1f, 200, "", "0.1 / 200"},      {-0.0f, 200, nullptr, "0 / 200"},
  };
  for (const Case& c : cases) {
    if (c.overwrite) r.textDongNeng->text = c.overwrite;
    r.planecurrentnengliang = c.energy;
    r.planemaxnengliang = c.cap;
    // Called directly, with no frame between cases, so the timed drain cannot alter the values
    // just set.
    r.InitView();
    EXPECT_EQ(r.textDongNeng->text, c.expected) << c.energy << " / " << c.cap;
  }
}

TEST_F(RunTest, PaintColourTintsThePlane) {
  game::PlanePtr p = DefaultPlane(1);
  p->colorstring = game::GameConfig::green;
  StartRun(p);
  auto* sr = plane().GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->color, game::GameConfig::Cgreen);
}

TEST_F(RunTest, NoPlaneChosenLeadsToTheHangar) {
  RegisterStandIns(world());
  // The scene takes its plane from here when it loads, so it is cleared before Load.
  game::GlobalManager::instance().plane = nullptr;
  h.Load("GameScene");
  h.Frames(2);
  EXPECT_EQ(world().sceneName(), "ReadyScene");
}

TEST_F(RunTest, SecondControllerInTheSameSceneRemovesItself) {
  StartRun();
  GameSceneManager* first = &run();
  GameObject& extra = world().CreateUiObject("extra", nullptr, {10, 10});
  extra.AddComponent<GameSceneManager>();
  // Checked before any frame passes: the duplicate must be marked destroyed while it is being
  // added, not at some later update.
  EXPECT_TRUE(extra.destroyed());
  Frames(1);
  // The frame lets the removal go through, which must not clear or replace the registered first
  // controller.
  EXPECT_EQ(GameSceneManager::instance(), first);
}

TEST_F(RunTest, DistanceIsRunTimeTimesSpeedTimesEight) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  // The half-second frame brings the run time to 10 s, and 10 x 1.2 x 8 gives 96.
  r.gamejishi = 9.5f;
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(r.gamejishi, 10);
  EXPECT_EQ(r.planelicheng, 96);
  EXPECT_EQ(r.textLiCheng->text, "96");
  EXPECT_FLOAT_EQ(r.sliderLiCheng->value(), 96);
  // 10000 comes after about 1042 s.
  EXPECT_LT(static_cast<int>(1041.6f * 1.2f * 8.0f), 10000);
  // The distance is cut to a whole number: 1041.6 s gives 9999.36, so 9999, while 1041.7 s gives
  // 10000.32, so 10000.
  EXPECT_GE(static_cast<int>(1041.7f * 1.2f * 8.0f), 10000);
}

TEST_F(RunTest, LongFrameDrainsOnceAndTheNextDrainComesOneSecondLater) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  Frames(1, 1.5f);
  EXPECT_FLOAT_EQ(r.planecurrentnengliang, 108.7f);
  // The timer restarts from zero and drops the extra half second. One charge of 1.3 takes 110 to
  // 108.7, however far the frame overshoots the second.
  EXPECT_FLOAT_EQ(r.youhaojishi, 0);
  EXPECT_EQ(r.textDongNeng->text, "108.7 / 110");
  Frames(1, 0.5f);
  // Had the half second been carried over, this frame would already have completed a second and
  // drained to 107.4.
  EXPECT_FLOAT_EQ(r.planecurrentnengliang, 108.7f);
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(r.planecurrentnengliang, 107.4f);
}

// A tie goes to the even hundredth: 0.125 is 12.5 hundredths and becomes 12, 0.375 is 37.5 and
// becomes 38. The input -10.005f is no tie, because the nearest float lies slightly beyond it, so
// it goes to -10.01.
TEST(RunRounding, HundredthsWithTiesToEven) {
  struct Case {
    float in, out;
  } cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {2.625f, 2.62f}, {-0.125f, -0.12f},
               {108.7f, 108.7f}, {110.0f - 1.3f, 108.7f}, {1.2345f, 1.23f}, {-10.005f, -10.01f}};
  // Compared exactly, not within a tolerance: the result must be the very float that the literal
  // gives, so that repeated charges do not build up drift.
  for (const Case& c : cases) EXPECT_EQ(GameSceneManager::RoundToHundredths(c.in), c.out) << c.in;
}

TEST_F(RunTest, SteeringChargeCostsATenthAndIsRounded) {
  StartRun();
  auto& r = run();
  r.GengXinGuaiWanNengHao();
  // One call takes 0.08 from the full 110 and refreshes the label itself, without waiting for a
  // frame.
  EXPECT_EQ(r.planecurrentnengliang, 109.92f);
  EXPECT_EQ(r.textDongNeng->text, "109.92 / 110");
}

TEST_F(RunTest, Distance9999DoesNotWinAnd10000OpensTheEndPanelTwoSecondsLater) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.changjingid = 100;  // no landmark in the way
  r.nextChangJingiCheng = 99999999;
  // Well above the cap, so that running out of energy cannot end the run before the distance does.
  r.planecurrentnengliang = 1000;
  SetRunTimeForDistance(9999);
  Frames(1);
  ASSERT_EQ(r.planelicheng, 9999);
  EXPECT_FALSE(r.isEnd);
  EXPECT_FALSE(r.isPause);

  SetRunTimeForDistance(10000);
  Frames(1);
  ASSERT_EQ(r.planelicheng, 10000);
  EXPECT_TRUE(r.isEnd);
  // The end also sets the pause flag, though no pause panel was asked for; the run must stand
  // still until the end panel comes.
  EXPECT_TRUE(r.isPause);
  EXPECT_EQ(h.Find("EndPanel"), nullptr);

  // Meanwhile the run stands still: timers, scrolling objects, plane control.
  GameObject* deco = ObjectsWith<game::ChangJingManager>(world()).front();
  Vec3 decoAt = deco->position();
  float t = r.gamejishi, y = r.youhaojishi, e = r.planecurrentnengliang;
  // The stick is held over while the run stands still, so the isBoFang check below shows that
  // steering input is ignored.
  h.Stick(1, 0);
  Frames(110);  // 1.83 s
  EXPECT_EQ(h.Find("EndPanel"), nullptr);
  EXPECT_EQ(r.gamejishi, t);
  EXPECT_EQ(r.youhaojishi, y);
  EXPECT_EQ(r.planecurrentnengliang, e);
  EXPECT_EQ(deco->position(), decoAt);
  EXPECT_FALSE(pilot().isBoFang);
  // 110 + 12 frames make 122, about 2.03 s, just past the two-second delay.
  Frames(12);
  EXPECT_NE(h.Find("EndPanel"), nullptr);
  EXPECT_EQ(h.Find("EndPanel")->parent(), &r.gameObject());
}

TEST_F(RunTest, EnergyExactlyZeroEndsAtOnce) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  // A single short frame does not complete the one-second drain, so the energy stays just above
  // zero and the run goes on.
  r.planecurrentnengliang = 0.01f;
  Frames(1);
  EXPECT_FALSE(r.isEnd);
  r.planecurrentnengliang = 0;
  Frames(1);
  EXPECT_TRUE(r.isEnd);
  EXPECT_TRUE(r.isPause);
  // Looked up right after the frame that ended the run: out of energy, the panel comes without the
  // two-second wait of a won run.
  GameObject* panel = h.Find("EndPanel");
  ASSERT_NE(panel, nullptr);
  // Only one end panel, however many frames pass.
  Frames(5);
  EXPECT_EQ(CountWith(world(), [](const GameObject& o) { return o.name == "EndPanel"; }), 1);
}

// Landmark created by the frame that sees `distance`, starting from route id `id`.
GameObject* LandmarkAt(const World& w) {
  // Decorations, stars and enemies share this component, so the flag picks out the landmark. Gives
  // the first one found, or null when there is none.
  for (GameObject* o : ObjectsWith<game::ChangJingManager>(w))
    if (o->GetComponent<game::ChangJingManager>()->isChangJing) return o;
  return nullptr;
}

TEST_F(RunTest, FirstLandmarkAtItsDistance) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.planecurrentnengliang = 1000;
  SetRunTimeForDistance(19);
  Frames(1);
  ASSERT_EQ(r.planelicheng, 19);
  EXPECT_EQ(LandmarkAt(world()), nullptr);
  SetRunTimeForDistance(20);
  Frames(1);
  ASSERT_EQ(r.planelicheng, 20);
  GameObject* lm = LandmarkAt(world());
  ASSERT_NE(lm, nullptr);
  EXPECT_EQ(lm->name, "XiaoHe");
  // Read in the frame that creates it, before it has scrolled down from its starting height.
  EXPECT_EQ(lm->position(), (Vec3{0, 12, 0}));
  EXPECT_TRUE(r.isHasChangJing);
  EXPECT_EQ(r.changjingid, 2);
  EXPECT_EQ(r.nextChangJingiCheng, 200);
  Frames(1);  // its start: the field becomes the vanish height
  auto* cj = lm->GetComponent<game::ChangJingManager>();
  EXPECT_FLOAT_EQ(cj->xiaoshijuli, -15);
  EXPECT_FLOAT_EQ(cj->speed, 1.2f);
}

TEST_F(RunTest, LastLandmarkSetsTheMarkOutOfReach) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.planecurrentnengliang = 1000;
  // The id and its mark are set together to jump to the last of the 39 entries; flying there would
  // need one frame for each earlier landmark.
  r.changjingid = 39;
  r.nextChangJingiCheng = 9900;
  SetRunTimeForDistance(9900);
  Frames(1);
  GameObject* lm = LandmarkAt(world());
  ASSERT_NE(lm, nullptr);
  EXPECT_EQ(lm->name, "MuDi");
  EXPECT_EQ(r.changjingid, 40);
  // No entry 40 follows, and this mark lies far beyond the 10000 that ends a run, so the
  // controller does not reach for one.
  EXPECT_EQ(r.nextChangJingiCheng, 99999999);
}

TEST_F(RunTest, AtMostOneLandmarkPerFrame) {
  StartRun();
  auto& r = run();
  QuietSpawners();
  r.planecurrentnengliang = 1000;
  SetRunTimeForDistance(1000);  // far past the first four marks
  Frames(1);
  EXPECT_EQ(r.changjingid, 2);
  Frames(1);
  EXPECT_EQ(r.changjingid, 3);
  // Distance 1000 is past this mark too, so the backlog is worked off one landmark a frame rather
  // than skipped.
  EXPECT_EQ(r.nextChangJingiCheng, 900);
}

TEST_F(RunTest, PauseFreezesTheRunAndGoingOnResumesIt) {
  StartRun();
  auto& r = run();
  Frames(300);  // 5 s of a real run
  int d = r.planelicheng;
  float t = r.gamejishi, drain = r.youhaojishi, bolt = r.xingxingsuijijishi, wind = r.hengfengjishi;
  float e = r.planecurrentnengliang;
  ASSERT_GT(d, 0);

  if (h.Find("BtnPause")) {
    h.Click("BtnPause");
  } else {
    // Without a button in the scene, the handler is called directly, and the panel must open
    // either way.
    r.BtnPause();
  }
  ASSERT_TRUE(r.isPause);
  ASSERT_NE(h.Find("PausePanel"), nullptr);
  // Read again once paused, so that time passing during the click cannot upset the comparisons
  // below.
  t = r.gamejishi, drain = r.youhaojishi, bolt = r.xingxingsuijijishi, wind = r.hengfengjishi;
  d = r.planelicheng;
  e = r.planecurrentnengliang;
  GameObject* deco = ObjectsWith<game::ChangJingManager>(world()).front();
  Vec3 at = deco->position();

  Frames(600);  // 10 s paused
  EXPECT_EQ(r.planelicheng, d);
  EXPECT_EQ(r.gamejishi, t);
  EXPECT_EQ(r.youhaojishi, drain);
  EXPECT_EQ(r.xingxingsuijijishi, bolt);
  EXPECT_EQ(r.hengfengjishi, wind);
  EXPECT_EQ(r.planecurrentnengliang, e);
  EXPECT_EQ(deco->position(), at);

  if (h.Find("PausePanel/BtnGoOn")) {
    h.Click("PausePanel/BtnGoOn");
  } else {
    r.isPause = false;
    // Both branches must leave exactly one running frame behind, because the timers are expected
    // at 1/60 s past their paused values.
    Frames(1);
  }
  EXPECT_FALSE(r.isPause);
  // Every timer goes on from where it stopped.
  EXPECT_NEAR(r.gamejishi, t + 1.0f / 60, 1e-4);
  EXPECT_NEAR(r.xingxingsuijijishi, bolt + 1.0f / 60, 1e-4);
  EXPECT_GE(r.planelicheng, d);
  // One frame adds 1.2 x 8 / 60 = 0.16, so the whole-number distance either stays or steps up by
  // one.
  EXPECT_LE(r.planelicheng, d + 1);
  EXPECT_LT(deco->position().y, at.y);
}

}  // namespace
}  // namespace run_test
