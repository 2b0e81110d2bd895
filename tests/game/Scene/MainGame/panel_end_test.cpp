// The end panel of a run, driven through the real "GameScene": the booking of
// the distance and the stars, the won and lost panels, doubling for an ad
// point, and the two mended faults (a wallet that fails its check, the run's
// plane gone from the roster).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "engine/DrawList.h"
#include "engine/FileIO.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "game/Comm/CommController.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "game/Scene/MainGame/EndPanelManager.h"
#include "panel_fixture.h"

namespace {

using panel_test::kRosterFile;
using panel_test::kWalletFile;

const char* const kTamper = "可能存在篡改游戏数据，导致游戏错乱！";
const char* const kNoAdPoints = "很抱歉，您的广告点数量不足，请到首页->设置及广告栏目中获取广告！<br>给您添麻烦拉！";

class EndPanelTest : public panel_test::RunFixture {
 protected:
  game::EndPanelManager* Panel() {
    engine::GameObject* o = h.Find("EndPanel");
    return o ? o->GetComponent<game::EndPanelManager>() : nullptr;
  }

  // Doubling: the button, then the dialog's answer.
  void Double(const std::string& answer) {
    ASSERT_TRUE(h.Click("EndPanel/BtnFanBei"));
    ASSERT_TRUE(h.Active("ConfirmDialogPanel"));
    ASSERT_TRUE(h.Click("ConfirmDialogPanel/" + answer));
    h.Frames(1);
  }

