// The settings scene: what it shows, the sound switches, granting ad points
// and the tampered wallet.
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "support/MenuAdsFixture.h"

namespace test_support {
namespace {

using SettingsTest = MenuAdsTest;

// Written out in full so that the tips are compared with the exact wording the player sees.
constexpr const char* kTamper = "可能存在篡改游戏数据，导致游戏错乱！";

// Puts raw JSON where the settings are loaded from, so a test can use values no switch writes,
// such as 2 or -1. An open scene shows the change only once it reads the file again.
void WriteSettings(const Harness& h, const std::string& json) {
  h.data().Write("t" + game::DataManager::settingdataname + ".tq", json);
}

// Spoils the wallet's seal: the digest no longer matches the scrambled text.
void TamperWallet(const Harness& h) {
  game::DataManager::GetAdLiBaoSettingData();  // make sure it exists
  std::string name = "t" + game::DataManager::adlibaosettingdataname + ".tq";
  std::string w = h.data().Read(name);
  // The pattern is seven characters long and ends with the quote that opens the value, so key + 7
  // is the first character of the digest.
  size_t key = w.find("\"key\":\"");
  ASSERT_NE(key, std::string::npos);
  char& c = w[key + 7];
  // The new character must differ whatever stood there: '0' becomes '1', and anything else, say
  // 'a', becomes '0'.
  c = c == '0' ? '1' : '0';
  h.data().Write(name, w);
  // Proves that the wallet is now refused, so the tests that follow do not run on a wallet that
  // still passes. A fatal assertion in a helper leaves only the helper; the calling test goes on.
  ASSERT_FALSE(game::DataManager::GetAdLiBaoSettingData());
}

TEST_F(SettingsTest, ShowsVersionNameAndABalanceOfZero) {
  OpenSettings();
  EXPECT_EQ(h.Text("textBanBen"), std::string("应用版本：V ") + build_settings::kVersion);
  EXPECT_EQ(h.Text("textAppName"), "应用名称：Ventaloft");
  EXPECT_EQ(h.Text("textGuangGaoDian"), "0");
  EXPECT_TRUE(h.Active("btnAdOff"));
  EXPECT_FALSE(h.Active("btnAdOn"));
  EXPECT_TRUE(Tips().empty());
}

TEST_F(SettingsTest, ShowsTheBalanceOfTheWallet) {
  SetAdPoints(12);
  // The wallet is set before the load because the label takes its balance when the scene opens.
  h.Load("AdSettingScene");
  h.Frames(1);
  EXPECT_EQ(h.Text("textGuangGaoDian"), "12");
}

TEST_F(SettingsTest, SwitchPairsFollowTheSettingsFile) {
  struct Case {
    const char* file;
    bool effectsOn, musicOn;
  };
  const Case cases[] = {
      {R"({"yinxiao":1,"bgm":1})", true, true},
      {R"({"yinxiao":0,"bgm":1})", false, true},
      {R"({"yinxiao":1,"bgm":0})", true, false},
      {R"({"yinxiao":2,"bgm":-1})", false, false},  // only 1 is on
      {R"({"yinxiao":0})", false, true},            // a missing key reads as on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case needs its own load after the write, since the pairs are set from the file as the
    // scene opens.
    WriteSettings(h, c.file);
    h.Load("AdSettingScene");
    h.Frames(1);
    EXPECT_EQ(h.Active("btnYinXiaoOn"), c.effectsOn);
    // Both halves of a pair are checked, so a pair with both buttons shown, or neither, fails.
    EXPECT_EQ(h.Active("btnYinXiaoOff"), !c.effectsOn);
    EXPECT_EQ(h.Active("btnBgMOn"), c.musicOn);
    EXPECT_EQ(h.Active("btnBgMOff"), !c.musicOn);
  }
}

// Each switch click sounds, flips its pair and writes only its own field of
// the settings file; the global state keeps what the menu loaded.
TEST_F(SettingsTest, SwitchesWriteOnlyTheSettingsFile) {
  struct Step {
    const char* click;
    const char* shown;
    const char* hidden;
    const char* file;
  };
  // The steps build on each other: each file text is the state after all clicks so far. Effects go
  // off, then music, then both come back in the same order, so every click must keep the other
  // field as the step before left it.
  const Step steps[] = {
      {"btnYinXiaoOn", "btnYinXiaoOff", "btnYinXiaoOn", R"({"yinxiao":0,"bgm":1})"},
      {"btnBgMOn", "btnBgMOff", "btnBgMOn", R"({"yinxiao":0,"bgm":0})"},
      {"btnYinXiaoOff", "btnYinXiaoOn", "btnYinXiaoOff", R"({"yinxiao":1,"bgm":0})"},
      {"btnBgMOff", "btnBgMOn", "btnBgMOff", R"({"yinxiao":1,"bgm":1})"},
  };
  OpenSettings();
  std::string wallet = WalletFile();
  size_t heard = Heard();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    h.Click(s.click);
    // Raises the expected count by exactly one per click, including the click that switches the
    // effects off.
    EXPECT_EQ(Heard(), ++heard);
    EXPECT_TRUE(h.Active(s.shown));
    EXPECT_FALSE(h.Active(s.hidden));
    EXPECT_EQ(SettingsFile(), s.file);
    // Stays 1 even after the steps that write 0 to the file, which shows that the scene does not
    // touch the loaded settings.
    EXPECT_EQ(game::GlobalManager::instance().settingData->yinxiao, 1);
    EXPECT_EQ(game::GlobalManager::instance().settingData->bgm, 1);
  }
  EXPECT_EQ(WalletFile(), wallet);
}

TEST_F(SettingsTest, BackAndEscapeLeadToTheMenu) {
  // The button goes first, then the key. Each pass opens the scene again because the one before
  // ended in the menu.
  for (bool key : {false, true}) {
    OpenSettings();
    size_t heard = Heard();
    if (key)
      h.Key("Escape");
    else
      h.Click("BtnBack");
    EXPECT_EQ(Heard(), heard + 1);
    // The change of scene is complete only after a frame has run, so the name is read after it.
    h.Frames(1);
    EXPECT_EQ(h.world().sceneName(), "MenuScene") << (key ? "Escape" : "BtnBack");
  }
}

TEST_F(SettingsTest, TwoGrantsGiveTwoPointsEachWithItsMessage) {
  OpenSettings();
  size_t heard = Heard();
  // Calls the grant directly, without an ad, so only the booking and its message are under test.
  settings().WatchAdComplete();
  EXPECT_EQ(AdPoints(), 1);
  EXPECT_EQ(h.Text("textGuangGaoDian"), "1");
  settings().WatchAdComplete();
  EXPECT_EQ(AdPoints(), 2);
  EXPECT_EQ(h.Text("textGuangGaoDian"), "2");
  auto tips = Tips();
  // No tip is closed between the grants, so both must still be there: the second does not replace
  // the first.
  ASSERT_EQ(tips.size(), 2u);
  for (const Tip& t : tips) {
    EXPECT_EQ(t.text, "广告点数 +1");
    EXPECT_EQ(t.color, game::GameConfig::Cgreen);
  }
  EXPECT_EQ(Heard(), heard);  // a grant makes no sound of its own
  h.Frames(1);
}

TEST_F(SettingsTest, AGrantReadsTheSwitchesAgain) {
  OpenSettings();
  ASSERT_TRUE(h.Active("btnYinXiaoOn"));
  WriteSettings(h, R"({"yinxiao":0,"bgm":0})");  // changed behind the scene's back
  settings().WatchAdComplete();
  h.Frames(1);
  EXPECT_TRUE(h.Active("btnYinXiaoOff"));
  EXPECT_FALSE(h.Active("btnYinXiaoOn"));
  EXPECT_TRUE(h.Active("btnBgMOff"));
  EXPECT_FALSE(h.Active("btnBgMOn"));
}

// The counterpart of the grant above: this one makes a sound and shows no tip, while
// WatchAdComplete shows a tip and makes no sound.
TEST_F(SettingsTest, AddAdCountAddsAPointWithoutMessage) {
  OpenSettings();
  size_t heard = Heard();
  settings().AddAdCount();
  EXPECT_EQ(AdPoints(), 1);
  EXPECT_EQ(h.Text("textGuangGaoDian"), "1");
  EXPECT_EQ(Heard(), heard + 1);
  EXPECT_TRUE(Tips().empty());
}

TEST_F(SettingsTest, TamperedWalletAtGrantTimeGrantsNothing) {
  OpenSettings();
  // Spoiled only after the scene has opened with a good wallet, so the label already holds "0" and
  // not the dash.
  TamperWallet(h);
  std::string before = WalletFile();
  settings().WatchAdComplete();
  auto tips = Tips();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].text, kTamper);
  EXPECT_EQ(tips[0].color, kRed);
  // Compares the whole file, so a refused grant must neither repair nor reseal the wallet.
  EXPECT_EQ(WalletFile(), before);
  EXPECT_EQ(h.Text("textGuangGaoDian"), "0");  // as shown before, not refreshed
}

