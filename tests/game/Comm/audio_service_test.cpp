/*
 * Drives the static CommController sound calls and checks what they leave behind: the one-shots
 * recorded by world.audio(), and the clip and playing state of the AudioSource held by
 * GlobalManager. Play calls consult GlobalManager's settingData first, with yinxiao gating the
 * effects and bgm the background music, so a test has to install settings before it can expect
 * sound. Stop calls work whatever the switches say. The last two tests turn to GlobalManager
 * itself, which has to stay a single object across scene loads because the settings and the music
 * source hang on it.
 */
#include <gtest/gtest.h>

#include "game/Comm/CommController.h"
#include "game/Comm/GlobalManager.h"
#include "support/services_fixture.h"

using game::CommController;
using game::GlobalManager;

namespace {

class AudioServiceTest : public ServicesTest {
 protected:
  engine::AudioSource& global() { return *GlobalManager::instance().audioSource(); }
  // Installs a new settings object instead of editing the old one. It starts and stops nothing by
  // itself, so a test can flip a switch while music is playing.
  void Settings(int yinxiao, int bgm) {
    auto s = std::make_shared<game::SettingData>();
    s->yinxiao = yinxiao;
    s->bgm = bgm;
    GlobalManager::instance().settingData = s;
  }
};

// A null settingData must count as everything off. The clips are checked as well as the playing
// state, because a call that assigned a clip and then did not play it would still have touched the
// source.
TEST_F(AudioServiceTest, WithoutSettingsEverythingIsSilentAndNoSourceIsTouched) {
  EXPECT_FALSE(GlobalManager::instance().settingData);
  engine::GameObject& o = world.CreateObject("Turn");
  auto& turn = o.AddComponent<engine::AudioSource>();

  CommController::PlayButtonMusic();
  CommController::PlayYinXiaoAlertMusic();
  CommController::PlayYinXiaoByPathAndYinLiang("star", 1);
  CommController::PlayPenShenHuoYanMusic(&turn);
  CommController::PlayBgmMusic();

  EXPECT_TRUE(world.audio().oneShots().empty());
  EXPECT_EQ(global().clip, nullptr);
  EXPECT_FALSE(global().isPlaying());
  EXPECT_EQ(turn.clip, nullptr);
}

TEST_F(AudioServiceTest, OnlyExactlyOneSwitchesASoundOn) {
  struct Case {
    int value;
    bool sounds;
  };
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.value);
    Settings(c.value, c.value);
    // Each case starts from an empty one-shot log and a stopped source. Without this, the button
    // sound and the music of case 1 would still be there when case 0 expects none.
    world.audio().TakeOneShots();
    CommController::PauseBgmMusic();

    CommController::PlayButtonMusic();
    CommController::PlayBgmMusic();

    EXPECT_EQ(OneShotsOf("Music/button"), c.sounds ? 1u : 0u);
    EXPECT_EQ(global().isPlaying(), c.sounds);
    if (c.sounds) {
      ASSERT_TRUE(global().clip);
      EXPECT_EQ(global().clip->path, "Music/bgm");
      EXPECT_TRUE(global().loop);
    }
  }
}

TEST_F(AudioServiceTest, EffectsAndMusicFollowTheirOwnSwitch) {
  Settings(1, 0);
  CommController::PlayYinXiaoByPathAndYinLiang("star", 1);
  CommController::PlayBgmMusic();
  EXPECT_EQ(OneShotsOf("Music/star"), 1u);
  EXPECT_FALSE(global().isPlaying());

  // The switches are now swapped, so each sound is seen both on and off while the other has the
  // opposite setting.
  Settings(0, 1);
  CommController::PlayYinXiaoAlertMusic();
  CommController::PlayBgmMusic();
  EXPECT_EQ(OneShotsOf("Music/alert"), 0u);
  EXPECT_TRUE(global().isPlaying());
}

TEST_F(AudioServiceTest, MusicOffLeavesWhatAlreadyPlays) {
  Settings(1, 1);
  CommController::PlayBgmMusic();
  Settings(1, 0);
  CommController::PlayBgmMusic();  // must not stop or replace it
  EXPECT_TRUE(global().isPlaying());
  EXPECT_EQ(global().clip->path, "Music/bgm");
}

