// Every screen, both dialogs, the tips and the demonstration video, walked in
// both languages: each text drawn must fit its rectangle in the game's font,
// as the window draws it at 540 x 960, at the smallest window, 405 x 720, and
// at the canvas's own size, as screenshots show it (shrunk to fit down to its
// floor size, never past its rectangle); and an
// English screen shows no Chinese character but the stored plane names that
// are not the game's own and the language control's "中文".
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Translate.h"
#include "game/Comm/CommController.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/GlobalManager.h"
#include "game/CommWidget/Dialogs.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/RunHintManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/TextFit.h"
#include "support/Harness.h"

namespace {

using platform_sdl::FitRequestOf;
using platform_sdl::FitText;

// A stored name the game does not know: shown as it is, in any language.
constexpr const char* kOwnName = "我的小飞机";

struct Window {
  int w, h;
};

// One run of every test below: the language code given to UseLanguage, and the window size in
// pixels from which Check takes its scale.
struct Walk {
  const char* language;
  Window window;
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.language << " " << w.window.w << "x" << w.window.h; }

// Decodes the UTF-8 by hand and stops at the first code point in the Chinese ranges.
bool HasChinese(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the sequence: 中 starts with E4, so it has 3 bytes.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte, and each following byte adds six more. For
    // 中 (E4 B8 AD) the value goes 4, then 0x138, then 0x4E2D.
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    // CJK ideographs and symbols, and the full-width forms (，！（）).
    if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
  }
  return false;
}

// Each test walks the game through the harness, running frames after every step, and calls Check
// on what was drawn last. Members are destroyed in reverse order, so the fonts close before the
// TtfGuard that was declared ahead of them.
class ScreenTexts : public ::testing::TestWithParam<Walk> {
 protected:
  platform_sdl::TtfGuard ttf;
  const platform_sdl::FontFace& face = platform_sdl::FindGameFont();
  std::map<int, platform_sdl::FontPtr> fonts;
  std::unique_ptr<test_support::Harness> h;
  int checked = 0;

  void SetUp() override {
    ASSERT_TRUE(face.found()) << face.error;
    // The catalogue folders have to be known before a language is chosen from them, and the
    // language is set before the harness exists, so that no screen is built in another one.
    engine::translate::SetCatalogFolders({VENTALOFT_BUILD_DIR "/locale"});
    ASSERT_TRUE(engine::translate::UseLanguage(GetParam().language));
    platform_ads::NetworkSettings ads;
    // With autoClose off the video stays at its end card, which the menu test checks and then
    // closes itself.
    ads.autoClose = false;
    platform_ads::ConfigureNetwork(ads);
    h = std::make_unique<test_support::Harness>();
    // The manager is one shared instance that outlives a test, so its settings are read afresh for
    // this one.
    game::GlobalManager::instance().settingData = game::DataManager::GetSettingData();
  }
  void TearDown() override {
    // The harness goes first, while the language and ad settings it ran with still hold. Then both
    // are put back, since they are shared by the whole process.
    h.reset();
    platform_ads::ConfigureNetwork({});
    engine::translate::UseLanguage("zh");
  }

  // FitText may ask for many sizes, so each is opened once and kept. The map owns the font, and
  // callers must not close it. A font that failed to open leaves a null entry and is tried again
  // at the next request.
  TTF_Font* Font(int size) {
    auto& f = fonts[size];
    if (!f) f.reset(TTF_OpenFontIndex(face.file.c_str(), size, face.index));
    return f.get();
  }

