// Every screen by keyboard: where the focus starts, how the arrows move it,
// dialogs owning the keys and giving the focus back, the menu's quit, and a
// run that keeps its arrows for steering and pauses when the window goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "engine/UiSystem.h"
#include "game/Comm/CommController.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/GlobalManager.h"
#include "game/Config/GameConfig.h"
#include "game/Comm/Preferences.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/RunHintManager.h"
#include "support/Harness.h"

namespace focus_test {
namespace {

// Drives the screens by key presses alone and compares the focused object with the one expected.
// It has its own small helpers instead of the hangar's fixture, because its tests also open the
// menu, the settings and the run.
class FocusScreens : public ::testing::Test {
 protected:
  test_support::Harness h;

  // The global manager outlives a single test, so it gets fresh settings here; a switch turned off
  // in one test would otherwise still be off in the next. The harness, a member, is already built
  // when this runs.
  FocusScreens() { game::GlobalManager::instance().settingData = std::make_shared<game::SettingData>(); }

  int AddPlane(int leixing) {
    // Kinds count from 1 and the list from 0, so kind 1 is entry 0. With at(), a kind outside the
    // list throws instead of reading past its end.
    game::PlanePtr model = game::GameConfig::GetDeafultPlaneList().at(leixing - 1);
    game::CommController::AddPlane(*model);
    return model->id;
  }
  void Open(const std::string& scene) {
    h.Load(scene);
    // The focus is looked at only after two frames of the new scene, not straight after the load.
    h.Frames(2);
  }
  // The path of the focused control below the scene's root, or "none".
  std::string Focused() {
    engine::GameObject* f = h.world().ui().focused();
    return f ? f->path() : "none";
  }
  bool FocusIs(const std::string& target) {
    // Compares objects, not paths. A name that isn't found fails by itself, and the null check on
    // return keeps a missing target from matching a screen without focus, where both pointers
    // would be null.
    engine::GameObject* want = h.Find(target);
    EXPECT_NE(want, nullptr) << target;
    return want && h.world().ui().focused() == want;
  }
  void Keys(const std::vector<std::string>& keys) {
    for (const auto& k : keys) h.Key(k);
  }
};

// The number of planes is part of a case because the upgrade screen needs a selected plane, while
// the hangar is meant to be empty here.
struct Start {
  const char* scene;
  int planes;
  const char* focus;
};

TEST_F(FocusScreens, EachScreenStartsOnItsMainAction) {
  // The cases share one harness and its roster, so the order matters: a plane added before the
  // hangar's case would move its starting focus from BtnNewPlane to the first row.
  const Start cases[] = {
      {"MenuScene", 0, "BtnStart"},
      {"AdSettingScene", 0, "btnYinXiaoOn"},
      {"ReadyScene", 0, "BtnNewPlane"},
      {"ShengJiScene", 1, "BtnShengJiSuDu"},
  };
  for (const Start& c : cases) {
    for (int i = 0; i < c.planes; ++i) AddPlane(1);
    // Guarded by the count, as front() on an empty list is undefined.
    if (c.planes) game::GlobalManager::instance().plane = game::CommController::GetPlaneList().front();
    Open(c.scene);
    EXPECT_TRUE(FocusIs(c.focus)) << c.scene << ": the focus is on " << Focused();
  }
}

TEST_F(FocusScreens, TheHangarStartsOnTheFirstRowAndTheArrowsWalkItsControls) {
  AddPlane(1), AddPlane(2);
  Open("ReadyScene");
  EXPECT_TRUE(FocusIs("item#0"));
  struct Step {
    const char* key;
    const char* focus;
  };
  // The first arrow only makes the ring visible and leaves the focus on row 0; from the second on,
  // each key moves. The steps form one walk, every key starting where the last one ended, and
  // Right from BtnBack closes the circle at the first row.
  const Step steps[] = {
      {"Down", "item#0"},  // shows the ring
      {"Down", "item#1"},        {"Down", "BtnShengJi"}, {"Left", "BtnNewPlane"}, {"Left", "BtnDelete"},
      {"Down", "BtnStart"},      {"Down", "BtnBack"},    {"Right", "item#0"},     {"Down", "item#1"},
  };
  for (const Step& s : steps) {
    h.Key(s.key);
    EXPECT_TRUE(FocusIs(s.focus)) << "after " << s.key << " the focus is on " << Focused() << ", not " << s.focus;
  }
  // Moving the focus doesn't select a row; Return does. Hence the check of colour and edge on row
  // 1, where the walk ended, and of the missing edge on row 0, which had the focus before.
  h.Key("Return");
  h.Frames(1);
  EXPECT_EQ(h.Find("item#1")->GetComponent<engine::Image>()->color, game::GameConfig::CBlueBlackFull)
      << "Return chose the row";
  EXPECT_GT(h.Find("item#1")->GetComponent<engine::Image>()->outline, 0) << "the chosen row has an edge";
  EXPECT_EQ(h.Find("item#0")->GetComponent<engine::Image>()->outline, 0);
}

TEST_F(FocusScreens, EscapeUnderTheTipClosesTheTipNotTheHangar) {
  AddPlane(1);
  Open("ReadyScene");
  // One key for the ring and one to leave the only row. As no row was chosen with Return, the
  // button answers with a tip.
  Keys({"Down", "Down"});  // to BtnShengJi, nothing selected
  ASSERT_TRUE(FocusIs("BtnShengJi"));
  h.Key("Return");
  ASSERT_TRUE(h.Active("GameTipPanel"));
  EXPECT_TRUE(FocusIs("GameTipPanel/BtnOk"));
  // The hangar would also react to Escape by leaving, so the scene's name is checked together with
  // the closed tip.
  h.Key("Escape");
  h.Frames(1);
  EXPECT_EQ(h.world().sceneName(), "ReadyScene");
  EXPECT_FALSE(h.Active("GameTipPanel"));
  EXPECT_TRUE(FocusIs("BtnShengJi")) << "the focus came back to the control that opened the tip";
  h.Key("Return");
  ASSERT_TRUE(h.Active("GameTipPanel"));
  h.Key("Return");
  EXPECT_FALSE(h.Active("GameTipPanel")) << "Return on its OK closes it as well";
}

// The answer that does no harm has the focus first, so that pressing Return twice by habit doesn't
// lose a plane.
TEST_F(FocusScreens, ADeletionQuestionStartsOnNoAndReturnThereDeletesNothing) {
  AddPlane(1);
  Open("ReadyScene");
  h.Key("Return");  // the first row: selected
  Keys({"Down", "Down", "Right"});
  ASSERT_TRUE(FocusIs("BtnDelete")) << Focused();
  h.Key("Return");
  ASSERT_TRUE(h.Active("ConfirmDialogPanel"));
  EXPECT_TRUE(FocusIs("ConfirmDialogPanel/BtnNo"));
  h.Key("Return");
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  EXPECT_EQ(game::CommController::GetPlaneList().size(), 1u);
  EXPECT_TRUE(FocusIs("BtnDelete"));
  // Asks again from the same button. The question starts on No once more, so a single Left is
  // needed to reach Yes.
  h.Key("Return");
  Keys({"Left", "Return"});  // Yes this time
  EXPECT_EQ(game::CommController::GetPlaneList().size(), 0u);
  EXPECT_TRUE(FocusIs("BtnDelete")) << "the focus stays where it was; the rows it could go to are gone";
}

// Rows in the panel and rows in the hangar share the name item, so the paths here begin with the
// panel.
TEST_F(FocusScreens, TheNewPlanePanelOwnsTheKeysAndGivesTheFocusBackWhenItCloses) {
  Open("ReadyScene");
  h.Key("Return");  // BtnNewPlane
  ASSERT_TRUE(h.Active("NewPanelPanel"));
  EXPECT_TRUE(FocusIs("NewPanelPanel/item#0"));
  Keys({"Down", "Down", "Return"});  // Return on the hangar showed the ring: these move at once
  EXPECT_EQ(h.Find("NewPanelPanel/item#2")->GetComponent<engine::Image>()->color, game::GameConfig::CBlueBlackFull);
  h.Key("Escape");
  EXPECT_FALSE(h.Active("NewPanelPanel")) << "Escape closed the panel, not the hangar";
  EXPECT_EQ(h.world().sceneName(), "ReadyScene");
  EXPECT_TRUE(FocusIs("BtnNewPlane"));
}

TEST_F(FocusScreens, BackFromTheUpgradeScreenTheKeysGoOnFromThatPlanesRowWithNothingSelected) {
  AddPlane(1), AddPlane(2), AddPlane(3);
  // The third plane added has id 3 and stands in row 2, which is the row the focus must return to.
  game::GlobalManager::instance().plane = game::CommController::GetPlane(3);
  Open("ShengJiScene");
  h.Key("Escape");  // back to the hangar
  h.Frames(2);
  ASSERT_EQ(h.world().sceneName(), "ReadyScene");
  EXPECT_TRUE(FocusIs("item#2")) << Focused();
  // Focus and selection are separate: the row is remembered for the keys, yet none of the three
  // may carry the colour of a chosen one.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(h.Find("item#" + std::to_string(i))->GetComponent<engine::Image>()->color,
              game::GameConfig::CBlueBlackTran);
}

// A switch is two buttons of which one is active. Pressing it hides the focused half, so the focus
// has to pass to the other half or the next arrow would have nowhere to start.
TEST_F(FocusScreens, TheSettingsSwitchesTurnOverUnderTheFocus) {
  Open("AdSettingScene");
  h.Key("Return");
  EXPECT_TRUE(h.Active("btnYinXiaoOff"));
  EXPECT_TRUE(FocusIs("btnYinXiaoOff")) << "the other half of the switch took the focus: " << Focused();
  h.Key("Down");
  EXPECT_TRUE(FocusIs("btnBgMOn"));
  h.Key("Return");
  // Reads the stored settings as well, to show that Return changed the values and not just the
  // buttons.
  EXPECT_FALSE(game::DataManager::GetSettingData()->bgm == 1);
  EXPECT_EQ(game::DataManager::GetSettingData()->yinxiao, 0);
}

TEST_F(FocusScreens, EscapeOnTheMenuAsksWhetherToQuitAndYesEndsTheGame) {
  Open("MenuScene");
  h.Key("Escape");
  ASSERT_TRUE(h.Active("ConfirmDialogPanel"));
  EXPECT_EQ(h.Text("ConfirmDialogPanel/TextDialogContent"), "要退出游戏吗？");
  EXPECT_TRUE(FocusIs("ConfirmDialogPanel/BtnNo"));
  // The second Escape answers the question with no; it must neither quit nor open the question
  // again.
  h.Key("Escape");
  EXPECT_FALSE(h.Active("ConfirmDialogPanel"));
  EXPECT_FALSE(h.world().quitRequested());
  EXPECT_TRUE(FocusIs("BtnStart"));
  Keys({"Down", "Down", "Down"});
  ASSERT_TRUE(FocusIs("BtnQuit"));
  h.Key("Return");
  // The question opened from BtnQuit starts on No too. Right reaches Yes here, just as Left does
  // in the deletion question.
  Keys({"Right", "Return"});
  EXPECT_TRUE(h.world().quitRequested());
}

// Opens the run itself, with a plane selected beforehand as the hangar would do.
class FocusRun : public FocusScreens {
 protected:
  void SetUp() override {
    AddPlane(1);
    game::GlobalManager::instance().plane = game::CommController::GetPlaneList().front();
    Open("GameScene");
  }
  // Dereferences the current manager without a check, so it may be called only while the game
  // scene is open.
  game::GameSceneManager& run() { return *game::GameSceneManager::instance(); }
};

TEST_F(FocusRun, ArrowsSteerWhileTheRunIsOnAndMoveTheFocusInItsPanels) {
  // Left and Return would move and press a focus if there were one; in flight they may neither
  // create it nor pause the run.
  h.Key("Left");
  h.Key("Return");
  EXPECT_EQ(Focused(), "none") << "no focus in a flying run";
  EXPECT_FALSE(h.world().ui().focusVisible());
  EXPECT_FALSE(run().isPause);
  h.Key("Escape");
  ASSERT_TRUE(run().isPause);
  EXPECT_TRUE(FocusIs("PausePanel/BtnGoOn"));
  // The first Down shows the ring and the second goes from BtnGoOn to BtnAgain. Up then returns to
  // BtnGoOn, so Return resumes the run.
  Keys({"Down", "Down"});
  EXPECT_TRUE(FocusIs("PausePanel/BtnAgain"));
  Keys({"Up", "Return"});
  EXPECT_FALSE(run().isPause);
  EXPECT_FALSE(h.Active("PausePanel"));
}

TEST_F(FocusRun, TheWindowGoingAwayPausesTheRunThroughItsPauseControlOnce) {
  h.Wait(1);
  int distance = run().planelicheng;
  // The notice goes through the input and is handled in the next frame, which is why a frame
  // follows before the check.
  h.world().input().PushWindowAway();
  h.Frames(1);
  ASSERT_TRUE(run().isPause);
  EXPECT_TRUE(h.Active("PausePanel"));
  h.Wait(2);
  EXPECT_EQ(run().planelicheng, distance + 0) << "the distance stood still while away";
  h.world().input().PushWindowAway();
  h.Frames(1);
  int panels = 0;
  // Counts by name over all the objects, since looking up a single panel would succeed just as
  // well with two of them. Each match adds 1.
  h.world().ForEachObject([&](engine::GameObject& o) { panels += o.name == "PausePanel"; });
  EXPECT_EQ(panels, 1) << "one pause panel, however often the window goes";
}

}  // namespace
}  // namespace focus_test

