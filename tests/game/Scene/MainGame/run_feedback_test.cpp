// What the run shows of its events, through the real run: a hit floats "−30"
// at the plane, flashes it and shakes the view (not with "reduce motion"); a
// lightning floats what it actually added; the energy bar warns when low; the
// end panel marks a new best and flies the doubled stars to the balance. And
// the feedback is only a picture: with it on or off, a seeded run goes frame
// for frame the same and books the same bytes.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Camera.h"
#include "engine/Ui.h"
#include "game/Comm/Preferences.h"
#include "game/AutoPilot/AutoPilot.h"
#include "game/Scene/MainGame/EndPanelFeedback.h"
#include "game/Scene/MainGame/RunFeedback.h"
#include "panel_fixture.h"
#include "support/run_fixture.h"

namespace run_test {
namespace {

// The floating labels showing now, by text.
std::vector<std::string> Floating(World& w) {
  std::vector<std::string> out;
  w.ForEachObject([&](GameObject& o) {
    if (o.destroyed() || o.name != "FloatText" || !o.activeInHierarchy()) return;
    GameObject* label = o.FindChild("Text");
    if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr) out.push_back(t->text);
  });
  return out;
}

class FeedbackTest : public RunTest {
 protected:
  void Begin() {
    StartRun();
    QuietSpawners();
    for (GameObject* o : ObjectsWith<game::ChangJingManager>(world())) world().Destroy(*o);
    Step();
    ASSERT_NE(game::RunFeedback::instance(), nullptr);
  }
  game::RunFeedback& feedback() { return *game::RunFeedback::instance(); }
  engine::Camera& camera() { return *world().mainCamera(); }
  void Touch(const std::string& path) {
    GameObject* o = game::CommManager::AddPrefabForObject(path, plane().position());
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<game::ChangJingManager>()->speed = 0;
    Step();
  }
};

TEST_F(FeedbackTest, AHitFloatsTheCostFlashesThePlaneAndShakesTheView) {
  Begin();
  auto* sr = plane().GetComponent<engine::SpriteRenderer>();
  const engine::Color paint = sr->color;
  run().planecurrentnengliang = 100;
  Touch("Prefabs/Obj/DiJi1");
  EXPECT_EQ(run().planecurrentnengliang, 70);
  EXPECT_EQ(Floating(world()), std::vector<std::string>{"\u221230"});
  EXPECT_GT(feedback().shakeLeft(), 0);
  EXPECT_GT(feedback().flashLeft(), 0);
  Frames(1);
  EXPECT_NE(camera().drawOffset, (Vec2{0, 0}));
  EXPECT_NE(sr->color, paint);  // the first blink is red
  EXPECT_EQ(camera().gameObject().position(), (Vec3{0, 0, -10}));  // only the picture moves

  Frames(60);  // a second later all of it is over
  EXPECT_EQ(camera().drawOffset, (Vec2{0, 0}));
  EXPECT_EQ(sr->color, paint);
  EXPECT_TRUE(Floating(world()).empty());
}

TEST_F(FeedbackTest, ReduceMotionKeepsTheViewStillButShowsTheRest) {
  ASSERT_TRUE(game::Preferences::SetBool("reduce_motion", true));
  Begin();
  EXPECT_FALSE(feedback().shake);
  Touch("Prefabs/Obj/DiJi2");
  EXPECT_EQ(Floating(world()), std::vector<std::string>{"\u221230"});
  EXPECT_GT(feedback().flashLeft(), 0);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_EQ(camera().drawOffset, (Vec2{0, 0})) << "frame " << i;
  }
}

