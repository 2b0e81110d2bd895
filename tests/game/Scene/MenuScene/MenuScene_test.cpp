// The menu: settings into the global state, then the music stops; the two
// buttons; the clouds' drift.
#include <gtest/gtest.h>

#include <random>

#include "engine/Audio.h"
#include "game/Comm/CommController.h"
#include "game/Comm/GlobalManager.h"
#include "game/Scene/MenuScene/CloudManager.h"
#include "support/MenuAdsFixture.h"

namespace test_support {
namespace {

using MenuTest = MenuAdsTest;

TEST_F(MenuTest, FirstStartCreatesTheSettingsFileAndTheFirstClickSounds) {
  EXPECT_EQ(SettingsFile(), "");
  h.Load("MenuScene");
  h.Frames(1);
  EXPECT_EQ(SettingsFile(), R"({"yinxiao":1,"bgm":1})");
  auto& s = game::GlobalManager::instance().settingData;
  ASSERT_TRUE(s);
  EXPECT_EQ(s->yinxiao, 1);
  EXPECT_EQ(s->bgm, 1);

  h.Click("BtnStart");
  EXPECT_EQ(Heard(), 1u);
  h.Frames(1);
  EXPECT_EQ(h.world().sceneName(), "ReadyScene");
}

TEST_F(MenuTest, SettingsButtonLeadsToTheSettingsScene) {
  h.Load("MenuScene");
  h.Frames(1);
  h.Click("BtnAdSetting");
  h.Frames(1);
  EXPECT_EQ(h.world().sceneName(), "AdSettingScene");
  EXPECT_EQ(Heard(), 1u);
}

// Effects off in the settings scene: the switch's own click and the back
// click follow the old value; from the menu's next start on, clicks are silent.
TEST_F(MenuTest, EffectsOffTakeHoldAtTheNextStartOfTheMenu) {
  OpenSettings();
  ASSERT_EQ(Heard(), 1u);
  h.Click("btnYinXiaoOn");  // the control shown while on turns effects off
  EXPECT_EQ(Heard(), 2u);
  EXPECT_TRUE(h.Active("btnYinXiaoOff"));
  h.Click("BtnBack");
  EXPECT_EQ(Heard(), 3u);
  h.Frames(1);
  ASSERT_EQ(h.world().sceneName(), "MenuScene");
  EXPECT_EQ(game::GlobalManager::instance().settingData->yinxiao, 0);
  h.Click("BtnAdSetting");
  EXPECT_EQ(Heard(), 3u);
}

// A run leaves "bgm" looping on the global source; the menu stops it whatever
// the music switch says.
TEST_F(MenuTest, MusicStopsAsTheMenuStarts) {
  for (int bgm : {1, 0}) {
    SCOPED_TRACE(bgm);
    h.data().Write("t" + game::DataManager::settingdataname + ".tq",
                   R"({"yinxiao":1,"bgm":)" + std::to_string(bgm) + "}");
    h.Load("MenuScene");
    h.Frames(1);
    engine::AudioSource* src = game::GlobalManager::instance().audioSource();
    ASSERT_TRUE(src);
    src->clip = h.world().resources().LoadClip("Music/bgm");
    src->loop = true;
    src->Play();
    ASSERT_TRUE(src->isPlaying());

    h.world().LoadScene("MenuScene");
    h.Frames(2);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->clip, nullptr);
  }
}

TEST_F(MenuTest, MusicOfARunStopsWhenTheMenuStartsAgain) {
  h.Load("MenuScene");
  h.Frames(1);
  game::CommController::PlayBgmMusic();  // what a run's start does
  const auto* music = h.AudioOf("GlobalManager");
  ASSERT_TRUE(music);
  ASSERT_TRUE(music->playing);
  EXPECT_EQ(music->clip, "Music/bgm");
  h.world().LoadScene("MenuScene");
  h.Frames(2);
  EXPECT_FALSE(h.AudioOf("GlobalManager")->playing);
}

// ---- clouds ----

class CloudTest : public MenuAdsTest {
 protected:
  game::CloudManager& Cloud(engine::Vec3 at) {
    engine::GameObject& o = h.world().CreateObject("Cloud");
    o.SetPosition(at);
    return o.AddComponent<game::CloudManager>();
  }
};

TEST_F(CloudTest, StartsWithItsOwnPositionAndChangesTargetOnTheFirstFrame) {
  game::CloudManager& c = Cloud({1.5f, 4, 0});
  h.Frames(1);
  EXPECT_FLOAT_EQ(c.movespeed, 0.3f);
  EXPECT_GE(c.suijishijian, 1.0f);
  EXPECT_LT(c.suijishijian, 3.0f);
  // The first frame moved to the start position (nowhere) and then changed the target by -1, 0 or 1.
  EXPECT_FLOAT_EQ(c.gameObject().position().x, 1.5f);
  EXPECT_FLOAT_EQ(c.jishi, 0.0f);
  EXPECT_FALSE(c.canSuiJi);
  float dx = c.nextPosition.x - 1.5f;
  EXPECT_TRUE(dx == -1 || dx == 0 || dx == 1) << dx;
  EXPECT_FLOAT_EQ(c.nextPosition.y, 4);
}

TEST_F(CloudTest, DepthIsForcedToZeroOnTheFirstFrame) {
  game::CloudManager& c = Cloud({-2, 3, 7.5f});
  h.Frames(1);
  EXPECT_EQ(c.gameObject().position().z, 0);
  EXPECT_FLOAT_EQ(c.gameObject().position().y, 3);
}

TEST_F(CloudTest, MovesAtMovespeedTowardsItsTarget) {
  game::CloudManager& c = Cloud({0, 0, 0});
  h.Frames(1);
  c.nextPosition = {3, 4};  // distance 5
  c.jishi = -100;           // no change of target for a while
  h.Frames(60);
  engine::Vec3 p = c.gameObject().position();
  EXPECT_NEAR(p.Length(), 0.3, 1e-4);  // one second at 0.3 units per second
  EXPECT_NEAR(p.x / p.y, 0.75, 1e-4);
  c.nextPosition = {p.x + 0.001f, p.y};  // closer than a step: lands on it
  h.Frames(1);
  EXPECT_FLOAT_EQ(c.gameObject().position().x, c.nextPosition.x);
}

// The target walks in whole units from the previous target and is held in
// [-5, 5]. The draws are replayed from a copy of the cloud's own generator.
TEST_F(CloudTest, TargetStaysWithinFiveUnitsEitherSide) {
  for (float edge : {5.0f, -5.0f}) {
    SCOPED_TRACE(edge);
    game::CloudManager& c = Cloud({0, 2, 0});
    h.Frames(1);
    c.nextPosition.x = edge;
    int pushedAtEdge = 0;
    for (int i = 0; i < 300; ++i) {
      // Every third draw starts again from the edge: a free walk can leave
      // the edge for good (the generator is seeded differently each run).
      if (i % 3 == 0) c.nextPosition.x = edge;
      std::mt19937 replay = c.rd;
      int draw = std::uniform_int_distribution<int>(-1, 1)(replay);
      float before = c.nextPosition.x;
      if (before == edge && draw == (edge > 0 ? 1 : -1)) ++pushedAtEdge;
      c.canSuiJi = true;
      c.SuiJiMove();
      EXPECT_FLOAT_EQ(c.nextPosition.x, std::clamp(before + draw, -5.0f, 5.0f));
      EXPECT_LE(c.nextPosition.x, 5);
      EXPECT_GE(c.nextPosition.x, -5);
    }
    EXPECT_GT(pushedAtEdge, 0) << "never drew a step past the edge while on it";
  }
}

TEST_F(CloudTest, MenuCloudsAllDrift) {
  h.Load("MenuScene");
  int clouds = 0;
  h.world().ForEachObject([&](engine::GameObject& o) {
    if (o.GetComponent<game::CloudManager>()) ++clouds;
  });
  EXPECT_GE(clouds, 3);
  h.Frames(1);
  h.world().ForEachObject([&](engine::GameObject& o) {
    if (auto* c = o.GetComponent<game::CloudManager>()) {
      EXPECT_FLOAT_EQ(c->movespeed, 0.3f) << o.path();
    }
  });
}

}  // namespace
}  // namespace test_support