  // Every text of the frame drawn last, as the window would draw it.
  void Check(const std::string& screen) {
    const Walk& walk = GetParam();
    // The smaller ratio keeps the whole 1080 x 1920 canvas in the window: 540 x 960 gives 0.5, 405
    // x 720 gives 0.375.
    const float scale = std::min(walk.window.w / 1080.0f, walk.window.h / 1920.0f);
    int texts = 0;
    for (const engine::DrawItem& item : h->drawn().items) {
      const auto* t = std::get_if<engine::DrawText>(&item.what);
      // Items that are not text, empty strings and fully transparent texts show nothing, so they
      // are neither measured nor counted.
      if (!t || t->text.empty() || t->color.a <= 0) continue;
      ++texts;
      platform_sdl::TextFit fit = FitText(FitRequestOf(*t, scale), [this](int s) { return Font(s); });
      auto req = FitRequestOf(*t, scale);
      EXPECT_TRUE(fit.fits) << screen << ": \"" << t->text << "\" takes " << fit.w << "x" << fit.h << " at "
                            << fit.pixelSize << " px in its " << req.boxWidth << "x" << req.boxHeight << " box";
      // The two exceptions must match the whole text. A longer English sentence with the stored
      // name inside it would still be reported.
      if (std::string(walk.language) == "en" && t->text != kOwnName && t->text != "中文") {
        EXPECT_FALSE(HasChinese(t->text)) << screen << ": \"" << t->text << "\" on an English screen";
      }
    }
    // Without this a screen that failed to appear would pass, having no text to fail on.
    EXPECT_GT(texts, 0) << screen << " drew no text";
    ++checked;
    // VENTALOFT_TEXT_SHOTS=DIR: a picture of each screen checked, to look at.
    if (const char* dir = std::getenv("VENTALOFT_TEXT_SHOTS"); dir && walk.window.w == 540) {
      // The test's name ends in a slash and its parameters, which would make a bad file name, so
      // it is cut there. The file name holds the language but no window size, so pictures are
      // taken at one width only; otherwise the sizes would overwrite each other.
      std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      test = test.substr(0, test.find('/'));
      std::string file = std::string(dir) + "/" + walk.language + "-" + test + "-" + std::to_string(checked) + ".png";
      platform_sdl::RenderToPng(h->drawn(), VENTALOFT_BUILD_DIR "/assets", file);
    }
  }

  // Saves the wallet as the game stores it, so call it before loading the screen that is to show
  // it.
  void SetWallet(int adcount, int starcount) {
    game::TAdLiBaoSetting w;
    w.adlibaomodel.adcount = adcount;
    w.adlibaomodel.starcount = starcount;
    ASSERT_TRUE(game::DataManager::SaveAdLiBaoSettingData(w));
  }
  // Kinds count from 1 and the list from 0, hence the minus one; a kind outside the list makes
  // at() throw. A name of its own is set after the plane is added, so it takes a second save. The
  // id returned is what GetPlane takes.
  int AddPlane(int leixing, const std::string& name = "") {
    game::PlanePtr model = game::GameConfig::GetDeafultPlaneList().at(leixing - 1);
    game::CommController::AddPlane(*model);
    if (!name.empty()) {
      model->name = name;
      game::CommController::SavePlane(*model);
    }
    return model->id;
  }
  // A failed assertion here leaves only this helper, not the test that called it. Asking for the
  // panel first makes a missing tip show up as such.
  void CloseTip() {
    ASSERT_TRUE(h->Active("GameTipPanel"));
    h->Click("GameTipPanel/BtnOk");
    h->Frames(2);
  }
};

TEST_P(ScreenTexts, MenuAndSettingsWithTheAdsAndTheDemonstrationVideo) {
  h->Load("MenuScene");
  h->Frames(2);
  Check("menu");
  h->Click("BtnQuit");
  h->Frames(2);
  ASSERT_TRUE(h->Active("ConfirmDialogPanel"));
  Check("menu, quit (dialog)");
  h->Click("ConfirmDialogPanel/BtnNo");
  h->Frames(2);
  h->Click("BtnAdSetting");
  h->Frames(2);
  Check("settings");
  h->Click("btnAdOff");
  h->Wait(1);
  Check("settings, the ads started (tip)");
  CloseTip();
  Check("settings, the ads ready");
  h->Click("btnAdOn");
  // The waits follow the video's own timing: the skip button must be up after 2.8 s, and the end
  // card after the further 0.5 s and 8 s below. A change to that timing needs new waits here.
  h->Wait(2.8f);
  ASSERT_TRUE(h->Active("AdVideo/BtnSkip"));
  Check("demonstration video");
  h->Click("AdVideo/BtnAdBar");
  h->Wait(0.5f);
  Check("demonstration video, downloading");
  h->Wait(8);
  ASSERT_TRUE(h->Active("AdVideo/EndCard/BtnClose"));
  Check("demonstration video, end card");
  h->Click("AdVideo/EndCard/BtnClose");
  h->Frames(2);
  Check("settings, an ad point earned (tip)");
  CloseTip();
  Check("settings, the reward's status line");
}

