// Keyboard and gamepad focus, and modal windows owning the input, on small
// hand-made screens: buttons placed on the canvas, keys pushed through the
// world's input as the platform pushes them.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "support/Pointer.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Vec2;

// Builds small screens of buttons and drives them with keys, taps and window events, to check
// where the focus goes and what gets clicked. SetUp loads an empty scene and makes the full-canvas
// root from which buttons and windows hang. Each button made by Btn appends its name to one shared
// string, which therefore records both which buttons fired and in what order. Key runs a frame
// itself; after building, hiding or destroying objects a test must call Frame before it reads the
// focus.
class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.RegisterScene("S", [](engine::World&) {});
    w.LoadSceneNow("S");
    root = &w.CreateUiObject("Root", nullptr, {engine::kCanvasWidth, engine::kCanvasHeight});
    // Centred, so that a full-canvas window at local {0, 0} covers the whole canvas.
    root->SetLocalPosition({engine::kCanvasWidth / 2, engine::kCanvasHeight / 2, 0});
  }
  // A 200 x 100 button centred at (x, y) on the canvas that counts its clicks under `name`.
  GameObject& Btn(const std::string& name, float x, float y, GameObject* parent = nullptr) {
    GameObject& o = w.CreateUiObject(name, parent ? parent : root, {200, 100});
    engine::PlaceUi(o, {0, 0}, {x, y}, {200, 100});
    o.AddComponent<engine::Image>();
    // The name is captured by value, as the caller's string is usually a temporary.
    o.AddComponent<engine::Button>().onClick = [this, name] { clicks += name + " "; };
    return o;
  }
  // A full-canvas modal window under the root.
  GameObject& Window(const std::string& name) {
    // Given no Image, so it is the Modal alone that keeps the pointer from what lies beneath.
    GameObject& o = w.CreateUiObject(name, root, {engine::kCanvasWidth, engine::kCanvasHeight});
    o.SetLocalPosition({0, 0, 0});
    o.AddComponent<engine::Modal>();
    return o;
  }
  // Press and release go into the same frame, so one call is one full keystroke. With repeat set,
  // the press counts as coming from a key held down.
  void Key(const std::string& name, bool repeat = false) {
    w.input().PushKey({name, true, repeat});
    w.input().PushKey({name, false});
    w.Frame(1.0f / 60);
  }
  // Tells where the focus is even while the ring is hidden; focusVisible reports the ring.
  std::string Focused() {
    GameObject* f = w.ui().focused();
    return f ? f->name : "none";
  }

  engine::World w;
  GameObject* root = nullptr;
  // Each click adds the name and a space, so two clicks on B read "B B ".
  std::string clicks;
};

// A 3 x 2 grid: A B C on top, D E F below.
class GridTest : public FocusTest {
 protected:
  void SetUp() override {
    // Must come first: it makes the root that Btn needs.
    FocusTest::SetUp();
    // Columns and rows are both 300 apart. The order of creation, A to F, is also the Tab order.
    Btn("A", 240, 1200), Btn("B", 540, 1200), Btn("C", 840, 1200);
    Btn("D", 240, 900), Btn("E", 540, 900), Btn("F", 840, 900);
    w.Frame(1.0f / 60);
  }
};

TEST_F(GridTest, TheFirstKeyOnlyShowsTheRingThenArrowsMoveToTheNearestButtonThatWay) {
  EXPECT_EQ(Focused(), "A") << "without a default, the first button";
  EXPECT_FALSE(w.ui().focusVisible());
  Key("Right");
  EXPECT_EQ(Focused(), "A") << "the first press shows where the focus is";
  EXPECT_TRUE(w.ui().focusVisible());
  struct Step {
    const char* key;
    const char* to;
  };
  // The letters w, a, s and d steer like the arrows. The path mixes both and covers all four
  // directions: A, B, E, F, C, B, A, D.
  const Step steps[] = {{"Right", "B"}, {"Down", "E"}, {"d", "F"}, {"w", "C"}, {"Left", "B"}, {"a", "A"}, {"s", "D"}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.to) << "after " << s.key;
  }
}