  // Spoils the wallet's digest, as an edit of the file by hand would.
  void TamperWallet() {
    std::string f = h.data().Read(kWalletFile);
    auto at = f.find("\"key\":\"");
    ASSERT_NE(at, std::string::npos);
    for (size_t i = at + 7; i < at + 7 + 16; ++i) f[i] = static_cast<char>(std::toupper(f[i]));
    h.data().Write(kWalletFile, f);
    ASSERT_FALSE(game::DataManager::GetAdLiBaoSettingData());
  }
};

TEST_F(EndPanelTest, LostRunBooksDistanceAndStarsOnceAndShowsTheLostPanel) {
  int id = ChoosePlane(5000, 3000, "Green");
  SetWallet(3, 100);
  StartRun();
  EndRun(2345, 17);

  game::PlanePtr stored = game::CommController::GetPlane(id);
  ASSERT_TRUE(stored);
  EXPECT_FLOAT_EQ(stored->leijilicheng, 7345);
  EXPECT_FLOAT_EQ(stored->maxlicheng, 3000);
  EXPECT_EQ(Wallet().starcount, 117);
  EXPECT_EQ(Wallet().adcount, 3);

  EXPECT_EQ(h.Text("EndPanel/textBenCiLiCheng"), "2345");
  EXPECT_EQ(h.Text("EndPanel/textAllLiCheng"), "7345");
  EXPECT_EQ(h.Text("EndPanel/textStarCount"), "17");
  EXPECT_TRUE(h.Active("EndPanel/lostPanel"));
  EXPECT_FALSE(h.Active("EndPanel/winPanel"));

  // The plane's picture in its paint colour.
  engine::GameObject* icon = h.Find("EndPanel/icon");
  ASSERT_NE(icon, nullptr);
  auto* img = icon->GetComponent<engine::Image>();
  ASSERT_TRUE(img && img->sprite);
  EXPECT_EQ(img->sprite->path, "Images/Obj/FeiJi1/feiji1");
  EXPECT_EQ(img->color, game::GameConfig::Cgreen);

  // The hangar and the next run see the booked figures.
  ASSERT_TRUE(game::GlobalManager::instance().plane);
  EXPECT_FLOAT_EQ(game::GlobalManager::instance().plane->leijilicheng, 7345);

  // Neither more frames nor another refresh books the run again.
  h.Wait(1);
  Panel()->InitView();
  EXPECT_FLOAT_EQ(game::CommController::GetPlane(id)->leijilicheng, 7345);
  EXPECT_EQ(Wallet().starcount, 117);
  EXPECT_EQ(h.Text("EndPanel/textAllLiCheng"), "7345");
}

// The labels a list of draw items shows.
std::vector<std::string> Labels(const std::vector<engine::DrawItem>& items) {
  std::vector<std::string> out;
  for (const engine::DrawItem& item : items)
    if (const auto* t = std::get_if<engine::DrawText>(&item.what)) out.push_back(t->text);
  return out;
}

// The panel is made hidden when the run starts, so that the window can make
// its pictures and labels while the run goes: then, in the very frame the
// run ends, it shows the booked run, over everything the run made since.
TEST_F(EndPanelTest, WaitsHiddenThroughTheRunAndShowsTheBookedRunInTheFrameTheRunEnds) {
  ChoosePlane(5000, 3000, "Green");
  SetWallet(3, 100);
  StartRun();
  h.Frames(2);
  EXPECT_FALSE(h.Active("EndPanel"));
  using ::testing::Contains;
  using ::testing::Not;
  EXPECT_THAT(Labels(h.drawn().ahead), Contains("能量耗尽，飞行结束"));  // both verdicts, hidden ones too
  EXPECT_THAT(Labels(h.drawn().ahead), Contains("飞完全程，太棒了！"));
  EXPECT_THAT(Labels(h.drawn().items), Not(Contains("再飞一次")));
  // Its plane is the run's already.
  bool planeAhead = false;
  for (const engine::DrawItem& item : h.drawn().ahead)
    if (const auto* s = std::get_if<engine::DrawSprite>(&item.what))
      planeAhead |= s->sprite && s->sprite->path == "Images/Obj/FeiJi1/feiji1" && s->color == game::GameConfig::Cgreen;
  EXPECT_TRUE(planeAhead);

  // Something the run makes after the panel (a flying star icon).
  game::GameSceneManager& run = Run();
  run.GetStar({0, 0});
  FlyTo(2345, 17, 0);  // the energy is gone in this frame

  ASSERT_TRUE(h.Active("EndPanel"));
  const std::vector<std::string> shown = Labels(h.drawn().items);
  EXPECT_THAT(shown, Contains("能量耗尽，飞行结束"));
  EXPECT_THAT(shown, Contains("2345"));
  EXPECT_THAT(shown, Contains("7345"));
  EXPECT_THAT(shown, Not(Contains("飞完全程，太棒了！")));
  EXPECT_THAT(Labels(h.drawn().ahead), Not(Contains("能量耗尽，飞行结束")));  // shown now, no longer ahead
  EXPECT_THAT(Labels(h.drawn().ahead), Not(Contains("飞完全程，太棒了！")));
  EXPECT_EQ(Wallet().starcount, 117);
  engine::GameObject* panel = h.Find("EndPanel");
  EXPECT_EQ(panel->siblingIndex(), panel->parent()->childCount() - 1);
}

// The panel is chosen by the distance alone; the longest run is raised only
// when beaten.
struct VerdictCase {
  const char* what;
  int licheng;
  bool outOfEnergy;
  float maxBefore;
  bool won;
  float maxAfter;
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.what; }

class EndPanelVerdictTest : public EndPanelTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(EndPanelVerdictTest, WonOrLostByDistance) {
  const VerdictCase& c = GetParam();
  int id = ChoosePlane(1000, c.maxBefore);
  SetWallet(0, 0);
  StartRun();
  EndRun(c.licheng, 4, c.outOfEnergy);