TEST_P(ScreenTexts, HangarNewPlanePanelAndDialogs) {
  h->Load("ReadyScene");
  h->Frames(2);
  Check("hangar, empty");
  h->Click("BtnNewPlane");
  h->Frames(2);
  Check("new-plane panel");
  h->Click("NewPanelPanel/BtnOK");
  h->Frames(2);
  Check("new-plane panel, no model chosen (tip)");
  CloseTip();
  h->Click("NewPanelPanel/BtnClose");
  h->Frames(2);
  // The planes are added behind the screen's back, so the scene is loaded again to list them. The
  // fifth has the same kind as the second but a stored name, which stays Chinese on the English
  // screen.
  for (int leixing : {1, 2, 3, 4}) AddPlane(leixing);
  AddPlane(2, kOwnName);
  h->Load("ReadyScene");
  h->Frames(2);
  Check("hangar, five planes");
  h->Click("BtnNewPlane");
  h->Frames(2);
  h->Click("NewPanelPanel/item#0");
  h->Click("NewPanelPanel/BtnOK");
  h->Frames(2);
  Check("new-plane panel, a third plane asks for an ad point (dialog)");
  // No wallet was filled in this test, so agreeing to pay leads to the tip about too few points.
  h->Click("ConfirmDialogPanel/BtnYes");
  h->Frames(2);
  Check("new-plane panel, too few ad points (tip)");
  CloseTip();
  h->Click("NewPanelPanel/BtnClose");
  h->Frames(2);
  h->Click("FeiJiList/item#1");
  h->Click("BtnDelete");
  h->Frames(2);
  Check("hangar, delete (dialog)");
  h->Click("ConfirmDialogPanel/BtnNo");
  h->Frames(2);
}

TEST_P(ScreenTexts, UpgradeScreenAndItsMessages) {
  // The upgrade screen shows the plane held by the manager, so the plane and the wallet are both
  // set before the scene loads.
  game::GlobalManager::instance().plane = game::CommController::GetPlane(AddPlane(3, kOwnName));
  SetWallet(0, 0);
  h->Load("ShengJiScene");
  h->Frames(2);
  Check("upgrade");
  h->Click("BtnShengJiSuDu");
  h->Frames(2);
  Check("upgrade, too few stars (tip)");
  CloseTip();
  game::GlobalManager::instance().plane = game::CommController::GetPlane(AddPlane(1));
  // The first half needed an empty wallet to be refused; now 5000 stars let the same kind of click
  // buy an upgrade.
  SetWallet(0, 5000);
  h->Load("ShengJiScene");
  h->Frames(2);
  h->Click("BtnShengJiZhuanXiang");
  h->Frames(2);
  Check("upgrade, one bought");
  h->Click("ColorList/item#2");
  h->Frames(2);
  Check("upgrade, repaint (dialog)");
  h->Click("ConfirmDialogPanel/BtnNo");
  h->Frames(2);
  h->Click("ColorList/item#0");
  h->Frames(2);
  Check("upgrade, the paint it has (tip)");
  CloseTip();
}