// A wrap stays in its row or column: Left from A reaches C, Up from C reaches F below it, and
// Right from F reaches D.
TEST_F(GridTest, MovingPastTheEdgeWrapsToTheFarSideInLine) {
  Key("Down");  // shows the ring on A
  Key("Left");
  EXPECT_EQ(Focused(), "C");
  Key("Up");
  EXPECT_EQ(Focused(), "F");
  Key("Right");
  EXPECT_EQ(Focused(), "D");
}

TEST_F(GridTest, TabAndShiftTabGoThroughTheButtonsInOrderAndWrap) {
  Key("Tab");
  // The ring starts on A, so six presses visit the other five and wrap back to A; Shift+Tab then
  // wraps the other way, to F.
  const char* order[] = {"B", "C", "D", "E", "F", "A"};
  for (const char* n : order) {
    Key("Tab");
    EXPECT_EQ(Focused(), std::string(n));
  }
  Key("Shift+Tab");
  EXPECT_EQ(Focused(), "F");
}

TEST_F(GridTest, ReturnAndSpaceClickTheFocusedButtonAndHeldKeysRepeatOnlyTheMove) {
  Key("Right");
  // The press before only showed the ring on A; this one moves to B.
  Key("Right");
  Key("Return");
  Key("Space");
  EXPECT_EQ(clicks, "B B ");
  Key("Right", true);
  EXPECT_EQ(Focused(), "C") << "a held arrow moves on";
  Key("Return", true);
  EXPECT_EQ(clicks, "B B ") << "a held Return does not click again";
}

TEST_F(GridTest, ThePointerHidesTheRingAndKeysGoOnFromTheButtonClicked) {
  Key("Down");
  ASSERT_TRUE(w.ui().focusVisible());
  // The centre of F. The focus follows the click, though the ring disappears.
  Tap(w, {840, 900});
  EXPECT_EQ(clicks, "F ");
  EXPECT_FALSE(w.ui().focusVisible());
  EXPECT_EQ(Focused(), "F");
  Key("Left");  // shows the ring on F first
  Key("Left");
  EXPECT_EQ(Focused(), "E");
}

TEST_F(GridTest, TheRingIsDrawnAroundTheFocusedButtonOnlyWhileShown) {
  // Counts rectangles with a transparent fill and an outline, which tells the ring from the
  // buttons' filled images.
  auto rings = [&] {
    engine::DrawList list;
    w.BuildDrawList(list);
    int n = 0;
    for (const auto& item : list.items)
      if (auto* r = std::get_if<engine::DrawRect>(&item.what); r && r->color.a == 0 && r->outline > 0) ++n;
    return n;
  };
  EXPECT_EQ(rings(), 0);
  Key("Down");
  EXPECT_EQ(rings(), 2) << "the gold ring and its halo";
  engine::DrawList list;
  w.BuildDrawList(list);
  // The ring comes last in the list, so it is drawn over everything else.
  const auto& last = std::get<engine::DrawRect>(list.items.back().what);
  // The 6 px gap and 6 px line add 12 on each side: 200 + 24 = 224.
  EXPECT_FLOAT_EQ(last.rect.w, 200 + 2 * 12) << "6 px away from the edge, 6 px wide";
  EXPECT_EQ(last.outlineColor, w.ui().focusRing.color);
  Tap(w, {240, 300});  // nothing there: the pointer alone hides it
  EXPECT_EQ(rings(), 0);
}

TEST_F(FocusTest, DefaultFocusWinsAndAScreenFillingInLaterMovesTheDefaultAlong) {
  GameObject& later = Btn("Later", 540, 300);
  later.SetActive(false);
  Btn("Plain", 540, 1500);
  later.GetComponent<engine::Button>()->defaultFocus = true;
  w.Frame(1.0f / 60);
  EXPECT_EQ(Focused(), "Plain");
  // No key or tap has happened yet, so the focus on Plain was only a fallback and gives way to the
  // default.
  later.SetActive(true);
  w.Frame(1.0f / 60);
  EXPECT_EQ(Focused(), "Later") << "the screen's own default, once it is there";
}