namespace focus_test {
namespace {

// Turns the hint on for its own tests only. The switch is static and outlives the test, so
// TearDown must turn it off again or later runs would start paused under the card. SetUp leaves
// the scene unopened, so that a test can still change the switch first.
class RunHint : public FocusScreens {
 protected:
  void SetUp() override {
    AddPlane(1);
    game::GlobalManager::instance().plane = game::CommController::GetPlaneList().front();
    game::RunHintManager::enabled = true;
  }
  void TearDown() override { game::RunHintManager::enabled = false; }
  game::GameSceneManager& run() { return *game::GameSceneManager::instance(); }
};

TEST_F(RunHint, TheFirstRunWaitsPausedUnderTheCardUntilItIsDismissedAndThenNeverShowsIt) {
  Open("GameScene");
  ASSERT_TRUE(h.Active("RunHintPanel"));
  EXPECT_TRUE(run().isPause);
  EXPECT_TRUE(FocusIs("RunHintPanel/BtnOk"));
  // A second passes under the card; any distance flown would show that the pause was only
  // displayed.
  h.Wait(1);
  EXPECT_EQ(run().planelicheng, 0) << "the run waits for the player";
  h.Key("Return");
  EXPECT_FALSE(h.Active("RunHintPanel"));
  EXPECT_FALSE(run().isPause);
  // Dismissing the card stores the mark that it was seen, and the second opening below relies on
  // it, with the switch still on.
  EXPECT_TRUE(game::Preferences::GetBool(game::RunHintManager::kSeenKey, false));
  EXPECT_NE(game::Preferences::FilePath().find("-config"), std::string::npos) << "kept apart from the save files";
  Open("GameScene");
  EXPECT_FALSE(h.Active("RunHintPanel")) << "seen once is enough";
  EXPECT_FALSE(run().isPause);
}

TEST_F(RunHint, ScriptsAndHeadlessRunsNeverShowIt) {
  // Undoes what SetUp turned on, before the scene opens; the plane and its selection stay the same
  // as in the test of the first run.
  game::RunHintManager::enabled = false;
  Open("GameScene");
  EXPECT_FALSE(h.Active("RunHintPanel"));
  EXPECT_FALSE(run().isPause);
}

}  // namespace
}  // namespace focus_test