// A wallet that fails its check when the scene opens: the lines as usual, a
// dash for the balance, the switches from the file and the red message.
TEST_F(SettingsTest, TamperedWalletWhenTheSceneOpens) {
  WriteSettings(h, R"({"yinxiao":0,"bgm":1})");
  TamperWallet(h);
  std::string before = WalletFile();
  h.Load("AdSettingScene");
  h.Frames(1);
  EXPECT_EQ(h.Text("textBanBen"), std::string("应用版本：V ") + build_settings::kVersion);
  EXPECT_EQ(h.Text("textAppName"), "应用名称：Ventaloft");
  EXPECT_EQ(h.Text("textGuangGaoDian"), "-");
  EXPECT_TRUE(h.Active("btnYinXiaoOff"));
  EXPECT_TRUE(h.Active("btnBgMOn"));
  auto tips = Tips();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].text, kTamper);
  EXPECT_EQ(tips[0].color, kRed);
  // Closed here so that the count of one further down can only be the new message.
  CloseTips();

  settings().AddAdCount();  // adds nothing, and says why again
  EXPECT_EQ(WalletFile(), before);
  EXPECT_EQ(h.Text("textGuangGaoDian"), "-");
  EXPECT_EQ(Tips().size(), 1u);
  EXPECT_EQ(SettingsFile(), R"({"yinxiao":0,"bgm":1})");
}