TEST_F(FocusTest, AModalWindowTakesTheFocusOwnsTheKeysAndGivesTheFocusBack) {
  Btn("Under", 240, 1200).GetComponent<engine::Button>()->shortcutKey = "Escape";
  Btn("Opener", 840, 1200);
  w.Frame(1.0f / 60);
  Key("Right");
  // Moves from Under to Opener, which makes Opener the control to return to later.
  Key("Right");
  ASSERT_EQ(Focused(), "Opener");

  GameObject& dlg = Window("Dialog");
  Btn("Yes", 740, 900, &dlg);
  // Added after Yes, so only defaultFocus can put the focus here; by order alone it would be Yes.
  Btn("No", 340, 900, &dlg).GetComponent<engine::Button>()->defaultFocus = true;
  GameObject& ok = *dlg.FindChild("Yes");
  // Competes on purpose with the focused No for the Return key.
  ok.GetComponent<engine::Button>()->shortcutKey = "Return";
  w.Frame(1.0f / 60);
  EXPECT_EQ(w.ui().TopModal(), &dlg);
  EXPECT_EQ(Focused(), "No") << "the safe answer";

  Key("Escape");
  EXPECT_EQ(clicks, "") << "no shortcut beneath the window";
  // Yes and No share a row, so the only buttons above are those beneath the window.
  Key("Up");
  EXPECT_EQ(Focused(), "No") << "the focus cannot leave the window";
  Tap(w, {240, 1200});
  EXPECT_EQ(clicks, "") << "nor the pointer";
  Key("Return");
  EXPECT_EQ(clicks, "No ") << "Return clicks the focused answer, not the Return shortcut";

  w.Destroy(dlg);
  w.Frame(1.0f / 60);
  EXPECT_EQ(Focused(), "Opener") << "back to the control that opened it";
  // The same key that did nothing while the window was open now reaches Under, which is clicked
  // once.
  Key("Escape");
  EXPECT_EQ(clicks, "No Under ");
}

TEST_F(FocusTest, AWindowOpenedInsideAWindowStacks) {
  Btn("Scene", 540, 1500);
  GameObject& panel = Window("Panel");
  Btn("Row", 540, 1200, &panel);
  Btn("Ok", 540, 900, &panel);
  w.Frame(1.0f / 60);
  Key("Down");
  // Moves to the panel's second button, so that coming back to Ok shows the focus was remembered
  // and not just reset to the first button.
  Key("Down");
  ASSERT_EQ(Focused(), "Ok");
  GameObject& tip = Window("Tip");
  tip.SetParent(&panel);
  Btn("TipOk", 540, 600, &tip);
  w.Frame(1.0f / 60);
  EXPECT_EQ(Focused(), "TipOk");
  // Windows close from the inside out, and each hands the focus back to the place it was taken
  // from: first Ok, then Scene.
  w.Destroy(tip);
  w.Frame(1.0f / 60);
  EXPECT_EQ(Focused(), "Ok");
  w.Destroy(panel);
  w.Frame(1.0f / 60);
  EXPECT_EQ(Focused(), "Scene");
}

TEST_F(FocusTest, AFocusedButtonThatGoesHandsTheFocusToTheNearestOne) {
  GameObject& on = Btn("On", 840, 1200);
  // Same place as On. When the two swap, Off lies at distance 0 from the lost focus, while Far is
  // 600 to the left and 900 down.
  GameObject& off = Btn("Off", 840, 1200);
  off.SetActive(false);
  Btn("Far", 240, 300);
  w.Frame(1.0f / 60);
  Key("Down");
  Key("Up");  // wraps from On... to Far and back
  Key("Up");
  ASSERT_EQ(Focused(), "On");
  on.SetActive(false);  // a switch turning over: its other half shows in its place
  off.SetActive(true);
  w.Frame(1.0f / 60);
  EXPECT_EQ(Focused(), "Off");
}