  EXPECT_EQ(h.Active("EndPanel/winPanel"), c.won);
  EXPECT_EQ(h.Active("EndPanel/lostPanel"), !c.won);
  game::PlanePtr stored = game::CommController::GetPlane(id);
  ASSERT_TRUE(stored);
  EXPECT_FLOAT_EQ(stored->maxlicheng, c.maxAfter);
  EXPECT_FLOAT_EQ(stored->leijilicheng, 1000.0f + static_cast<float>(c.licheng));
  EXPECT_EQ(h.Text("EndPanel/textBenCiLiCheng"), std::to_string(c.licheng));
  EXPECT_EQ(Wallet().starcount, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EndPanelVerdictTest,
    ::testing::Values(VerdictCase{"reaches 10000 with energy left", 10000, false, 3000, true, 10000},
                      VerdictCase{"a little beyond, a longer best run kept", 10007, false, 20000, true, 20000},
                      VerdictCase{"energy gone in the frame 10000 is reached", 10000, true, 3000, true, 10000},
                      VerdictCase{"9999 is lost and is the new best run", 9999, true, 3000, false, 9999}));

TEST_F(EndPanelTest, ZeroStarsLeaveTheWalletAsItWasAndDoublingStillCostsAPoint) {
  ChoosePlane(0, 0);
  SetWallet(2, 40);
  StartRun();
  EndRun(300, 0);
  EXPECT_EQ(Wallet().starcount, 40);
  EXPECT_EQ(h.Text("EndPanel/textStarCount"), "0");

  Double("BtnYes");
  EXPECT_EQ(Wallet().adcount, 1);
  EXPECT_EQ(Wallet().starcount, 40);
}

TEST_F(EndPanelTest, DoublingTwiceWithThreeAdPoints) {
  ChoosePlane(0, 0);
  SetWallet(3, 500);
  StartRun();
  EndRun(2345, 17);
  ASSERT_EQ(Wallet().starcount, 517);

  const int alertsBefore = CountOneShots("Music/alert");
  const int clicksBefore = CountOneShots("Music/button");
  Double("BtnYes");
  Double("BtnYes");
  EXPECT_EQ(Wallet().starcount, 500 + 17 + 17 + 17);
  EXPECT_EQ(Wallet().adcount, 1);
  // The panel keeps showing the run's own stars; the button stays.
  EXPECT_EQ(h.Text("EndPanel/textStarCount"), "17");
  EXPECT_TRUE(h.Active("EndPanel/BtnFanBei"));
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  // Each question comes with the alert, each accepted doubling with two clicks
  // (the doubling's own, then the dialog's).
  EXPECT_EQ(CountOneShots("Music/alert") - alertsBefore, 2);
  EXPECT_EQ(CountOneShots("Music/button") - clicksBefore, 4);
}

TEST_F(EndPanelTest, DoublingWithoutAdPointsExplainsAndChangesNothing) {
  ChoosePlane(0, 0);
  SetWallet(0, 60);
  StartRun();
  EndRun(800, 9);
  const std::string walletFile = h.data().Read(kWalletFile);
  const int alertsBefore = CountOneShots("Music/alert");

  Double("BtnYes");
  EXPECT_EQ(h.data().Read(kWalletFile), walletFile);
  EXPECT_EQ(Wallet().starcount, 69);
  EXPECT_EQ(Wallet().adcount, 0);
  ASSERT_TRUE(h.Active("EndPanel/GameTipPanel"));
  EXPECT_EQ(h.Text("GameTipPanel/textDialogTitie"), "游戏提示");
  EXPECT_EQ(h.Text("GameTipPanel/TextDialogContent"), kNoAdPoints);
  EXPECT_EQ(h.Find("GameTipPanel/TextDialogContent")->GetComponent<engine::Text>()->color,
            game::GameConfig::CBlueBlackFull);
  EXPECT_EQ(CountOneShots("Music/alert") - alertsBefore, 2);  // the question, then the refusal
}

TEST_F(EndPanelTest, DoublingAnsweredNoOnlyClosesTheDialog) {
  ChoosePlane(0, 0);
  SetWallet(3, 60);
  StartRun();
  EndRun(800, 9);
  const std::string walletFile = h.data().Read(kWalletFile);
  const int clicksBefore = CountOneShots("Music/button");

  Double("BtnNo");
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  EXPECT_FALSE(h.Active("GameTipPanel"));
  EXPECT_EQ(h.data().Read(kWalletFile), walletFile);
  EXPECT_EQ(CountOneShots("Music/button") - clicksBefore, 1);
}

// A wallet that fails its check: the distances are booked, no star is, the
// red message says why; doubling shows the same and spends nothing.
TEST_F(EndPanelTest, TamperedWalletStillBooksTheDistanceAndRefusesTheStars) {
  int id = ChoosePlane(5000, 3000);
  SetWallet(3, 100);
  StartRun();
  TamperWallet();
  const std::string walletFile = h.data().Read(kWalletFile);
  EndRun(2345, 17);

  EXPECT_FLOAT_EQ(game::CommController::GetPlane(id)->leijilicheng, 7345);
  EXPECT_EQ(h.data().Read(kWalletFile), walletFile);
  EXPECT_EQ(h.Text("EndPanel/textStarCount"), "-") << "stars that were not booked are not shown as booked";
  EXPECT_EQ(h.Text("EndPanel/textAllLiCheng"), "7345");
  EXPECT_TRUE(h.Active("EndPanel/lostPanel"));
  ASSERT_TRUE(h.Active("EndPanel/GameTipPanel"));
  EXPECT_EQ(h.Text("GameTipPanel/TextDialogContent"), kTamper);
  EXPECT_EQ(h.Find("GameTipPanel/TextDialogContent")->GetComponent<engine::Text>()->color,
            (engine::Color{1, 0, 0, 1}));

  ASSERT_TRUE(h.Click("GameTipPanel/BtnOk"));
  h.Frames(1);
  ASSERT_FALSE(h.Active("GameTipPanel"));
  ASSERT_TRUE(h.Click("EndPanel/BtnFanBei"));
  h.Frames(1);
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  ASSERT_TRUE(h.Active("EndPanel/GameTipPanel"));
  EXPECT_EQ(h.Text("GameTipPanel/TextDialogContent"), kTamper);
  EXPECT_EQ(h.data().Read(kWalletFile), walletFile);
}

// The wallet turns bad while the doubling question is open.
TEST_F(EndPanelTest, WalletSpoiledDuringTheQuestionSpendsNothing) {
  ChoosePlane(0, 0);
  SetWallet(3, 100);
  StartRun();
  EndRun(500, 5);
  ASSERT_TRUE(h.Click("EndPanel/BtnFanBei"));
  TamperWallet();
  const std::string walletFile = h.data().Read(kWalletFile);
  ASSERT_TRUE(h.Click("ConfirmDialogPanel/BtnYes"));
  h.Frames(1);
  EXPECT_EQ(h.data().Read(kWalletFile), walletFile);
  ASSERT_TRUE(h.Active("EndPanel/GameTipPanel"));
  EXPECT_EQ(h.Text("GameTipPanel/TextDialogContent"), kTamper);
}

// The run's plane edited away while the run was on: no roster write, the
// run's own figures on the panel, and "again" goes to the hangar.
TEST_F(EndPanelTest, PlaneGoneFromTheRosterWritesNoRosterAndAgainLeadsToTheHangar) {
  int id = ChoosePlane(5000, 3000, "Blue");
  SetWallet(3, 100);
  StartRun();
  game::CommController::DeletePlane(*game::CommController::GetPlane(id));
  const std::string roster = h.data().Read(kRosterFile);
  EndRun(2345, 17);

  EXPECT_EQ(h.data().Read(kRosterFile), roster);
  EXPECT_FALSE(game::CommController::GetPlane(id));
  EXPECT_EQ(h.Text("EndPanel/textBenCiLiCheng"), "2345");
  EXPECT_EQ(h.Text("EndPanel/textAllLiCheng"), "7345");
  EXPECT_EQ(h.Text("EndPanel/textStarCount"), "17");
  EXPECT_TRUE(h.Active("EndPanel/lostPanel"));
  EXPECT_TRUE(h.Active("EndPanel/icon"));
  EXPECT_EQ(h.Find("EndPanel/icon")->GetComponent<engine::Image>()->color, game::GameConfig::Cblue);
  EXPECT_EQ(Wallet().starcount, 117);  // the wallet is fine: the stars are booked
  EXPECT_FALSE(game::GlobalManager::instance().plane);

  // Straight to the hangar, not through a run started without a plane.
  ASSERT_TRUE(h.Click("EndPanel/BtnAgain"));
  EXPECT_EQ(h.world().sceneName(), "ReadyScene");
}

TEST_F(EndPanelTest, AgainStartsAFreshRunWithTheBookedPlane) {
  int id = ChoosePlane(5000, 3000);
  StartRun();
  EndRun(2345, 17);

  ASSERT_TRUE(h.Click("EndPanel/BtnAgain"));
  h.Frames(2);
  EXPECT_EQ(h.world().sceneName(), "GameScene");
  game::GameSceneManager* fresh = game::GameSceneManager::instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->isEnd);
  EXPECT_FALSE(h.Active("EndPanel"));
  EXPECT_LT(fresh->planelicheng, 10);
  ASSERT_TRUE(game::GlobalManager::instance().plane);
  EXPECT_EQ(game::GlobalManager::instance().plane->id, id);
  EXPECT_FLOAT_EQ(game::GlobalManager::instance().plane->leijilicheng, 7345);
}

TEST_F(EndPanelTest, BackLeadsToTheMenu) {
  ChoosePlane(0, 0);
  StartRun();
  EndRun(100, 1);
  ASSERT_TRUE(h.Click("EndPanel/BtnBack"));
  h.Frames(2);
  EXPECT_EQ(h.world().sceneName(), "MenuScene");
}

// The end panel covers the run's pause button, so an ended run cannot be
// "resumed" through the pause panel behind it.
TEST_F(EndPanelTest, PauseButtonIsOutOfReachOnceTheRunHasEnded) {
  ChoosePlane(0, 0);
  StartRun();
  EndRun(100, 1);
  h.Click("BtnPause");
  h.Frames(1);
  EXPECT_FALSE(h.Active("PausePanel"));
  EXPECT_TRUE(Run().isPause);
  EXPECT_TRUE(Run().isEnd);
}

}  // namespace

