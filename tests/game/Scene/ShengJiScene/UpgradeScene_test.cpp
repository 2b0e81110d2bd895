// The upgrade screen through its real scene: what it shows, the three
// upgrades with their price and shared cap, repainting, deleting, and the
// two faults it must survive (the plane gone, the wallet tampered with).
#include "support/HangarFixture.h"

#include "game/Scene/ShengJiScene/ShengJiSceneManager.h"

namespace hangar_test {
namespace {

using game::GameConfig;

// Speed, turning and storage, in that order. The tests of the cap, of the short balance and of the
// tampered wallet run the same checks over all three, so a button that skips one of these refusals
// shows up by name in the trace.
const char* const kButtons[] = {"BtnShengJiSuDu", "BtnShengJiZhuanXiang", "BtnShengJiChuNeng"};

// Built on the hangar's fixture, which gives the planes, the wallet, the tips and the sounds.
// Added here is only what reads the row of colours: a swatch is addressed by its index, so the
// tests depend on the order of the paint list.
class UpgradeTest : public HangarTest {
 protected:
  // A colour swatch by its position in the paint list.
  static std::string Swatch(int i) { return "ColorList/item#" + std::to_string(i); }
  // Index of the swatch whose marker (child 0) is shown; -1 for none, -2 for several.
  int MarkedSwatch() const {
    // The walk ends at the first index that finds no object, so the swatches must be numbered
    // without a gap and each needs its marker as child 0. A second marker turns the result into
    // -2, and a third leaves it there, so a double mark can't pass for a valid index.
    int found = -1;
    for (int i = 0; engine::GameObject* s = h.Find(Swatch(i)); ++i) {
      if (s->child(0)->activeSelf()) found = (found == -1) ? i : -2;
    }
    return found;
  }
};

// Uses model 2 with altered figures, so that a label showing a default or another plane's value
// fails. The two distances, 2480.5 and 930.25, are exact in binary, which keeps rounding out of
// their texts.
TEST_F(UpgradeTest, ShowsThePlaneTheWalletAndThePreviews) {
  int id = AddPlane(2, [](game::Plane& p) {
    p.colorstring = GameConfig::yellow;
    p.leijilicheng = 2480.5f;
    p.maxlicheng = 930.25f;
    p.levelcount = 3;
  });
  // The advertisement count comes first and the stars second: 4 and 1234. Swapped arguments would
  // still compile.
  SetWallet(4, 1234);
  OpenUpgrade(id);
  EXPECT_EQ(h.Text("textStarCount"), "1234");
  EXPECT_EQ(h.Text("textShengJiCount"), "3");
  EXPECT_EQ(h.Text("textName"), "平头飞机");
  EXPECT_EQ(h.Text("textLeiJiLiCheng"), "2480.5");
  EXPECT_EQ(h.Text("textMaxLiCheng"), "930.25");
  EXPECT_EQ(h.Text("textSuDu"), "0.8");
  EXPECT_EQ(h.Text("textZhuanXiangSuDu"), "1.1");
  EXPECT_EQ(h.Text("textNengHao"), "1.5");
  EXPECT_EQ(h.Text("textZhuanXiangNengHao"), "0.9");
  EXPECT_EQ(h.Text("textMaxChuNeng"), "200");
  // Each preview is a pair of labels: the value now, and the next value with its step. For model 2
  // these are 0.8 + 0.1 = 0.9, 1.1 + 0.11 = 1.21 and 200 + 120 = 320.
  EXPECT_EQ(h.Text("textLevelSuDu"), "0.8");
  EXPECT_EQ(h.Text("textLevelSuDuAdd"), " > 0.9(+0.1)");
  EXPECT_EQ(h.Text("textLevelZhuanXiangSuDu"), "1.1");
  EXPECT_EQ(h.Text("textLevelZhuanXiangSuDuAdd"), " > 1.21(+0.11)");
  EXPECT_EQ(h.Text("textLevelMaxChuNeng"), "200");
  EXPECT_EQ(h.Text("textLevelMaxChuNengAdd"), " > 320(+120)");
  for (const char* b : {"textLevelSuDuBtn", "textLevelZhuanXiangSuDuBtn", "textLevelMaxChuNengBtn"})
    EXPECT_EQ(h.Text(b), "600星星") << b;
  auto* icon = h.Find("Icon")->GetComponent<engine::Image>();
  // An assertion that stops the test, because the next line reads through the sprite.
  ASSERT_TRUE(icon->sprite);
  EXPECT_EQ(icon->sprite->path, "Images/Obj/FeiJi2/feiji2");
  EXPECT_EQ(icon->color, GameConfig::Cyellow);
  // Yellow stands at index 3 of the paint list; moving it there changes this number.
  EXPECT_EQ(MarkedSwatch(), 3);
}

TEST_F(UpgradeTest, SwatchesFollowThePaintListAndANewPlaneIsMarkedWhite) {
  int id = AddPlane(1);
  OpenUpgrade(id);
  auto paints = GameConfig::GetDeafultColorList();
  // Must stop the test on a mismatch: the loop below dereferences the swatch it finds for each
  // paint, and a missing one would crash it.
  ASSERT_EQ(Count("ColorList/item"), static_cast<int>(paints.size()));
  for (size_t i = 0; i < paints.size(); ++i) {
    EXPECT_EQ(h.Text(Swatch(i) + "/Text"), *paints[i].name);
    EXPECT_EQ(h.Find(Swatch(i))->GetComponent<engine::Image>()->color, paints[i].color);
  }
  EXPECT_EQ(*paints[0].colorstring, GameConfig::white);
  EXPECT_EQ(MarkedSwatch(), 0);
}

// Starts each case from an untouched plane of model 1 and makes one purchase. The value and the
// preview belong to the moment after the click: speed goes from 1.2 to 1.3, and the preview then
// already offers 1.4.
TEST_F(UpgradeTest, EachUpgradeCosts600AndRaisesItsStatisticByItsStep) {
  struct Case {
    const char* button;
    const char* label;
    const char* value;
    const char* previewLabel;
    const char* preview;
  };
  const Case cases[] = {
      {"BtnShengJiSuDu", "textSuDu", "1.3", "textLevelSuDuAdd", " > 1.4(+0.1)"},
      {"BtnShengJiZhuanXiang", "textZhuanXiangSuDu", "1.43", "textLevelZhuanXiangSuDuAdd", " > 1.56(+0.13)"},
      {"BtnShengJiChuNeng", "textMaxChuNeng", "176", "textLevelMaxChuNengAdd", " > 242(+66)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Empties the roster, so that each case has a plane at level 0 and no upgrade of the case
    // before counts towards its cap.
    game::DataManager::SavePlanData({});
    int id = AddPlane(1);
    SetWallet(2, 1000);
    OpenUpgrade(id);
    // Takes the clips played so far out of the way; the call after the click then reports the
    // click's own sound.
    Sounds();
    h.Click(c.button);
    EXPECT_EQ(Sounds(), Clips{"Music/button"});
    EXPECT_FALSE(h.Active("GameTipPanel"));
    // 1000 - 600 = 400. The advertisement count shares the wallet with the stars and must come
    // through the purchase unchanged.
    EXPECT_EQ(Wallet().starcount, 400);
    EXPECT_EQ(Wallet().adcount, 2);
    EXPECT_EQ(h.Text("textStarCount"), "400");
    EXPECT_EQ(h.Text(c.label), c.value);
    EXPECT_EQ(h.Text("textShengJiCount"), "1");
    // Checks the stored plane besides the label, since a screen that only repainted its text would
    // pass the line above.
    EXPECT_EQ(Stored(id)->levelcount, 1);
    EXPECT_EQ(h.Text(c.previewLabel), c.preview);
  }
}

// The step is a tenth of the model's starting value, 1.3, and doesn't grow with the plane. After
// one upgrade the value is 1.43; a tenth of that would be 0.143, but the preview must still say
// +0.13 and lead to 1.56.
TEST_F(UpgradeTest, TurningPreviewUsesTheBaseModelsStep) {
  int id = AddPlane(1);
  SetWallet(0, 6000);
  OpenUpgrade(id);
  EXPECT_EQ(h.Text("textLevelZhuanXiangSuDu"), "1.3");
  EXPECT_EQ(h.Text("textLevelZhuanXiangSuDuAdd"), " > 1.43(+0.13)");
  h.Click("BtnShengJiZhuanXiang");
  EXPECT_EQ(h.Text("textZhuanXiangSuDu"), "1.43");
  EXPECT_EQ(h.Text("textLevelZhuanXiangSuDuAdd"), " > 1.56(+0.13)");
}

// The storage grows in a straight line from 110: 176, 242, 308, 374. The wallet holds exactly four
// prices, so a wrong price would fail one of the clicks or leave stars over.
TEST_F(UpgradeTest, EveryCapacityUpgradeOfTheFirstModelAdds66) {
  int id = AddPlane(1);
  SetWallet(0, 600 * 4);
  OpenUpgrade(id);
  const char* expected[] = {"176", "242", "308", "374"};
  for (const char* e : expected) {
    h.Click("BtnShengJiChuNeng");
    EXPECT_EQ(h.Text("textMaxChuNeng"), e);
  }
  // Comparing floats for equality is sound here: all the sums are small whole numbers, which a
  // float holds exactly.
  EXPECT_EQ(Stored(id)->maxnengliang, 110.0f + 66.0f * 4);
}

TEST_F(UpgradeTest, SeventeenSpeedUpgradesShow2899999) {
  int id = AddPlane(1);
  SetWallet(0, 600 * 17);
  OpenUpgrade(id);
  for (int i = 0; i < 17; ++i) h.Click("BtnShengJiSuDu");
  EXPECT_EQ(h.Text("textSuDu"), "2.899999");
  EXPECT_EQ(h.Text("textShengJiCount"), "17");
  EXPECT_EQ(h.Text("textStarCount"), "0");
  // Adds one step at a time in float, as the purchases do. The shortcut 1.2f + 17 * 0.1f may round
  // differently, and the comparison is exact.
  float expected = 1.2f;
  for (int i = 0; i < 17; ++i) expected += 0.1f;
  EXPECT_EQ(Stored(id)->speed, expected);
}

// Tests both sides of the limit on one plane: from level 16 the purchase goes through and makes
// 17, and from 17 each of the buttons is refused.
TEST_F(UpgradeTest, TheSeventeenthUpgradeSucceedsAndThenTheCapHoldsWhateverTheBalance) {
  int id = AddPlane(3, [](game::Plane& p) { p.levelcount = 16; });
  SetWallet(0, 600);
  OpenUpgrade(id);
  h.Click("BtnShengJiSuDu");
  EXPECT_EQ(Stored(id)->levelcount, 17);
  EXPECT_EQ(Wallet().starcount, 0);
  // Fills the wallet again, since the last purchase emptied it. With 100000 stars the refusals
  // below can't come from the price.
  SetWallet(0, 100000);
  // The file's text is taken after the seventeenth upgrade; comparing it at the end catches a
  // change to any field of any plane.
  const std::string roster = h.data().Read(kRosterFile);
  for (const char* b : kButtons) {
    SCOPED_TRACE(b);
    Sounds();
    h.Click(b);
    EXPECT_EQ(Sounds(), Clips{"Music/alert"});
    EXPECT_EQ(Tip(), "抱歉，最多升级17次！");
    EXPECT_EQ(TipColor(), GameConfig::CBlueBlackFull);
    CloseTip();
  }
  EXPECT_EQ(Wallet().starcount, 100000);
  EXPECT_EQ(h.data().Read(kRosterFile), roster);
}

// Sets up both reasons for refusal at once, a full level and a tampered wallet. The tip that
// appears tells which check comes first.
TEST_F(UpgradeTest, TheCapIsTestedBeforeTheWallet) {
  int id = AddPlane(1, [](game::Plane& p) { p.levelcount = 17; });
  TamperWallet(0, 5000);
  OpenUpgrade(id);
  CloseTip();  // the tamper notice of the screen itself
  h.Click("BtnShengJiSuDu");
  EXPECT_EQ(Tip(), "抱歉，最多升级17次！");
}

TEST_F(UpgradeTest, UpgradesOfDifferentKindsShareTheCap) {
  int id = AddPlane(4);
  // Pays for eighteen upgrades though only seventeen are allowed: 10 + 7 purchases leave 600
  // stars, enough for one more, so the last click can be stopped by nothing but the cap.
  SetWallet(0, 600 * 18);
  OpenUpgrade(id);
  for (int i = 0; i < 10; ++i) h.Click("BtnShengJiSuDu");
  for (int i = 0; i < 7; ++i) h.Click("BtnShengJiChuNeng");
  EXPECT_FALSE(h.Active("GameTipPanel"));
  EXPECT_EQ(h.Text("textShengJiCount"), "17");
  h.Click("BtnShengJiZhuanXiang");
  EXPECT_EQ(Tip(), "抱歉，最多升级17次！");
  EXPECT_EQ(Wallet().starcount, 600);
  EXPECT_EQ(Stored(id)->guaiwaispeed, 1.7f);
  // The step is taken from the model's own storage of 120 and counted seven times; it isn't worked
  // out again from the grown value.
  EXPECT_EQ(Stored(id)->maxnengliang, 120.0f + game::CommController::GetAddMaxChuNeng(120) * 7);
}

// Fixes the edge of the price: a balance equal to it is enough, one star less is not.
TEST_F(UpgradeTest, ABalanceOf599BuysNothingAnd600BuysOne) {
  for (const char* b : kButtons) {
    SCOPED_TRACE(b);
    game::DataManager::SavePlanData({});
    int id = AddPlane(2);
    SetWallet(1, 599);
    OpenUpgrade(id);
    const std::string roster = h.data().Read(kRosterFile);
    Sounds();
    h.Click(b);
    EXPECT_EQ(Sounds(), Clips{"Music/alert"});
    EXPECT_EQ(Tip(), "抱歉，您的星星数量不足！");
    EXPECT_EQ(Wallet().starcount, 599);
    EXPECT_EQ(h.data().Read(kRosterFile), roster);
    CloseTip();

    // The screen stays open while the wallet gains its one star. The second click succeeds only if
    // the balance is read at the click and not kept from the opening.
    SetWallet(1, 600);
    h.Click(b);
    EXPECT_FALSE(h.Active("GameTipPanel"));
    EXPECT_EQ(Wallet().starcount, 0);
    EXPECT_EQ(Stored(id)->levelcount, 1);
  }
}

// The plane has level 2 beforehand, so that a repaint counted as an upgrade would show as 3.
TEST_F(UpgradeTest, RepaintWith1000StarsSucceedsAndWith999IsRefusedAfterTheQuestion) {
  struct Case {
    int stars;
    bool repainted;
  };
  for (Case c : {Case{1000, true}, Case{999, false}}) {
    SCOPED_TRACE(c.stars);
    game::DataManager::SavePlanData({});
    int id = AddPlane(1, [](game::Plane& p) { p.levelcount = 2; });
    SetWallet(0, c.stars);
    OpenUpgrade(id);
    Sounds();
    h.Click(Swatch(4));  // 樱花之粉
    EXPECT_EQ(Sounds(), Clips{"Music/alert"});
    // The question comes for 999 stars as well: the balance is compared with the price only after
    // Yes.
    EXPECT_EQ(Question(), "是否确定花费1000星星，更改此飞机的颜色？");
    EXPECT_EQ(Wallet().starcount, c.stars) << "nothing is spent before the answer";
    h.Click("BtnYes");
    if (c.repainted) {
      EXPECT_EQ(Sounds(), (Clips{"Music/button", "Music/button"}));  // the purchase, then the dialog's click
      EXPECT_EQ(Wallet().starcount, 0);
      EXPECT_EQ(Stored(id)->colorstring, GameConfig::fen);
      EXPECT_EQ(Stored(id)->levelcount, 2) << "a repaint is no upgrade";
      EXPECT_EQ(MarkedSwatch(), 4);
      EXPECT_EQ(h.Find("Icon")->GetComponent<engine::Image>()->color, GameConfig::Cfen);
      EXPECT_EQ(h.Text("textStarCount"), "0");
    } else {
      // On a refusal the order is the same as on a purchase: the answer's own clip first, then the
      // click of the dialog's button.
      EXPECT_EQ(Sounds(), (Clips{"Music/alert", "Music/button"}));
      EXPECT_EQ(Tip(), "抱歉，您的星星数量不足，更改颜色需要1000星星！");
      EXPECT_EQ(Wallet().starcount, 999);
      EXPECT_EQ(Stored(id)->colorstring, GameConfig::white);
      EXPECT_EQ(MarkedSwatch(), 0);
    }
  }
}

// A new plane is white, which is swatch 0. The wallet could pay five times over, so only the
// colour can be the reason for the tip.
TEST_F(UpgradeTest, RepaintingInTheCurrentColourAsksNothing) {
  int id = AddPlane(1);
  SetWallet(0, 5000);
  OpenUpgrade(id);
  h.Click(Swatch(0));
  EXPECT_EQ(Tip(), "已经是当前颜色，无需更改！");
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  EXPECT_EQ(Wallet().starcount, 5000);
}

TEST_F(UpgradeTest, RepaintNoSpendsNothing) {
  int id = AddPlane(1);
  SetWallet(0, 5000);
  OpenUpgrade(id);
  h.Click(Swatch(2));
  h.Click("BtnNo");
  h.Frames(1);
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  EXPECT_EQ(Wallet().starcount, 5000);
  EXPECT_EQ(Stored(id)->colorstring, GameConfig::white);
}

TEST_F(UpgradeTest, DeletingThePlaneReturnsToTheHangarWithNothingSelected) {
  // A second plane stays behind, so that the hangar has a row that could wrongly appear selected
  // after the deletion.
  AddPlane(1);
  int doomed = AddPlane(2);
  OpenUpgrade(doomed);
  Sounds();
  h.Click("BtnDelete");
  EXPECT_EQ(Sounds(), Clips{"Music/alert"});
  EXPECT_EQ(Question(), "是否确定删除该飞机？<br>删除后不可恢复！");
  // Answers No first: the scene and the stored plane must both remain before the same button is
  // used in earnest.
  h.Click("BtnNo");
  h.Frames(1);
  EXPECT_EQ(h.world().sceneName(), "ShengJiScene");
  EXPECT_NE(Stored(doomed), nullptr);
  h.Click("BtnDelete");
  h.Click("BtnYes");
  h.Frames(1);
  ASSERT_EQ(h.world().sceneName(), "ReadyScene");
  EXPECT_EQ(Stored(doomed), nullptr);
  EXPECT_EQ(Count("item"), 1);
  EXPECT_EQ(h.Text("textFeiJiCount"), "1");
  // Checks the missing selection twice, by the colour of the remaining row and by the upgrade
  // button, which asks for a plane to be chosen.
  EXPECT_EQ(RowColor("item#0"), GameConfig::CBlueBlackTran);
  h.Click("BtnShengJi");
  EXPECT_EQ(Tip(), "请选择一架飞机！");
}

TEST_F(UpgradeTest, BackAndEscapeReturnToTheHangar) {
  int id = AddPlane(1);
  for (bool key : {false, true}) {
    // Opened anew for each way out, since the pass before ended in the hangar.
    OpenUpgrade(id);
    Sounds();
    if (key) h.Key("Escape");
    else h.Click("BtnBack");
    EXPECT_EQ(Sounds(), Clips{"Music/button"});
    h.Frames(1);
    EXPECT_EQ(h.world().sceneName(), "ReadyScene");
  }
}

TEST_F(UpgradeTest, APlaneGoneFromTheRosterSendsThePlayerBackToTheHangar) {
  AddPlane(1);
  int id = AddPlane(2);
  SetWallet(0, 5000);
  // Gone before the screen opens.
  game::GlobalManager::instance().plane = Stored(id);
  // The global selection was set one line earlier and still holds the plane, so the scene is
  // opened for one that the roster no longer has.
  game::CommController::DeletePlane(*Stored(id));
  h.Load("ShengJiScene");
  h.Frames(2);
  EXPECT_EQ(h.world().sceneName(), "ReadyScene");
  EXPECT_EQ(Count("item"), 1);

  // Gone while the screen is open: the refresh after a purchase notices.
  int other = AddPlane(3);
  OpenUpgrade(other);
  ASSERT_EQ(h.world().sceneName(), "ShengJiScene");
  // Writes the roster without the plane behind the open screen's back, so the screen can learn of
  // it only by looking the plane up again.
  auto roster = game::CommController::GetPlaneList();
  std::erase_if(roster, [&](const game::PlanePtr& p) { return p->id == other; });
  game::DataManager::SavePlanData(roster);
  h.Click("BtnShengJiSuDu");
  h.Frames(1);
  EXPECT_EQ(h.world().sceneName(), "ReadyScene");
  // The purchase must not write the lost plane back into the roster.
  EXPECT_EQ(Stored(other), nullptr);
}

TEST_F(UpgradeTest, ATamperedWalletShowsADashWarnsOnceAndRefusesEveryPurchase) {
  int id = AddPlane(1);
  TamperWallet(0, 99999);
  // Both files are read after the tampering and compared at the end: a refused purchase may
  // neither repair the wallet nor touch a plane.
  const std::string wallet = h.data().Read(kWalletFile);
  const std::string roster = h.data().Read(kRosterFile);
  Sounds();
  OpenUpgrade(id);
  EXPECT_EQ(h.Text("textStarCount"), "-");
  EXPECT_EQ(Tip(), kTamper);
  EXPECT_EQ(TipColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(Count("GameTipPanel"), 1);
  EXPECT_EQ(h.Text("textName"), "尖头飞机") << "the rest of the screen does not depend on the wallet";
  EXPECT_EQ(MarkedSwatch(), 0);
  CloseTip();

  // Opening the screen warns once, but each attempt to buy warns again, so the tip is closed in
  // every pass.
  for (const char* b : kButtons) {
    SCOPED_TRACE(b);
    Sounds();
    h.Click(b);
    EXPECT_EQ(Sounds(), Clips{"Music/alert"});
    EXPECT_EQ(Tip(), kTamper);
    EXPECT_EQ(TipColor(), (engine::Color{1, 0, 0, 1}));
    CloseTip();
  }
  // A repaint still asks its question first; the wallet's fault is reported after Yes.
  h.Click(Swatch(1));
  h.Click("BtnYes");
  EXPECT_EQ(Tip(), kTamper);
  EXPECT_EQ(Count("GameTipPanel"), 1);
  EXPECT_EQ(h.data().Read(kWalletFile), wallet);
  EXPECT_EQ(h.data().Read(kRosterFile), roster);
  EXPECT_EQ(h.Text("textStarCount"), "-");
}

TEST_F(UpgradeTest, EnteredThroughTheHangarItWorksOnTheSelectedPlane) {
  AddPlane(1);
  AddPlane(3);
  SetWallet(0, 600);
  OpenHangar();
  h.Click("item#1");
  h.Click("BtnShengJi");
  h.Frames(1);
  ASSERT_EQ(h.world().sceneName(), "ShengJiScene");
  EXPECT_EQ(h.Text("textName"), "燕式飞机");
  h.Click("BtnShengJiZhuanXiang");
  EXPECT_EQ(h.Text("textZhuanXiangSuDu"), "2.42");
  // Planes in a fresh roster get the ids 1 and 2 in the order they were added, so row 1 is id 2.
  // Checking id 1 as well shows that the neighbour wasn't upgraded.
  EXPECT_EQ(Stored(2)->levelcount, 1);
  EXPECT_EQ(Stored(1)->levelcount, 0);
}

}  // namespace
}  // namespace hangar_test
