// The new-plane panel inside the hangar: the four models, selection, the free
// first and second plane, the ad point for every further one, and closing.
#include "support/HangarFixture.h"

namespace hangar_test {
namespace {

using game::GameConfig;

class NewPlanePanelTest : public HangarTest {
 protected:
  // Loads the hangar afresh, so planes and wallet have to be set up before the call. A failed
  // ASSERT_ leaves just this helper, not the test that called it.
  void OpenPanel() {
    OpenHangar();
    ASSERT_TRUE(h.Click("BtnNewPlane"));
    h.Frames(1);
    ASSERT_TRUE(h.Active("NewPanelPanel"));
  }
  // Picks a model row (0..3) and presses OK.
  void Choose(int row) {
    // The row path starts with the panel because the hangar beneath has rows named item too.
    ASSERT_TRUE(h.Click("NewPanelPanel/item#" + std::to_string(row)));
    ASSERT_TRUE(h.Click("NewPanelPanel/BtnOK"));
  }
};

TEST_F(NewPlanePanelTest, ListsTheFourModelsUntintedWithTheirStatistics) {
  OpenPanel();
  ASSERT_EQ(Count("NewPanelPanel/item"), 4);
  const char* names[] = {"尖头飞机", "平头飞机", "燕式飞机", "翼式飞机"};
  for (int i = 0; i < 4; ++i) {
    std::string row = "NewPanelPanel/item#" + std::to_string(i);
    EXPECT_EQ(h.Text(row + "/TextName"), names[i]);
    auto* img = h.Find(row + "/Icon")->GetComponent<engine::Image>();
    ASSERT_TRUE(img->sprite) << i;
    EXPECT_EQ(img->sprite->path, "Images/Obj/FeiJi" + std::to_string(i + 1) + "/feiji" + std::to_string(i + 1));
    // Models carry no paint yet, so the icon stays white, unlike a hangar row, which takes the
    // plane's colour.
    EXPECT_EQ(img->color, engine::kWhite);
    EXPECT_EQ(RowColor(row), GameConfig::CBlueBlackTran);
  }
  std::string second = "NewPanelPanel/item#1/ItemValue/";
  EXPECT_EQ(h.Text(second + "SuDu/Value"), "0.8");
  EXPECT_EQ(h.Text(second + "ZhuanXiangSuDu/Value"), "1.1");
  EXPECT_EQ(h.Text(second + "NengHao/Value"), "1.5");
  EXPECT_EQ(h.Text(second + "ZhuanXiangNengHao/Value"), "0.9");
  EXPECT_EQ(h.Text(second + "MaxChuNeng/Value"), "200");
}

TEST_F(NewPlanePanelTest, OkWithoutAChoiceAsksForAModel) {
  OpenPanel();
  Sounds();
  h.Click("NewPanelPanel/BtnOK");
  EXPECT_EQ(Sounds(), Clips{"Music/alert"});
  EXPECT_EQ(Tip(), "请选择一种飞机类型！");
  EXPECT_EQ(TipColor(), GameConfig::CBlueBlackFull);
  // The message sits inside the panel, over it.
  EXPECT_TRUE(h.Active("NewPanelPanel/GameTipPanel"));
  EXPECT_EQ(RosterSize(), 0u);
}

TEST_F(NewPlanePanelTest, FirstAndSecondPlaneAreFree) {
  // Three ad points are at hand so that the unchanged 3 at the end proves that neither plane was
  // paid for.
  SetWallet(3, 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    OpenPanel();
    Sounds();
    Choose(round);
    // Two button clips and no alert: a question would have played the alert clip.
    EXPECT_EQ(Sounds(), (Clips{"Music/button", "Music/button"}));  // row, then OK
    EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
    h.Frames(1);
    EXPECT_FALSE(h.Active("NewPanelPanel"));
    EXPECT_EQ(h.Text("textFeiJiCount"), std::to_string(round + 1));
    EXPECT_EQ(Count("item"), round + 1);
  }
  auto roster = game::CommController::GetPlaneList();
  ASSERT_EQ(roster.size(), 2u);
  // Ids start at 1 when the roster is empty, and the second plane gets the next number.
  EXPECT_EQ(roster[0]->id, 1);
  EXPECT_EQ(roster[0]->leixing, 1);
  EXPECT_EQ(roster[0]->colorstring, GameConfig::white);
  EXPECT_EQ(roster[1]->id, 2);
  EXPECT_EQ(roster[1]->leixing, 2);
  EXPECT_EQ(Wallet().adcount, 3);
  EXPECT_FALSE(h.Active("zanwuitem"));
}

TEST_F(NewPlanePanelTest, ThirdPlaneCostsAnAdPointAfterAQuestion) {
  struct Case {
    const char* what;
    int adPoints;
    const char* answer;
    bool added;
    int adPointsAfter;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"yes with 3 ad points", 3, "BtnYes", true, 2, ""},
      {"yes with 0 ad points", 0, "BtnYes", false, 0,
       "很抱歉，您的广告点数量不足，请到首页->设置及广告栏目中获取广告！<br>给您添麻烦拉！"},
      {"no", 3, "BtnNo", false, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from exactly two planes, the number from which a further one has to be paid
    // for.
    game::DataManager::SavePlanData({});
    AddPlane(1);
    AddPlane(1);
    // The 7 stars must come through untouched, since the price is taken from the ad points.
    SetWallet(c.adPoints, 7);
    OpenPanel();
    h.Click("NewPanelPanel/item#2");
    Sounds();
    h.Click("NewPanelPanel/BtnOK");
    EXPECT_EQ(Sounds(), Clips{"Music/alert"});
    EXPECT_EQ(Question(), "给您添麻烦了！<br>第三架开始飞机需要消耗一个广告点，请问您是否使用？");
    EXPECT_EQ(RosterSize(), 2u) << "nothing is added before the answer";
    h.Click(c.answer);
    h.Frames(1);
    EXPECT_EQ(RosterSize(), c.added ? 3u : 2u);
    EXPECT_EQ(Wallet().adcount, c.adPointsAfter);
    EXPECT_EQ(Wallet().starcount, 7);
    EXPECT_EQ(Tip(), c.message);
    if (c.added) {
      EXPECT_EQ(game::CommController::GetPlaneList().back()->leixing, 3);
      EXPECT_EQ(game::CommController::GetPlaneList().back()->id, 3);
      EXPECT_FALSE(h.Active("NewPanelPanel"));
      EXPECT_EQ(h.Text("textFeiJiCount"), "3");
      EXPECT_EQ(Count("item"), 3);
    } else {
      // The panel stays open with its choice: a second OK asks again.
      EXPECT_TRUE(h.Active("NewPanelPanel"));
      EXPECT_EQ(RowColor("NewPanelPanel/item#2"), GameConfig::CBlueBlackFull);
      // The message lies over the panel, so it is closed before OK is pressed again. In the case
      // answered with no there is nothing to close.
      if (*c.message) CloseTip();
      // No row is clicked again here: the question can come up because the choice was kept.
      h.Click("NewPanelPanel/BtnOK");
      EXPECT_TRUE(h.Active("ConfirmDialogPanel"));
    }
  }
}

TEST_F(NewPlanePanelTest, TamperedWalletAddsNothingAndSaysSoInRed) {
  AddPlane(1);
  AddPlane(2);
  // Five points would pay for the plane, so the refusal comes from the tamper check and not from
  // an empty wallet.
  TamperWallet(5, 0);
  const std::string before = h.data().Read(kWalletFile);
  OpenPanel();
  Choose(0);
  Sounds();
  h.Click("BtnYes");
  // The alert belongs to the message, the other clip to the click on yes.
  EXPECT_EQ(Sounds(), (Clips{"Music/alert", "Music/button"}));
  h.Frames(1);
  EXPECT_EQ(Tip(), kTamper);
  EXPECT_EQ(TipColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(h.Active("NewPanelPanel"));
  EXPECT_EQ(RosterSize(), 2u);
  // The file must stay byte for byte as it was: the refused wallet is neither charged nor written
  // anew.
  EXPECT_EQ(h.data().Read(kWalletFile), before);
}

TEST_F(NewPlanePanelTest, TheSameModelTwiceMakesTwoPlanes) {
  // Two rounds stay within the free planes, so no question comes between OK and the new plane.
  for (int i = 0; i < 2; ++i) {
    OpenPanel();
    Choose(3);
    h.Frames(1);
  }
  auto roster = game::CommController::GetPlaneList();
  ASSERT_EQ(roster.size(), 2u);
  EXPECT_EQ(roster[0]->leixing, 4);
  EXPECT_EQ(roster[1]->leixing, 4);
  EXPECT_NE(roster[0]->id, roster[1]->id);
  EXPECT_EQ(h.Text("item#0/TextName"), "翼式飞机");
  EXPECT_EQ(h.Text("item#1/TextName"), "翼式飞机");
}

TEST_F(NewPlanePanelTest, ChoosingAThenBAddsB) {
  OpenPanel();
  h.Click("NewPanelPanel/item#0");
  h.Click("NewPanelPanel/item#2");
  EXPECT_EQ(RowColor("NewPanelPanel/item#0"), GameConfig::CBlueBlackTran);
  EXPECT_EQ(RowColor("NewPanelPanel/item#1"), GameConfig::CBlueBlackTran);
  EXPECT_EQ(RowColor("NewPanelPanel/item#2"), GameConfig::CBlueBlackFull);
  EXPECT_EQ(RowColor("NewPanelPanel/item#3"), GameConfig::CBlueBlackTran);
  h.Click("NewPanelPanel/BtnOK");
  // No frame runs before this check, so the plane is stored within the click on OK.
  ASSERT_EQ(RosterSize(), 1u);
  EXPECT_EQ(game::CommController::GetPlaneList()[0]->leixing, 3);
}

TEST_F(NewPlanePanelTest, ClosingLeavesTheHangarAsItWas) {
  AddPlane(1);
  AddPlane(2);
  OpenHangar();
  h.Click("item#1");
  // The selection is made once, before the loop, so it has to last through both closings.
  for (const char* how : {"button", "Escape"}) {
    SCOPED_TRACE(how);
    h.Click("BtnNewPlane");
    h.Frames(1);
    h.Click("NewPanelPanel/item#0");
    Sounds();
    if (std::string(how) == "button") {
      h.Click("BtnClose");
    } else {
      h.Key("Escape");  // closes the panel, not the hangar beneath it
    }
    EXPECT_EQ(Sounds(), Clips{"Music/button"});
    h.Frames(1);
    EXPECT_FALSE(h.Active("NewPanelPanel"));
    EXPECT_EQ(h.world().sceneName(), "ReadyScene");
    EXPECT_EQ(RosterSize(), 2u);
    EXPECT_EQ(RowColor("item#1"), GameConfig::CBlueBlackFull);
  }
  // The upgrade screen gets model 2, the hangar's own choice; the model clicked in the panel
  // before each closing has not replaced it.
  h.Click("BtnShengJi");
  EXPECT_EQ(game::GlobalManager::instance().plane->leixing, 2);
}

}  // namespace
}  // namespace hangar_test
