/*
 * Opens the confirm and message dialogs through CommManager on a test canvas, clicks their buttons
 * and checks the callbacks, the button sound and the closing. Closing is observed through an
 * ObjectRef taken while the dialog is still alive, which turns false once the object is destroyed.
 * The remaining tests cover the helpers around the dialogs: placing prefabs, loading a scene after
 * a delay and picking sprite frames by index.
 */
#include <gtest/gtest.h>

#include "engine/Ui.h"
#include "game/Comm/CommManager.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/GlobalManager.h"
#include "game/CommWidget/ConfirmDialogManager.h"
#include "game/CommWidget/GameTipManager.h"
#include "support/services_fixture.h"

using game::CommManager;

namespace {

class DialogTest : public ServicesTest {
 protected:
  DialogTest() {
    // The sound counts below depend on this: with no settings installed, the button sound would
    // not play and a count of 1 could never be reached.
    game::GlobalManager::instance().settingData = std::make_shared<game::SettingData>();  // both on
    canvas = &Canvas();
  }
  // Either callback may be null, which stands for a button that only closes the dialog. One frame
  // runs before the dialog is handed back for clicking.
  game::ConfirmDialogManager& OpenConfirm(game::ConfirmBackEventHandler yes, game::ConfirmBackEventHandler no) {
    engine::GameObject* d = CommManager::AddPrefabConfirmDialogPanel(*canvas);
    EXPECT_NE(d, nullptr);
    auto* m = d->GetComponent<game::ConfirmDialogManager>();
    m->InitView("游戏确认", "是否确定？", std::move(yes), std::move(no));
    world.Frame(1 / 60.0f);
    return *m;
  }
  // Searches below the given dialog only, so two open dialogs that both have a BtnOk are not mixed
  // up.
  engine::GameObject& Button(engine::GameObject& dialog, const std::string& name) {
    engine::GameObject* b = dialog.FindDescendant(name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  engine::GameObject* canvas;
};

TEST_F(DialogTest, YesCallsItsCallbackOnceBeforeTheClickThenCloses) {
  int calls = 0;
  std::string got;
  // 99 is a value the callback cannot produce here. It becomes 0 only if the callback ran, and ran
  // before the button sound was recorded.
  size_t clicksBefore = 99;
  auto& dlg = OpenConfirm(
      [&](const std::string& r) {
        ++calls;
        got = r;
        clicksBefore = OneShotsOf("Music/button");
      },
      nullptr);
  // Taken before the click, since dlg refers to a component that is gone afterwards; only the ref
  // may be asked then.
  engine::ObjectRef ref = dlg.gameObject().ref();
  EXPECT_EQ(dlg.textDialogTitie->text, "游戏确认");
  EXPECT_EQ(dlg.TextDialogContent->text, "是否确定？");

  ClickOn(Button(dlg.gameObject(), "BtnYes"));

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, "Yes");
  EXPECT_EQ(clicksBefore, 0u);
  EXPECT_EQ(OneShotsOf("Music/button"), 1u);
  EXPECT_FALSE(ref);
}

TEST_F(DialogTest, NoWithoutACallbackOnlyClicksAndCloses) {
  int yes = 0;
  auto& dlg = OpenConfirm([&](const std::string&) { ++yes; }, nullptr);
  engine::ObjectRef ref = dlg.gameObject().ref();
  ClickOn(Button(dlg.gameObject(), "BtnNo"));
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(OneShotsOf("Music/button"), 1u);
  EXPECT_FALSE(ref);
}

TEST_F(DialogTest, NoCallsTheNoCallbackWithNo) {
  std::string got;
  auto& dlg = OpenConfirm(nullptr, [&](const std::string& r) { got = r; });
  ClickOn(Button(dlg.gameObject(), "BtnNo"));
  EXPECT_EQ(got, "No");
}

// The two DestroySelf methods differ: the confirm dialog closes without a sound, while the message
// dialog plays the button sound itself. The count therefore goes from 0 to 1 over this test.
TEST_F(DialogTest, DestroySelfOfTheYesNoDialogIsSilentOfTheMessageClicks) {
  auto& dlg = OpenConfirm(nullptr, nullptr);
  engine::ObjectRef confirm = dlg.gameObject().ref();
  dlg.DestroySelf();
  world.Frame(1 / 60.0f);
  EXPECT_FALSE(confirm);
  EXPECT_EQ(OneShotsOf("Music/button"), 0u);

  engine::GameObject* tip = CommManager::AddPrefabGameTipPanel(*canvas, "游戏提示", "你好", {1, 0, 0, 1});
  ASSERT_NE(tip, nullptr);
  engine::ObjectRef tipRef = tip->ref();
  tip->GetComponent<game::GameTipManager>()->DestroySelf();
  world.Frame(1 / 60.0f);
  EXPECT_FALSE(tipRef);
  EXPECT_EQ(OneShotsOf("Music/button"), 1u);
}

TEST_F(DialogTest, MessageDialogShowsTitleAndColouredContent) {
  engine::GameObject* tip = CommManager::AddPrefabGameTipPanel(*canvas, "游戏提示", "第一行<br>第二行", {1, 0, 0, 1});
  auto* m = tip->GetComponent<game::GameTipManager>();
  EXPECT_EQ(m->textDialogTitie->text, "游戏提示");
  // The <br> in the content has to appear as a line break in the displayed text.
  EXPECT_EQ(m->TextDialogContent->displayText(), "第一行\n第二行");
  EXPECT_EQ(m->TextDialogContent->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(DialogTest, TwoMessageDialogsAreIndependent) {
  engine::ObjectRef a = CommManager::AddPrefabGameTipPanel(*canvas, "A", "a", {0, 0, 0, 1})->ref();
  engine::ObjectRef b = CommManager::AddPrefabGameTipPanel(*canvas, "B", "b", {0, 0, 0, 1})->ref();
  world.Frame(1 / 60.0f);
  // The later one lies on top: a click at the shared place closes it only.
  ClickOn(Button(*b.get(), "BtnOk"));
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  ClickOn(Button(*a.get(), "BtnOk"));
  EXPECT_FALSE(a);
}

TEST_F(DialogTest, TheBackdropBlocksTheControlsUnderneath) {
  int clicks = 0;
  engine::GameObject& under = world.CreateUiObject("Under", canvas, {300, 120});
  under.AddComponent<engine::Image>();
  under.AddComponent<engine::Button>().onClick = [&] { ++clicks; };
  CommManager::AddPrefabGameTipPanel(*canvas, "游戏提示", "x", {0, 0, 0, 1});
  world.Frame(1 / 60.0f);
  // Aims at the lower button, but the message dialog was added to the canvas later and covers it,
  // so the click must not get through.
  ClickOn(under);
  EXPECT_EQ(clicks, 0);
}

// The new dialog is created while the confirm dialog is still handling its click. Closing the old
// one must not take the new one with it, neither at once nor in the next frame.
TEST_F(DialogTest, ACallbackMayOpenANewDialogThatStaysOpen) {
  engine::ObjectRef opened;
  auto& dlg = OpenConfirm(
      [&](const std::string&) { opened = CommManager::AddPrefabGameTipPanel(*canvas, "游戏提示", "好", {0, 0, 0, 1})->ref(); },
      nullptr);
  ClickOn(Button(dlg.gameObject(), "BtnYes"));
  world.Frame(1 / 60.0f);
  EXPECT_TRUE(opened);
}

TEST_F(DialogTest, AddPrefabForUIPlacesAtZeroZeroOneWhateverTheTemplateStores) {
  world.RegisterTemplate("Prefabs/Test/Offset", [](engine::World& w, engine::GameObject* parent) -> engine::GameObject& {
    engine::GameObject& o = w.CreateUiObject("Offset", parent, {10, 10});
    // The offset and rotation are deliberately not neutral, so a placement that kept the
    // template's own values would fail the checks.
    o.SetLocalPosition({123, -45, 7});
    o.SetLocalRotation(30);
    return o;
  });
  engine::GameObject* o = CommManager::AddPrefabForUI("Prefabs/Test/Offset", *canvas);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->parent(), canvas);
  EXPECT_EQ(o->localPosition(), (engine::Vec3{0, 0, 1}));
  EXPECT_EQ(o->localRotation(), 0);

  engine::GameObject* w = CommManager::AddPrefabForObject("Prefabs/Test/Offset", engine::Vec3{2, 3, 0});
  EXPECT_EQ(w->parent(), nullptr);
  EXPECT_EQ(w->position(), (engine::Vec3{2, 3, 0}));
}

TEST_F(DialogTest, AnUnknownTemplateCreatesNothing) {
  // Comparing the object count shows that a failed lookup leaves no half-built object in the
  // world, beyond returning null.
  size_t before = world.objectCount();
  EXPECT_EQ(CommManager::AddPrefabForUI("Prefabs/Nope", *canvas), nullptr);
  EXPECT_EQ(CommManager::AddPrefabForObject("Prefabs/Nope", engine::Vec3{}), nullptr);
  EXPECT_EQ(world.objectCount(), before);
}

TEST_F(DialogTest, LoadSceneWithDelayWaitsTheGivenGameTime) {
  world.RegisterScene("Next", [](engine::World& w) { w.CreateObject("InNext"); });
  // The source plays nothing here; it is just the component on which the delayed load runs.
  auto& host = canvas->AddComponent<engine::AudioSource>();
  CommManager::LoadSceneWithDelay(0.5f, "Next").Run(host);
  // 20 frames of 1/60 s make about 0.33 s, short of the 0.5 s delay; the next 20 bring it to about
  // 0.67 s.
  for (int i = 0; i < 20; ++i) world.Frame(1 / 60.0f);
  EXPECT_NE(world.sceneName(), "Next");
  for (int i = 0; i < 20; ++i) world.Frame(1 / 60.0f);
  EXPECT_EQ(world.sceneName(), "Next");
}

TEST_F(DialogTest, SpriteFramesByIndex) {
  // Star has a frame 0 but no frame 1. An index outside the sequence, a negative one included,
  // gives null and is not clamped to a neighbouring frame.
  EXPECT_NE(game::CommMethod::LoadSpriteBySequenceFrame("Images/Obj/Star", 0), nullptr);
  EXPECT_EQ(game::CommMethod::LoadSpriteBySequenceFrame("Images/Obj/Star", 1), nullptr);
  EXPECT_EQ(game::CommMethod::LoadSpriteBySequenceFrame("Images/Obj/Star", -1), nullptr);
  EXPECT_EQ(game::CommMethod::LoadSpriteBySequenceFrame("Images/Obj/NoSuchThing", 0), nullptr);
  auto boom = game::CommMethod::LoadSpriteBySequenceFrame("Images/Obj/Boom", 2);
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->frame, 2);
}

}  // namespace
