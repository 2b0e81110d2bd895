// The hangar through its real scene: the header, the rows, selection, start,
// upgrade and delete, and what it shows after the new-plane panel and the
// upgrade screen.
#include "support/HangarFixture.h"

#include "engine/UiSystem.h"
#include "game/Scene/ReadyScene/ReadySceneManager.h"

namespace hangar_test {
namespace {

using game::GameConfig;

TEST_F(HangarTest, HeaderTruncatesTheBestDistanceAndCountsThePlanes) {
  AddPlane(1, [](game::Plane& p) { p.maxlicheng = 5.9f; });
  AddPlane(2, [](game::Plane& p) { p.maxlicheng = 3.2f; });
  OpenHangar();
  // The header takes the best of all planes, 5.9 over 3.2, and cuts the fraction off instead of
  // rounding to 6.
  EXPECT_EQ(h.Text("textMaxLiCheng"), "5");
  EXPECT_EQ(h.Text("textFeiJiCount"), "2");
  EXPECT_EQ(Count("item"), 2);
  EXPECT_FALSE(h.Active("zanwuitem"));
}

TEST_F(HangarTest, RowsShowEachPlaneInRosterOrderInTheFloatFormat) {
  // Model 3 is added before model 1, so rows sorted by model would fail the checks below.
  AddPlane(3, [](game::Plane& p) {
    p.colorstring = GameConfig::fen;
    p.leijilicheng = 1234.5f;
    p.maxlicheng = 12345678.0f;
    // Seven significant digits are shown, so 2.8999994 becomes 2.899999 and 12345678 goes to
    // exponent form, while the header prints the same distance as a whole number in full.
    p.speed = 2.8999994f;
  });
  AddPlane(1);
  OpenHangar();
  EXPECT_EQ(h.Text("item#0/TextName"), "燕式飞机");
  EXPECT_EQ(h.Text("item#0/LeiJiLiCheng/Value"), "1234.5");
  EXPECT_EQ(h.Text("item#0/ItemValue/SuDu/Value"), "2.899999");
  EXPECT_EQ(h.Text("item#0/ItemValue/ZhuanXiangSuDu/Value"), "2.2");
  EXPECT_EQ(h.Text("item#0/ItemValue/NengHao/Value"), "1");
  EXPECT_EQ(h.Text("item#0/ItemValue/ZhuanXiangNengHao/Value"), "0.4");
  EXPECT_EQ(h.Text("item#0/ItemValue/MaxChuNeng/Value"), "100");
  EXPECT_EQ(h.Text("item#0/ItemValue/MaxLiCheng/Value"), "1.234568E+07");
  EXPECT_EQ(h.Text("textMaxLiCheng"), "12345678");

  engine::GameObject* icon = h.Find("item#0/Icon");
  auto* img = icon->GetComponent<engine::Image>();
  ASSERT_TRUE(img->sprite);
  EXPECT_EQ(img->sprite->path, "Images/Obj/FeiJi3/feiji3");
  EXPECT_EQ(img->color, GameConfig::Cfen);
  EXPECT_EQ(h.Text("item#1/TextName"), "尖头飞机");
  EXPECT_EQ(h.Find("item#1/Icon")->GetComponent<engine::Image>()->color, GameConfig::Cwhite);
  // No row is marked until one is clicked.
  EXPECT_EQ(RowColor("item#0"), GameConfig::CBlueBlackTran);
  EXPECT_EQ(RowColor("item#1"), GameConfig::CBlueBlackTran);
}

TEST_F(HangarTest, APlaneWithoutPictureStillGetsItsRow) {
  AddPlane(1);
  auto roster = game::CommController::GetPlaneList();
  // No picture exists at this path: the icon stays without a sprite, but the rest of the row must
  // still be built.
  roster[0]->url = "FeiJi9/none";
  game::DataManager::SavePlanData(roster);
  OpenHangar();
  EXPECT_EQ(Count("item"), 1);
  EXPECT_EQ(h.Find("item#0/Icon")->GetComponent<engine::Image>()->sprite, nullptr);
  EXPECT_EQ(h.Text("item#0/TextName"), "尖头飞机");
}

TEST_F(HangarTest, EmptyHangarShowsThePlaceholderAndAsksForAPlane) {
  OpenHangar();
  EXPECT_TRUE(h.Active("zanwuitem"));
  EXPECT_EQ(Count("item"), 0);
  EXPECT_EQ(h.Text("textMaxLiCheng"), "0");
  EXPECT_EQ(h.Text("textFeiJiCount"), "0");
  // Sounds() hands over the clips heard since its last call, so a call whose result is dropped
  // clears what opening or closing has played.
  Sounds();
  for (const char* button : {"BtnStart", "BtnShengJi", "BtnDelete"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(h.Click(button));
    EXPECT_EQ(Tip(), "请选择一架飞机！");
    EXPECT_EQ(TipColor(), GameConfig::CBlueBlackFull);
    EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
    EXPECT_EQ(Sounds(), Clips{"Music/alert"});
    CloseTip();
    EXPECT_FALSE(h.Active("GameTipPanel"));
    EXPECT_EQ(h.world().sceneName(), "ReadyScene");
    Sounds();
  }
}

TEST_F(HangarTest, ClickingRowAThenRowBMarksOnlyB) {
  AddPlane(1);
  AddPlane(2);
  AddPlane(3);
  OpenHangar();
  Sounds();
  h.Click("item#0");
  EXPECT_EQ(RowColor("item#0"), GameConfig::CBlueBlackFull);
  EXPECT_EQ(Sounds(), Clips{"Music/button"});
  h.Click("item#2");
  EXPECT_EQ(Sounds(), Clips{"Music/button"});
  EXPECT_EQ(RowColor("item#0"), GameConfig::CBlueBlackTran);
  EXPECT_EQ(RowColor("item#1"), GameConfig::CBlueBlackTran);
  EXPECT_EQ(RowColor("item#2"), GameConfig::CBlueBlackFull);
  ASSERT_TRUE(game::ReadySceneManager::instance.get());
  EXPECT_EQ(game::ReadySceneManager::instance.get()->selectPlane->leixing, 3);
}

TEST_F(HangarTest, StartAndUpgradeTakeTheSelectedPlaneToTheirScenes) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (Case c : {Case{"BtnStart", "GameScene"}, Case{"BtnShengJi", "ShengJiScene"}}) {
    SCOPED_TRACE(c.button);
    // The first case leaves two planes in the store; without the reset the roster would grow to
    // four and item#1 would be the wrong plane.
    game::DataManager::SavePlanData({});
    AddPlane(1);
    int second = AddPlane(4);
    OpenHangar();
    h.Click("item#1");
    Sounds();
    h.Click(c.button);
    EXPECT_EQ(Sounds(), Clips{"Music/button"});
    EXPECT_EQ(h.world().sceneName(), c.scene);
    // The choice travels through GlobalManager, which outlives the change of scene. The second row
    // is picked so that a default to the first would show.
    ASSERT_TRUE(game::GlobalManager::instance().plane);
    EXPECT_EQ(game::GlobalManager::instance().plane->id, second);
  }
}

TEST_F(HangarTest, DeleteWithYesRemovesThePlaneAndClearsTheSelection) {
  AddPlane(1, [](game::Plane& p) { p.maxlicheng = 40; });
  // The doomed plane holds the best distance, so the header must fall from 90 to 40 once it is
  // gone.
  int doomed = AddPlane(2, [](game::Plane& p) { p.maxlicheng = 90; });
  OpenHangar();
  h.Click("item#1");
  Sounds();
  h.Click("BtnDelete");
  EXPECT_EQ(Sounds(), Clips{"Music/alert"});
  EXPECT_EQ(Question(), "是否确定删除该飞机？<br>删除后不可恢复！");
  EXPECT_EQ(h.Text("ConfirmDialogPanel/textDialogTitie"), "游戏确认");
  h.Click("BtnYes");
  h.Frames(1);
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  EXPECT_EQ(Stored(doomed), nullptr);
  EXPECT_EQ(Count("item"), 1);
  EXPECT_EQ(h.Text("item#0/TextName"), "尖头飞机");
  EXPECT_EQ(h.Text("textFeiJiCount"), "1");
  EXPECT_EQ(h.Text("textMaxLiCheng"), "40");
  // Pressing start proves that the selection itself is cleared, not just the row's mark; otherwise
  // the deleted plane would be taken into a run.
  h.Click("BtnStart");
  EXPECT_EQ(Tip(), "请选择一架飞机！");
  EXPECT_EQ(h.world().sceneName(), "ReadyScene");
}

TEST_F(HangarTest, DeleteWithNoKeepsThePlaneSelected) {
  AddPlane(1);
  int kept = AddPlane(2);
  OpenHangar();
  h.Click("item#1");
  h.Click("BtnDelete");
  h.Click("BtnNo");
  h.Frames(1);
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  EXPECT_EQ(RosterSize(), 2u);
  EXPECT_EQ(Count("item"), 2);
  EXPECT_EQ(RowColor("item#1"), GameConfig::CBlueBlackFull);
  // The upgrade button still works on the plane, so answering no leaves both the mark and the
  // selection behind it.
  h.Click("BtnShengJi");
  EXPECT_EQ(h.world().sceneName(), "ShengJiScene");
  EXPECT_EQ(game::GlobalManager::instance().plane->id, kept);
}

TEST_F(HangarTest, DeletingTheOnlyPlaneShowsThePlaceholder) {
  AddPlane(2, [](game::Plane& p) { p.maxlicheng = 812; });
  OpenHangar();
  EXPECT_EQ(h.Text("textMaxLiCheng"), "812");
  h.Click("item#0");
  h.Click("BtnDelete");
  h.Click("BtnYes");
  h.Frames(1);
  EXPECT_TRUE(h.Active("zanwuitem"));
  EXPECT_EQ(Count("item"), 0);
  // The best distance is worked out from the planes still stored, so 812 goes with its plane.
  EXPECT_EQ(h.Text("textMaxLiCheng"), "0");
  EXPECT_EQ(h.Text("textFeiJiCount"), "0");
  EXPECT_EQ(RosterSize(), 0u);
}

TEST_F(HangarTest, AddingAPlaneWhileOneIsSelectedKeepsThatSelectionForStart) {
  int first = AddPlane(1);
  AddPlane(2);
  // Two planes are already owned, so the third costs an ad point; the wallet holds exactly the one
  // needed, and the question is answered with BtnYes.
  SetWallet(1, 0);
  OpenHangar();
  h.Click("item#0");
  h.Click("BtnNewPlane");
  h.Frames(1);
  // The panel and the hangar both name their rows item, so the path has to start with the panel.
  // Index 3 is the fourth model, 翼式飞机.
  h.Click("NewPanelPanel/item#3");
  h.Click("NewPanelPanel/BtnOK");
  h.Click("BtnYes");
  h.Frames(1);
  EXPECT_FALSE(h.Active("NewPanelPanel"));
  ASSERT_EQ(Count("item"), 3);
  EXPECT_EQ(h.Text("item#2/TextName"), "翼式飞机");
  EXPECT_EQ(h.Text("textFeiJiCount"), "3");
  // After the purchase no row is marked, yet the selected plane is kept, so start needs no new
  // click.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RowColor("item#" + std::to_string(i)), GameConfig::CBlueBlackTran) << i;
  h.Click("BtnStart");
  EXPECT_EQ(h.world().sceneName(), "GameScene");
  EXPECT_EQ(game::GlobalManager::instance().plane->id, first);
}

TEST_F(HangarTest, BackLeadsToTheMenuAndEscapeDoesTheSame) {
  OpenHangar();
  Sounds();
  h.Click("BtnBack");
  EXPECT_EQ(Sounds(), Clips{"Music/button"});
  EXPECT_EQ(h.world().sceneName(), "MenuScene");
  OpenHangar();
  h.Key("Escape");
  EXPECT_EQ(h.world().sceneName(), "MenuScene");
}

TEST_F(HangarTest, ReturningFromTheUpgradeScreenShowsTheUpgradedPlaneUnselected) {
  AddPlane(1);
  SetWallet(0, 5000);
  OpenHangar();
  h.Click("item#0");
  h.Click("BtnShengJi");
  h.Frames(1);
  ASSERT_EQ(h.world().sceneName(), "ShengJiScene");
  h.Click("BtnShengJiChuNeng");
  h.Click("BtnShengJiSuDu");
  // Repaint green: the swatch rows follow the paint list's order.
  h.Click("ColorList/item#1");
  h.Click("BtnYes");
  h.Click("BtnBack");
  h.Frames(1);
  ASSERT_EQ(h.world().sceneName(), "ReadyScene");
  // The values are read from the list after a round trip through both scenes, so the upgrades and
  // the paint must have been saved, not just shown.
  EXPECT_EQ(h.Text("item#0/ItemValue/MaxChuNeng/Value"), "176");
  EXPECT_EQ(h.Text("item#0/ItemValue/SuDu/Value"), "1.3");
  EXPECT_EQ(h.Find("item#0/Icon")->GetComponent<engine::Image>()->color, GameConfig::Cgreen);
  EXPECT_EQ(RowColor("item#0"), GameConfig::CBlueBlackTran);
  // The selection ends with the scene: coming back needs a new click before start works.
  h.Click("BtnStart");
  EXPECT_EQ(Tip(), "请选择一架飞机！");
}

TEST_F(HangarTest, UpAndDownWalkALongListAndScrollItToTheFocusedRow) {
  // Models run 1, 2, 3, 4, 1, since 1 + i % 4 starts over after the fourth.
  for (int i = 0; i < 5; ++i) AddPlane(1 + i % 4);
  OpenHangar();
  auto* view = h.Find("FeiJiList")->GetComponent<engine::ScrollView>();
  ASSERT_GT(view->maxOffset(), 0) << "five rows do not fit";
  EXPECT_EQ(view->scrollOffset(), 0);
  h.Key("Down");  // shows the focus on the first row
  // The first press just puts the focus on row 0, so five presses are needed to reach row 4, and
  // four to go back up.
  for (int i = 0; i < 4; ++i) h.Key("Down");
  EXPECT_EQ(h.world().ui().focused(), h.Find("item#4"));
  EXPECT_EQ(view->scrollOffset(), view->maxOffset());
  for (int i = 0; i < 4; ++i) h.Key("Up");
  EXPECT_EQ(h.world().ui().focused(), h.Find("item#0"));
  EXPECT_EQ(view->scrollOffset(), 0);
}

TEST_F(HangarTest, ASecondHangarControllerRemovesItself) {
  OpenHangar();
  game::ReadySceneManager* first = game::ReadySceneManager::instance.get();
  ASSERT_NE(first, nullptr);
  engine::GameObject& extra = h.world().CreateObject("Extra");
  extra.AddComponent<game::ReadySceneManager>();
  // The second controller marks its own object as destroyed while it is being added, before a
  // frame runs, so the instance goes on pointing to the first. The object is gone from the world
  // after the next frame.
  EXPECT_TRUE(extra.destroyed());
  h.Frames(1);
  EXPECT_EQ(game::ReadySceneManager::instance.get(), first);
  EXPECT_EQ(h.world().Find("Extra"), nullptr);
}

}  // namespace
}  // namespace hangar_test