TEST_F(SettingsTest, StartingTheAdsShowsTheWaitingTextWithoutAClick) {
  OpenSettings();
  size_t heard = Heard();
  h.Click("btnAdOff");
  // Read right after the click with no frame in between, while the start is still pending.
  EXPECT_EQ(h.Text("textBtnAd"), "正在广告初始化中  请稍后...");
  EXPECT_EQ(Heard(), heard);
}

TEST_F(SettingsTest, ReadyStateSwapsTheAdControlsAndExplains) {
  OpenSettings();
  h.Click("btnAdOff");
  // Takes the delay from the settings in use, so the test follows when it changes; the extra 0.1
  // seconds keeps the wait clear of the exact moment the start ends.
  h.Wait(platform_ads::CurrentNetworkSettings().startDelay + 0.1f);
  EXPECT_EQ(h.Text("textBtnAd"), "点击播放广告");
  EXPECT_FALSE(h.Active("btnAdOff"));
  EXPECT_TRUE(h.Active("btnAdOn"));
  auto tips = Tips();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].text,
            "初始化完成，可以点击播放！不过有些广告很恶心，先给您抱歉！因此建议：<br>1.禁用方向感应和安装权限。<br>"
            "2.要下载软件的广告建议直接关闭。<br>3.不出名的跳转别乱点。");
  EXPECT_EQ(tips[0].color, kRed);
}

TEST_F(SettingsTest, LeavingForgetsTheReadyState) {
  OpenSettings();
  StartAds();
  h.Click("BtnBack");
  h.Frames(1);
  // Comes back through the menu's own button, so the scene is built anew.
  h.Click("BtnAdSetting");
  h.Frames(1);
  EXPECT_TRUE(h.Active("btnAdOff"));
  EXPECT_FALSE(h.Active("btnAdOn"));
  // The flag must agree with the buttons: after a return the ads have to be started again.
  EXPECT_FALSE(example().isChuShiHua.load());
}

}  // namespace
}  // namespace test_support