// The labels of a hit and of a full lightning wait hidden from the start, in
// their colours, so that the window can make them before the first one
// floats; a floating one is the same label.
TEST_F(FeedbackTest, TheUsualLabelsWaitHiddenToBeMadeAhead) {
  Begin();
  engine::DrawList list;
  world().BuildDrawList(list);
  auto labels = [](const std::vector<engine::DrawItem>& items) {
    std::vector<std::pair<std::string, engine::Color>> out;
    for (const engine::DrawItem& item : items)
      if (const auto* t = std::get_if<engine::DrawText>(&item.what)) out.emplace_back(t->text, t->color);
    return out;
  };
  using ::testing::Contains;
  using ::testing::Not;
  using Label = std::pair<std::string, engine::Color>;
  const auto ahead = labels(list.ahead);
  EXPECT_THAT(ahead, Contains(Label{"\u221230", feedback().lowColor}));
  EXPECT_THAT(ahead, Contains(Label{"+30", feedback().energyColor}));
  EXPECT_THAT(ahead, Contains(Label{"+30", feedback().outlineColor}));
  EXPECT_THAT(labels(list.items), Not(Contains(Label{"\u221230", feedback().lowColor})));
  EXPECT_TRUE(Floating(world()).empty());

  Touch("Prefabs/Obj/DiJi1");
  world().BuildDrawList(list);
  EXPECT_THAT(labels(list.items), Contains(Label{"\u221230", feedback().lowColor}));
  EXPECT_THAT(labels(list.ahead), Contains(Label{"\u221230", feedback().lowColor}));  // still waiting for the next
}

// What a lightning added, up to the capacity (110 for the first model).
struct LightningCase {
  float energy;
  const char* shown;
};
void PrintTo(const LightningCase& c, std::ostream* os) { *os << "energy " << c.energy << " shows " << c.shown; }

class LightningShows : public FeedbackTest, public ::testing::WithParamInterface<LightningCase> {};