TEST_F(AudioServiceTest, StopsIgnoreTheSwitches) {
  Settings(1, 1);
  engine::GameObject& o = world.CreateObject("Turn");
  auto& turn = o.AddComponent<engine::AudioSource>();
  CommController::PlayBgmMusic();
  CommController::PlayPenShenHuoYanMusic(&turn);
  ASSERT_TRUE(turn.isPlaying());
  EXPECT_EQ(turn.clip->path, "Music/zhuanxiang");
  EXPECT_FLOAT_EQ(turn.volume(), 0.5f);

  // Both sources are playing when the switches go off; stopping must still work and must also
  // clear the clip.
  Settings(0, 0);
  CommController::PauseBgmMusic();
  CommController::StopPenHuoBgmMusic(&turn);
  EXPECT_FALSE(global().isPlaying());
  EXPECT_EQ(global().clip, nullptr);
  EXPECT_FALSE(turn.isPlaying());
  EXPECT_EQ(turn.clip, nullptr);
  CommController::StopPenHuoBgmMusic(nullptr);  // an absent source is no error
}

// Win and lost music never interrupt a playing source. Only after PauseBgmMusic has emptied it can
// the lost music take it over.
TEST_F(AudioServiceTest, WinAndLoseMusicWaitForASilentSource) {
  Settings(1, 1);
  CommController::PlayBgmMusic();
  CommController::PlayBgmWinMusic();
  CommController::PlayBgmLostMusic();
  EXPECT_EQ(global().clip->path, "Music/bgm");

  CommController::PauseBgmMusic();
  CommController::PlayBgmLostMusic();
  EXPECT_EQ(global().clip->path, "Music/gamelost");
  CommController::PlayBgmWinMusic();  // lost music loops, so win waits
  EXPECT_EQ(global().clip->path, "Music/gamelost");
}

TEST_F(AudioServiceTest, AOneShotDoesNotStopTheMusic) {
  Settings(1, 1);
  CommController::PlayBgmMusic();
  CommController::PlayButtonMusic();
  CommController::PlayYinXiaoByPathAndYinLiang("baozha", 1);
  EXPECT_TRUE(global().isPlaying());
  EXPECT_EQ(global().clip->path, "Music/bgm");
  EXPECT_EQ(OneShotsOf("Music/button"), 1u);
  EXPECT_EQ(OneShotsOf("Music/baozha"), 1u);
}

TEST_F(AudioServiceTest, AMissingClipIsSilent) {
  Settings(1, 1);
  CommController::PlayYinXiaoByPathAndYinLiang("no-such-clip", 1);
  EXPECT_TRUE(world.audio().oneShots().empty());
}

// ---- the global state ----

TEST_F(AudioServiceTest, GlobalManagerIsMadeOnceAndSurvivesSceneLoads) {
  world.RegisterScene("A", [](engine::World& w) { w.CreateObject("ThingA"); });
  world.RegisterScene("B", [](engine::World& w) {
    // A second copy placed in a scene's data removes itself.
    w.CreateObject("GlobalManager").AddComponent<GlobalManager>();
  });
  // The reference is taken before the scene loads, so the address and settings checks below would
  // expose a replaced manager.
  GlobalManager& first = GlobalManager::instance();
  first.settingData = std::make_shared<game::SettingData>();
  world.LoadSceneNow("A");
  world.LoadSceneNow("B");
  // Runs a frame before counting, so that the copy from scene B has had time to remove itself.
  world.Frame(1 / 60.0f);

  EXPECT_EQ(&GlobalManager::instance(), &first);
  EXPECT_TRUE(first.settingData);
  ASSERT_NE(first.audioSource(), nullptr);
  int count = 0;
  world.ForEachObject([&](engine::GameObject& o) { count += o.GetComponent<GlobalManager>() ? 1 : 0; });
  EXPECT_EQ(count, 1);
}

// When a scene already holds the component, instance() adopts it instead of making another, and
// its object is marked to outlive scene loads.
TEST_F(AudioServiceTest, APlacedGlobalManagerIsFoundAndKept) {
  engine::GameObject& placed = world.CreateObject("GlobalManager");
  auto& g = placed.AddComponent<GlobalManager>();
  EXPECT_EQ(&GlobalManager::instance(), &g);
  EXPECT_TRUE(placed.dontDestroyOnLoad);
}

}  // namespace