TEST_F(FocusTest, WhereAJoystickSteersArrowsLeaveTheFocusAlone) {
  Btn("Pause", 900, 1800).GetComponent<engine::Button>()->shortcutKey = "Escape";
  Btn("Other", 200, 1800);
  GameObject& stick = w.CreateUiObject("Stick", root, {300, 300});
  engine::PlaceUi(stick, {0, 0}, {540, 300}, {300, 300});
  stick.AddComponent<engine::Joystick>();
  w.Frame(1.0f / 60);
  // Without the joystick, these two presses would show the ring and move it, and Return would then
  // click.
  Key("Left");
  Key("Left");
  Key("Return");
  EXPECT_FALSE(w.ui().focusVisible());
  EXPECT_EQ(clicks, "");
  Key("Escape");
  EXPECT_EQ(clicks, "Pause ") << "shortcuts still work";
}

TEST_F(FocusTest, UpAndDownWalkAScrollingListAndScrollTheFocusedRowIntoView) {
  GameObject& view = w.CreateUiObject("List", root, {600, 500});
  engine::PlaceUi(view, {0, 0}, {540, 1000}, {600, 500});
  GameObject& content = w.CreateUiObject("Content", &view, {600, 0}, {0.5f, 1});
  auto& layout = content.AddComponent<engine::VerticalLayout>();
  layout.spacing = 20;
  auto& sv = view.AddComponent<engine::ScrollView>();
  sv.content = content.ref();
  // The rows and gaps alone take 6 * 200 + 5 * 20 = 1300 pixels against 500 in view, so the list
  // has to scroll.
  for (int i = 0; i < 6; ++i) {
    GameObject& row = w.CreateUiObject("Row" + std::to_string(i), &content, {560, 200});
    row.AddComponent<engine::Image>();
    row.AddComponent<engine::Button>();
  }
  Btn("Below", 540, 300);
  // Lays out the rows; the scroll range is read only after this.
  w.Frame(1.0f / 60);
  ASSERT_GT(sv.maxOffset(), 0);
  Key("Down");
  ASSERT_EQ(Focused(), "Row0");
  for (int i = 1; i < 6; ++i) {
    Key("Down");
    EXPECT_EQ(Focused(), "Row" + std::to_string(i));
    // Both rectangles are in canvas coordinates, so they can be compared directly after scrolling.
    engine::Rect r = w.ui().focused()->rect()->canvasRect(), v = view.rect()->canvasRect();
    EXPECT_GE(r.y, v.y) << "row " << i << " is in view";
    EXPECT_LE(r.y + r.h, v.y + v.h) << "row " << i << " is in view";
  }
  EXPECT_FLOAT_EQ(sv.scrollOffset(), sv.maxOffset());
  Key("Down");
  EXPECT_EQ(Focused(), "Below") << "past the last row, out of the list";
  // Six presses: the first goes from Below back into the list at Row5, the other five climb to
  // Row0.
  for (int i = 0; i < 6; ++i) Key("Up");
  EXPECT_EQ(Focused(), "Row0");
  EXPECT_FLOAT_EQ(sv.scrollOffset(), 0);
  Key("Up");
  EXPECT_EQ(Focused(), "Below") << "wrapped past the top to what is in sight at the bottom, not a row scrolled away";
}

