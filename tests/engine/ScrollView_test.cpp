// A list taller than its viewport scrolls by wheel and drag, held between the
// top and the last row; rows outside the viewport are clipped from input.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "engine/DrawList.h"
#include "engine/RectTransform.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "support/Pointer.h"

namespace engine {
namespace {

using engine_test::Move;
using engine_test::Press;
using engine_test::Release;
using engine_test::Tap;
using engine_test::Wheel;

constexpr Vec2 kCentre{540, 960};  // the viewport spans y 760..1160

class ScrollViewTest : public ::testing::Test {
 protected:
  void Build(int rowCount) {
    GameObject& vp = world.CreateUiObject("NewPanelPanel", nullptr, {600, 400});
    vp.SetLocalPosition({540, 960, 0});
    vp.AddComponent<Image>();
    GameObject& content = world.CreateUiObject("Content", &vp, {600, 0}, {0.5f, 1});
    content.AddComponent<VerticalLayout>().spacing = 0;
    scroll = &vp.AddComponent<ScrollView>();
    scroll->content = content.ref();
    clicks.assign(rowCount, 0);
    for (int i = 0; i < rowCount; ++i) {
      GameObject& row = world.CreateUiObject("item", &content, {600, 100});
      row.AddComponent<Image>();
      row.AddComponent<Button>().onClick = [this, i] { ++clicks[i]; };
      rows.push_back(&row);
    }
    world.Frame(1.0f / 60);  // layout
  }
  float ContentTop() const { return scroll->content->rect()->canvasRect().y + scroll->content->rect()->canvasRect().h; }
  World world;
  ScrollView* scroll = nullptr;
  std::vector<GameObject*> rows;
  std::vector<int> clicks;
};

TEST_F(ScrollViewTest, ScrollingIsHeldBetweenTheTopAndTheLastRow) {
  Build(10);  // 1000 px of rows in 400 px
  EXPECT_FLOAT_EQ(scroll->maxOffset(), 600);
  EXPECT_FLOAT_EQ(ContentTop(), 1160);
  scroll->ScrollTo(-50);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0);
  scroll->ScrollTo(10000);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 600);
  // The last row's bottom sits on the viewport's bottom.
  EXPECT_FLOAT_EQ(rows.back()->rect()->canvasRect().y, 760);
  scroll->ScrollBy(-100);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 500);
  EXPECT_FLOAT_EQ(ContentTop(), 1660);
}

TEST_F(ScrollViewTest, TheWheelScrollsOnlyOverTheViewport) {
  Build(10);
  Wheel(world, kCentre, 1);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 120);
  EXPECT_FLOAT_EQ(ContentTop(), 1280);
  Wheel(world, {540, 1500}, 1);  // outside
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 120);
  Wheel(world, kCentre, -3);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0);
  Wheel(world, kCentre, 20);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 600);
}

TEST_F(ScrollViewTest, AShortListDoesNotScroll) {
  Build(3);
  EXPECT_FLOAT_EQ(scroll->maxOffset(), 0);
  Wheel(world, kCentre, 2);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0);
  EXPECT_FLOAT_EQ(ContentTop(), 1160);
}

TEST_F(ScrollViewTest, RowsRemovedAtTheBottomPullTheOffsetBack) {
  Build(10);
  scroll->ScrollTo(600);
  for (int i = 5; i < 10; ++i) rows[i]->SetActive(false);  // 500 px left
  world.Frame(1.0f / 60);
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 100);
  EXPECT_FLOAT_EQ(rows[4]->rect()->canvasRect().y, 760);
}

TEST_F(ScrollViewTest, DraggingScrollsAndCancelsTheRowsClick) {
  Build(10);
  Press(world, kCentre);
  Move(world, {540, 1060});
  Move(world, {540, 1160});  // the finger moves up 200 px; so does the content
  Release(world, {540, 1160});
  EXPECT_FLOAT_EQ(scroll->scrollOffset(), 200);
  for (int c : clicks) EXPECT_EQ(c, 0);
  // A small wobble inside one row is still a tap.
  Press(world, {540, 1000});
  Move(world, {545, 1012});
  Release(world, {545, 1012});
  int total = 0;
  for (int c : clicks) total += c;
  EXPECT_EQ(total, 1);
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportTakeNoClicks) {
  Build(10);
  // Row 5 lies at y 560..660, below the viewport.
  Tap(world, {540, 610});
  EXPECT_EQ(clicks[5], 0);
  scroll->ScrollTo(200);  // row 5 now at 760..860
  world.Frame(1.0f / 60);
  Tap(world, {540, 810});
  EXPECT_EQ(clicks[5], 1);
  // Row 0 is scrolled up out of view, above the viewport top.
  Tap(world, {540, 1300});
  EXPECT_EQ(clicks[0], 0);
}

// Only the rows in view take part in a frame's hit tests; a row that the
// wheel brings into view is found at once, in the same frame's input.
TEST_F(ScrollViewTest, ARowScrolledIntoViewTakesAClickInTheSameFrame) {
  Build(400);
  // Row 9 lies at y -140..-40, far below the viewport; two notches (240 px)
  // bring row 6 to 760..860.
  PointerEvent wheel;
  wheel.type = PointerEvent::Type::Wheel;
  wheel.position = kCentre;
  wheel.wheel = 2;
  PointerEvent down;
  down.type = PointerEvent::Type::Down;
  down.position = {540, 800};
  world.input().PushPointer(wheel);
  world.input().PushPointer(down);
  world.Frame(1.0f / 60);
  Release(world, {540, 800});
  EXPECT_EQ(clicks[6], 1);
  // Far down the list, where rows are found by bisection.
  scroll->ScrollTo(30000);  // rows 300..303 in view, 760..1160
  world.Frame(1.0f / 60);
  Tap(world, {540, 1100});
  Tap(world, {540, 770});
  EXPECT_EQ(clicks[300], 1);
  EXPECT_EQ(clicks[303], 1);
  int total = 0;
  for (int c : clicks) total += c;
  EXPECT_EQ(total, 3);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Rows out of sight are not drawn, nor anything inside them; rows in sight
// and the one cut by the edge are.
TEST_F(ScrollViewTest, OnlyTheRowsInSightAreDrawn) {
  Build(10);  // rows of 100 px in a 400 px view: rows 0..3 in sight
  for (size_t i = 0; i < rows.size(); ++i) {
    GameObject& label = world.CreateUiObject("TextName", rows[i], {600, 50});
    label.AddComponent<Text>().text = "row " + std::to_string(i);
  }
  scroll->ScrollTo(150);  // rows 1..5 in sight, 1 and 5 cut by the edges
  world.Frame(1.0f / 60);
  DrawList list;
  world.BuildDrawList(list);
  list.Trim();
  std::set<std::string> drawn;
  for (const DrawItem& d : list.items)
    if (auto* t = std::get_if<DrawText>(&d.what)) drawn.insert(t->text);
  EXPECT_EQ(drawn, (std::set<std::string>{"row 1", "row 2", "row 3", "row 4", "row 5"}));
}

}  // namespace
}  // namespace engine
