// The settings scene's own preferences: the language control, which speaks
// the other language at once and keeps the choice in the preferences file
// (never in the save files), and the reduce-motion switch.
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "engine/FileIO.h"
#include "engine/Translate.h"
#include "game/Comm/Preferences.h"
#include "support/MenuAdsFixture.h"

namespace test_support {
namespace {

// Runs the settings scene against the real translation catalogs and compares two kinds of storage:
// the preferences, which may change, and the save files, which must not. The tests take a snapshot
// of the saves, click a control and compare again.
class SettingsPreferencesTest : public MenuAdsTest {
 protected:
  SettingsPreferencesTest() { engine::translate::SetCatalogFolders({VENTALOFT_BUILD_DIR "/locale"}); }
  // The language outlives a single test, so it is put back even when a test fails while English is
  // on.
  ~SettingsPreferencesTest() override { engine::translate::UseLanguage("zh"); }

  std::string SaveFiles() const {
    std::string all;
    // The length check comes first because size() - 3 would wrap around for a shorter name and
    // make substr throw.
    for (const std::string& name : h.data().List())
      if (name.size() > 3 && name.substr(name.size() - 3) == ".tq") all += name + "=" + h.data().Read(name) + "\n";
    return all;
  }
  // Reads from disk, past the values held in memory, to show that the choice was really written.
  static std::string PreferencesFile() { return engine::ReadWholeFile(game::Preferences::FilePath()).data; }
};

TEST_F(SettingsPreferencesTest, TheLanguageControlSpeaksTheOtherLanguageAtOnceAndKeepsTheChoice) {
  OpenSettings();
  EXPECT_EQ(h.Text("Title"), "设置");
  EXPECT_EQ(h.Text("BtnLanguageZh/Text"), "中文");
  EXPECT_EQ(h.Text("BtnLanguageEn/Text"), "English");
  const std::string saves = SaveFiles();
  // Two empty snapshots would compare equal and prove nothing.
  ASSERT_FALSE(saves.empty());

  h.Click("BtnLanguageEn");
  h.Frames(2);
  EXPECT_EQ(engine::translate::CurrentLanguage(), "en");
  EXPECT_EQ(h.Text("Title"), "Settings");
  // This label is put together from a text and a value, so it shows that composed lines are
  // translated too.
  EXPECT_EQ(h.Text("textBanBen"), std::string("Version: V ") + build_settings::kVersion);
  EXPECT_EQ(h.Text("YinXiaoRow/Text"), "Sound effects");
  EXPECT_EQ(h.Text("BtnLanguageZh/Text"), "中文") << "each language is named in itself";
  EXPECT_EQ(game::Preferences::Get("language"), "en");
  EXPECT_NE(PreferencesFile().find("language=en"), std::string::npos) << PreferencesFile();
  EXPECT_EQ(SaveFiles(), saves) << "the save files stay as they were";

  h.Click("BtnLanguageZh");
  h.Frames(2);
  EXPECT_EQ(h.Text("Title"), "设置");
  EXPECT_EQ(game::Preferences::Get("language"), "zh");
}

TEST_F(SettingsPreferencesTest, TheLanguageAlreadySpokenChangesNothing) {
  OpenSettings();
  // Kept for its address: a rebuilt scene would show the same Chinese title, so the text could not
  // tell the difference.
  engine::GameObject* title = h.Find("Title");
  h.Click("BtnLanguageZh");
  h.Frames(2);
  EXPECT_EQ(h.Find("Title"), title) << "the scene was not built again";
  // No value at all, unlike the stored "zh" after a real switch back.
  EXPECT_FALSE(game::Preferences::Get("language").has_value());
}

TEST_F(SettingsPreferencesTest, ReduceMotionIsOffUntilSwitchedOnAndStaysAsSwitched) {
  OpenSettings();
  EXPECT_EQ(h.Text("ReduceMotionRow/Text"), "减少晃动");
  // The visible button names the present state, so clicking the Off button switches the option on.
  EXPECT_TRUE(h.Active("btnReduceMotionOff"));
  EXPECT_FALSE(h.Active("btnReduceMotionOn"));
  const std::string saves = SaveFiles();

  h.Click("btnReduceMotionOff");
  // The fallback is the opposite of the expected value, here and in the check for false below, so
  // a missing entry cannot pass.
  EXPECT_TRUE(game::Preferences::GetBool("reduce_motion", false));
  EXPECT_TRUE(h.Active("btnReduceMotionOn"));
  EXPECT_FALSE(h.Active("btnReduceMotionOff"));

  h.Load("AdSettingScene");
  h.Frames(1);
  EXPECT_TRUE(h.Active("btnReduceMotionOn")) << "shown as kept";
  h.Click("btnReduceMotionOn");
  EXPECT_FALSE(game::Preferences::GetBool("reduce_motion", true));
  EXPECT_TRUE(h.Active("btnReduceMotionOff"));
  EXPECT_EQ(SaveFiles(), saves);
}

}  // namespace
}  // namespace test_support