// Only the rows in view are searched by sight; Tab and the arrows still go
// on to the rows out of view, which scroll in and are then drawn.
TEST_F(FocusTest, TabGoesOnToRowsOutOfViewAndScrollsThemIn) {
  Btn("Above", 540, 1600);
  GameObject& view = w.CreateUiObject("List", root, {600, 500});
  engine::PlaceUi(view, {0, 0}, {540, 1000}, {600, 500});
  GameObject& content = w.CreateUiObject("Content", &view, {600, 0}, {0.5f, 1});
  content.AddComponent<engine::VerticalLayout>().spacing = 20;
  auto& sv = view.AddComponent<engine::ScrollView>();
  sv.content = content.ref();
  for (int i = 0; i < 300; ++i) {
    GameObject& row = w.CreateUiObject("Row" + std::to_string(i), &content, {560, 200});
    row.AddComponent<engine::Image>();
    row.AddComponent<engine::Button>();
  }
  Btn("Below", 540, 300);
  w.Frame(1.0f / 60);
  engine::Rect v = view.rect()->canvasRect();
  // Looks up the focused control at each call, so it follows the focus from row to row.
  auto inView = [&] {
    engine::Rect r = w.ui().focused()->rect()->canvasRect();
    return r.y >= v.y && r.y + r.h <= v.y + v.h;
  };
  Key("Tab");  // shows the ring on the first control, the one above
  ASSERT_EQ(Focused(), "Above");
  for (int i = 0; i < 5; ++i) {
    Key("Tab");
    EXPECT_EQ(Focused(), "Row" + std::to_string(i));
    EXPECT_TRUE(inView()) << "row " << i;
  }
  // Starts from Row4, where the Tabs ended: 295 presses lead to Row299.
  for (int i = 5; i < 300; ++i) Key("Down");
  EXPECT_EQ(Focused(), "Row299");
  EXPECT_TRUE(inView());
  EXPECT_FLOAT_EQ(sv.scrollOffset(), sv.maxOffset());
  Key("Tab");
  EXPECT_EQ(Focused(), "Below");
  Key("Shift+Tab");
  EXPECT_EQ(Focused(), "Row299");
  // Scrolled back to the top by the wheel, the focused row is out of view;
  // Shift+Tab from there goes to the row before it, which scrolls in.
  Wheel(w, {540, 1000}, -1000);
  // The focus must now be far out of view, or the steps below would prove nothing.
  ASSERT_FLOAT_EQ(sv.scrollOffset(), 0);
  Key("Shift+Tab");  // after the pointer, the first key only shows the ring
  EXPECT_EQ(Focused(), "Row299");
  Key("Shift+Tab");
  EXPECT_EQ(Focused(), "Row298");
  EXPECT_TRUE(inView());
  engine::DrawList list;
  w.BuildDrawList(list);
  list.Trim();
  // A view 500 high meets at most four rows of 200 with gaps of 20. The two outer buttons and the
  // two ring outlines bring that to 8, well under the 300 rows that exist.
  size_t rects = 0;
  for (const engine::DrawItem& d : list.items) rects += std::holds_alternative<engine::DrawRect>(d.what);
  EXPECT_LT(rects, 12u) << "only the rows in view are drawn";
  EXPECT_GT(rects, 3u);
}

TEST_F(FocusTest, TheWindowGoingAwayClicksTheMarkedButtonUnlessAWindowIsOpen) {
  Btn("Pause", 900, 1800).GetComponent<engine::Button>()->clickWhenAway = true;
  Btn("Other", 200, 1800);
  w.input().PushWindowAway();
  w.Frame(1.0f / 60);
  EXPECT_EQ(clicks, "Pause ");
  GameObject& panel = Window("PausePanel");
  Btn("GoOn", 540, 900, &panel);
  // The open modal window holds the marked button back, so the recorded clicks stay as they were.
  w.input().PushWindowAway();
  w.Frame(1.0f / 60);
  EXPECT_EQ(clicks, "Pause ") << "already paused: nothing more";
}

// Three ways to be passed over: not interactable, not focusable, and a size of zero.
TEST_F(FocusTest, ButtonsThatCannotBeUsedOrSeenTakeNoFocus) {
  Btn("Off", 240, 1200).GetComponent<engine::Button>()->interactable = false;
  Btn("NotFocusable", 540, 1200).GetComponent<engine::Button>()->focusable = false;
  GameObject& hiddenKey = w.CreateUiObject("EscapeKey", root, {0, 0});
  hiddenKey.AddComponent<engine::Button>();
  Btn("Usable", 840, 1200);
  w.Frame(1.0f / 60);
  EXPECT_EQ(Focused(), "Usable");
  Key("Left");
  // The first Left only shows the ring; this one would reach a button to the left if any there
  // could take the focus.
  Key("Left");
  EXPECT_EQ(Focused(), "Usable") << "the only one";
}

}  // namespace
}  // namespace engine_test