namespace {

int FullDisk(const std::string&) { return ENOSPC; }

// A disk that takes no write at the end of a run: nothing is booked, the panel
// shows the figures as stored instead of stars it could not book, says so in
// red, and the doubling spends nothing.
TEST_F(EndPanelTest, ABookingThatCannotBeSavedSaysSo) {
  int id = ChoosePlane(5000, 3000);
  SetWallet(3, 100);
  StartRun();
  const std::string roster = h.data().Read(kRosterFile), wallet = h.data().Read(kWalletFile);
  engine::SetWriteFaultForTesting(FullDisk);
  EndRun(2345, 17);
  engine::SetWriteFaultForTesting(nullptr);

  EXPECT_EQ(h.data().Read(kRosterFile), roster);
  EXPECT_EQ(h.data().Read(kWalletFile), wallet);
  EXPECT_FLOAT_EQ(game::CommController::GetPlane(id)->leijilicheng, 5000);
  EXPECT_EQ(h.Text("EndPanel/textStarCount"), "-");
  EXPECT_EQ(h.Text("EndPanel/textAllLiCheng"), "5000");
  ASSERT_TRUE(h.Active("EndPanel/GameTipPanel"));
  EXPECT_NE(h.Text("GameTipPanel/TextDialogContent").find("本局成绩没能完整记录"), std::string::npos);
  EXPECT_EQ(h.Find("GameTipPanel/TextDialogContent")->GetComponent<engine::Text>()->color,
            (engine::Color{1, 0, 0, 1}));
  ASSERT_TRUE(Panel()->saveFailed());

  ASSERT_TRUE(h.Click("GameTipPanel/BtnOk"));
  h.Frames(1);
  ASSERT_TRUE(h.Click("EndPanel/BtnFanBei"));
  h.Frames(1);
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  EXPECT_NE(h.Text("GameTipPanel/TextDialogContent").find("存档保存失败"), std::string::npos);
  EXPECT_EQ(h.data().Read(kWalletFile), wallet);
}

}  // namespace