TEST_P(ScreenTexts, RunPausePanelAndEndPanels) {
  game::GlobalManager::instance().plane = game::CommController::GetPlane(AddPlane(1));
  SetWallet(0, 0);
  // The flag is shared by all runs. It must be on while the scene loads, and is turned off again
  // so that the second run further down starts without the card.
  game::RunHintManager::enabled = true;  // a player's first run, in a window
  h->Load("GameScene");
  h->Frames(2);
  game::RunHintManager::enabled = false;
  ASSERT_TRUE(h->Active("RunHintPanel"));
  Check("run, the first-run hint card");
  h->Click("RunHintPanel/BtnOk");
  h->Frames(2);
  game::GameSceneManager* run = game::GameSceneManager::instance();
  ASSERT_NE(run, nullptr);
  Check("run");
  // Putting the timer at its limit brings the crosswind on within the next frames, with no real
  // wait.
  run->hengfengjishi = run->hengfengcd;
  h->Frames(2);
  ASSERT_TRUE(h->Active("hengfengPanel"));
  Check("run, a crosswind coming");
  h->Click("BtnPause");
  h->Frames(2);
  Check("pause panel");
  h->Click("BtnGoOn");
  h->Frames(2);
  // Solves for the time at which time x speed x 8 comes to 10000.3, just past 10000, whatever the
  // plane's speed. At a speed of 10 that is about 125 s.
  run->gamejishi = 10000.3f / (run->planespeed * 8.0f);
  run->youhaojishi = 0;
  run->starcount = 123;
  h->Frames(1);
  h->Wait(2.2f);
  ASSERT_TRUE(h->Active("EndPanel"));
  Check("end panel, won");
  h->Click("BtnFanBei");
  h->Frames(2);
  Check("end panel, doubling (dialog)");
  h->Click("ConfirmDialogPanel/BtnYes");
  h->Frames(2);
  Check("end panel, too few ad points (tip)");
  CloseTip();
  h->Load("GameScene");
  h->Frames(2);
  // The pointer from the first run must not be used after the new load, so the manager is fetched
  // again.
  run = game::GameSceneManager::instance();
  ASSERT_NE(run, nullptr);
  // With no energy left the run is lost, and the end panel has to be up within three frames.
  run->planecurrentnengliang = 0;
  h->Frames(3);
  ASSERT_TRUE(h->Active("EndPanel"));
  Check("end panel, lost");
}

TEST_P(ScreenTexts, TheRedMessagesAboutThePlayersData) {
  h->Load("AdSettingScene");
  h->Frames(2);
  // The reference holds as long as this scene stays loaded, so none of the messages below may load
  // another.
  engine::GameObject& canvas = *h->Find("GameCanvas");
  const std::vector<std::pair<std::string, std::function<void()>>> messages = {
      {"tamper", [&] { game::dialogs::ShowTamper(canvas); }},
      {"wallet unreadable", [&] { game::dialogs::ShowWalletUnreadable(canvas); }},
      {"save failed", [&] { game::dialogs::ShowSaveFailed(canvas); }},
      {"run not recorded",
       [&] {
         game::dialogs::ShowRed(
             canvas, engine::Tr("很抱歉，存档保存失败！<br>本局成绩没能完整记录。<br>请检查磁盘空间和存档目录的权限。"));
       }},
      {"files kept aside", [&] {
         std::string text = engine::Tr("有存档文件无法读取，已原样另存为：{files}<br>游戏已用能读取的数据和默认数据继续。");
         // The 7 is the length of "{files}". Every translation has to keep that mark: if find
         // fails, replace throws std::out_of_range.
         text.replace(text.find("{files}"), 7, "tPlaenFor333.tq.corrupt-20261225-043000");
         game::dialogs::ShowRed(canvas, text);
       }}};
  for (const auto& [what, show] : messages) {
    show();
    h->Frames(2);
    Check(what + " (red message)");
    // All the messages use the same tip panel, so each is closed before the next is shown.
    CloseTip();
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, ScreenTexts,
                         ::testing::Values(Walk{"zh", {540, 960}}, Walk{"en", {540, 960}}, Walk{"zh", {405, 720}},
                                           Walk{"en", {405, 720}}, Walk{"zh", {1080, 1920}},
                                           Walk{"en", {1080, 1920}}),
                         [](const auto& info) {
                           // Gives names such as en_540x960. GoogleTest allows only letters,
                           // digits and underscores in them, and they must differ between the
                           // walks.
                           return std::string(info.param.language) + "_" + std::to_string(info.param.window.w) + "x" +
                                  std::to_string(info.param.window.h);
                         });

}  // namespace