TEST_P(LightningShows, WhatWasActuallyAdded) {
  Begin();
  run().planecurrentnengliang = GetParam().energy;
  Touch("Prefabs/Obj/ShanDian");
  EXPECT_EQ(Floating(world()), std::vector<std::string>{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(Energies, LightningShows,
                         ::testing::Values(LightningCase{50, "+30"}, LightningCase{95, "+15"},
                                           LightningCase{109.5f, "+0.5"}, LightningCase{110, "+0"},
                                           LightningCase{-5, "+30"}));

TEST_F(FeedbackTest, TheEnergyBarWarnsWhileLowAndShowsWhatWasLost) {
  Begin();
  auto* bar = run().sliderDongNeng.get();
  ASSERT_NE(bar, nullptr);
  auto* fill = bar->fill->GetComponent<engine::Image>();
  const engine::Color normal = fill->color;
  run().planecurrentnengliang = 60;
  Frames(60);
  EXPECT_FALSE(feedback().lowWarning());
  EXPECT_EQ(fill->color, normal);

  run().planecurrentnengliang = 20;  // below 25 for a tank of 110
  Frames(1);
  EXPECT_TRUE(feedback().lowWarning());
  EXPECT_NE(fill->color, normal);
  // What was lost (about 40) still shows at first, then slides away to the
  // value (the drain goes on meanwhile, a little at a time).
  GameObject* ghost = bar->gameObject().FindChild("energyGhost");
  EXPECT_GT(feedback().ghostValue(), 55);
  EXPECT_GT(ghost->rect()->size.x, bar->gameObject().rect()->size.x * 0.45f);
  Frames(90);
  EXPECT_NEAR(feedback().ghostValue(), run().planecurrentnengliang, 0.5f);
  EXPECT_LT(ghost->rect()->size.x, bar->gameObject().rect()->size.x * 0.2f);
  // The bar's own value is the run's, always.
  EXPECT_FLOAT_EQ(bar->value(), run().planecurrentnengliang);

  run().planecurrentnengliang = 80;
  Frames(30);
  EXPECT_FALSE(feedback().lowWarning());
  EXPECT_EQ(fill->color, normal);
}

TEST(LowEnergy, IsBelowAFifthOfTheTankOrTwentyFive) {
  EXPECT_FLOAT_EQ(game::RunFeedback::LowEnergyBelow(110), 25);
  EXPECT_FLOAT_EQ(game::RunFeedback::LowEnergyBelow(840), 168);
}

// ---- the end panel's moments ----

class EndMomentsTest : public panel_test::RunFixture {};

struct BestCase {
  float best;   // the plane's best distance before the run
  int licheng;  // the run's
  bool ribbon;
};
void PrintTo(const BestCase& c, std::ostream* os) { *os << "best " << c.best << ", flown " << c.licheng; }

class NewBestRibbon : public panel_test::RunFixture, public ::testing::WithParamInterface<BestCase> {};

TEST_P(NewBestRibbon, MarksOnlyARunBeyondThePlanesBest) {
  const BestCase& c = GetParam();
  ChoosePlane(5000, c.best);
  StartRun();
  EndRun(c.licheng, 3);
  EXPECT_EQ(h.Active("EndPanel/newBestRibbon"), c.ribbon);
  if (c.ribbon) {
    EXPECT_EQ(h.Text("EndPanel/newBestRibbon/Text"), "新纪录");
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, NewBestRibbon,
                         ::testing::Values(BestCase{3000, 2345, false}, BestCase{2345, 2345, false},
                                           BestCase{2000, 2345, true}, BestCase{0, 1, true},
                                           BestCase{6120, 10000, true}));

TEST_F(EndMomentsTest, ADoublingFliesPlusTheStarsToTheBalance) {
  ChoosePlane(0, 0);
  SetWallet(2, 500);
  StartRun();
  EndRun(2345, 17);
  EXPECT_EQ(h.Text("EndPanel/textBalance"), "517");

  ASSERT_TRUE(h.Click("EndPanel/BtnFanBei"));
  ASSERT_TRUE(h.Click("ConfirmDialogPanel/BtnYes"));
  h.Frames(1);
  ASSERT_TRUE(h.Active("EndPanel/FanBeiStars"));
  EXPECT_EQ(h.Text("EndPanel/FanBeiStars/Text"), "+17");
  EXPECT_EQ(Wallet().starcount, 534);  // booked at once
  EXPECT_EQ(h.Text("EndPanel/textBalance"), "517");  // the balance counts up when the stars arrive
  // The panel's own labels keep what they show.
  EXPECT_EQ(h.Text("EndPanel/textStarCount"), "17");

  h.Wait(1.5f);
  EXPECT_FALSE(h.Active("EndPanel/FanBeiStars"));
  EXPECT_EQ(h.Text("EndPanel/textBalance"), "534");
}

TEST_F(EndMomentsTest, NoBalanceShowsWhenTheWalletCannotBeRead) {
  ChoosePlane(0, 0);
  SetWallet(2, 500);
  StartRun();
  // Spoil the wallet's digest, as an edit of the file by hand would.
  std::string f = h.data().Read(panel_test::kWalletFile);
  auto at = f.find("\"key\":\"");
  ASSERT_NE(at, std::string::npos);
  for (size_t i = at + 7; i < at + 7 + 16; ++i) f[i] = static_cast<char>(std::toupper(f[i]));
  h.data().Write(panel_test::kWalletFile, f);
  EndRun(2345, 17);
  EXPECT_FALSE(h.Active("EndPanel/balance"));
  EXPECT_TRUE(h.Active("EndPanel/newBestRibbon"));  // the plane's distances are still booked
}

// ---- a picture only ----

// Hashes the run fields and the positions of every object of the run but the
// feedback's own (its layer with the floating labels, and the energy bar's
// ghost), frame by frame.
struct RunTrace {
  std::vector<uint64_t> frames;
  int floats = 0;  // floating labels seen being made: the feedback had work
  std::string roster, wallet;
};

uint64_t HashRun(World& w) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
  };
  auto f = [&](float v) { mix(&v, sizeof v); };
  auto n = [&](int v) { mix(&v, sizeof v); };
  auto* r = game::GameSceneManager::instance();
  if (r) {
    n(r->planelicheng), n(r->starcount), n(r->changjingid), n(r->nextChangJingiCheng), n(r->hengfengfengxiang);
    n(r->isPause), n(r->isEnd), n(r->isHasChangJing), n(r->isEatShanDian), n(r->ishengfengzhong);
    for (float v : {r->planecurrentnengliang, r->planemaxnengliang, r->gamejishi, r->youhaojishi, r->xingxingjishi,
                    r->diji1jishi, r->dijicd, r->addxiushijishi, r->xingxingsuijijishi, r->hengfengjishi,
                    r->hengfengcd, r->hengfengfengli, r->hengfengchixu})
      f(v);
  }
  GameObject* layer = w.Find("RunFeedback");
  w.ForEachObject([&](GameObject& o) {
    if (o.name == "energyGhost") return;
    for (GameObject* p = &o; p; p = p->parent())
      if (p == layer) return;
    mix(o.name.data(), o.name.size());
    Vec3 p = o.position();
    f(p.x), f(p.y), f(p.z), f(o.rotation());
  });
  return hash;
}

RunTrace Fly(uint64_t seed, bool feedbackOn, bool autopilot, int frames) {
  RunTrace trace;
  test_support::Harness h;
  h.world().Seed(seed);
  game::CommMethod::SeedRandom(seed);
  game::PlanePtr p = DefaultPlane();
  game::CommController::AddPlane(*p);
  game::GlobalManager::instance().plane = game::CommController::GetPlane(p->id);
  game::GlobalManager::instance().settingData = game::DataManager::GetSettingData();
  h.Load("GameScene");
  GameObject* layer = h.world().Find("RunFeedback");
  EXPECT_NE(layer, nullptr);
  if (layer && !feedbackOn) layer->GetComponent<game::RunFeedback>()->enabled = false;
  if (autopilot) h.world().beforeFrame = game::AutoPilot::MakeHook();
  std::vector<const GameObject*> seen;
  for (int i = 0; i < frames && !h.Active("EndPanel"); ++i) {
    h.world().Frame(1.0f / 60);
    trace.frames.push_back(HashRun(h.world()));
    for (GameObject* o = layer ? h.world().Find("FloatText") : nullptr; o; o = nullptr)
      if (std::find(seen.begin(), seen.end(), o) == seen.end()) seen.push_back(o), ++trace.floats;
  }
  std::printf("seed %llu, feedback %s: %zu frames, %d floating labels, distance %d\n",
              static_cast<unsigned long long>(seed), feedbackOn ? "on" : "off", trace.frames.size(), trace.floats,
              game::GameSceneManager::instance() ? game::GameSceneManager::instance()->planelicheng : -1);
  h.Frames(2);  // the end panel books the run
  trace.roster = h.data().Read(panel_test::kRosterFile);
  trace.wallet = h.data().Read(panel_test::kWalletFile);
  return trace;
}

void ExpectSameRun(const RunTrace& on, const RunTrace& off) {
  ASSERT_EQ(on.frames.size(), off.frames.size());
  for (size_t i = 0; i < on.frames.size(); ++i) ASSERT_EQ(on.frames[i], off.frames[i]) << "frames part at " << i;
  EXPECT_EQ(on.roster, off.roster);
  EXPECT_EQ(on.wallet, off.wallet);
  EXPECT_GT(on.floats, 0) << "nothing happened that the feedback shows";
  EXPECT_EQ(off.floats, 0);
}

TEST(FeedbackIsAPictureOnly, AStillPlaneHitUntilItsEnergyEnds) {
  // Left alone, the first model takes hits and runs dry in well under 90 s.
  RunTrace on = Fly(7, true, false, 90 * 60);
  RunTrace off = Fly(7, false, false, 90 * 60);
  ASSERT_LT(on.frames.size(), 90u * 60) << "the run did not end";
  ExpectSameRun(on, off);
  EXPECT_NE(on.roster.find("\"maxlicheng\""), std::string::npos);
}

TEST(FeedbackIsAPictureOnly, TheAutopilotFlyingStarsLightningAndCrosswinds) {
  RunTrace on = Fly(42, true, true, 150 * 60);
  RunTrace off = Fly(42, false, true, 150 * 60);
  ExpectSameRun(on, off);
}

}  // namespace
}  // namespace run_test
