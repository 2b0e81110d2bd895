// The house look's builders: every kind of button shares one pressed look
// (its pressed colour, sunk towards its shadow while held, restored on
// release), and a picture without its sprite draws nothing.
#include <gtest/gtest.h>

#include <ostream>

#include "content/Kit.h"
#include "engine/DrawList.h"
#include "engine/Ui.h"
#include "engine/World.h"
#include "support/Pointer.h"

namespace content::kit {
namespace {

struct PressCase {
  const char* what;
  ButtonStyle style;
  Color fill, pressed;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }

const engine::DrawRect& FaceOf(const engine::DrawList& list) {
  for (const engine::DrawItem& item : list.items)
    if (const auto* r = std::get_if<engine::DrawRect>(&item.what)) return *r;
  throw std::runtime_error("no button face drawn");
}

void ExpectColour(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 0.003f);
  EXPECT_NEAR(got.g, want.g, 0.003f);
  EXPECT_NEAR(got.b, want.b, 0.003f);
}

class PressLook : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressLook, SinksInItsPressedColourWhileHeldAndComesBack) {
  World world;
  GameObject& root = Canvas(world, "Root");
  int clicks = 0;
  Button(world, root, {.name = "BtnOk", .size = {400, 120}, .caption = "好的", .style = GetParam().style,
                       .onClick = [&clicks] { ++clicks; }});
  world.Frame(1.0f / 60);
  engine::DrawList list;
  world.BuildDrawList(list);
  const engine::DrawRect up = FaceOf(list);
  ExpectColour(up.color, GetParam().fill);

  engine_test::Press(world, {540, 960});
  world.Frame(1.0f / 60);
  world.BuildDrawList(list);
  const engine::DrawRect down = FaceOf(list);
  ExpectColour(down.color, GetParam().pressed);
  EXPECT_GT(down.rect.x, up.rect.x) << "moves right, towards its shadow";
  EXPECT_LT(down.rect.y, up.rect.y) << "and down";
  EXPECT_LT(down.shadowOffset, up.shadowOffset);
  // The shadow itself stays where it was: the button sinks onto it.
  EXPECT_FLOAT_EQ(down.rect.x + down.shadowOffset, up.rect.x + up.shadowOffset);

  engine_test::Release(world, {540, 960});
  world.Frame(1.0f / 60);
  world.BuildDrawList(list);
  const engine::DrawRect again = FaceOf(list);
  EXPECT_EQ(again.rect, up.rect);
  EXPECT_EQ(again.shadowOffset, up.shadowOffset);
  ExpectColour(again.color, GetParam().fill);
  EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PressLook,
                         ::testing::Values(PressCase{"primary", ButtonStyle::Primary, kTheme, kThemeDeep},
                                           PressCase{"confirm", ButtonStyle::Confirm, kGreen, kGreenDeep},
                                           PressCase{"secondary", ButtonStyle::Secondary, kWhite, kPaperShade},
                                           PressCase{"danger", ButtonStyle::Danger, kDanger, kDangerDeep}));

TEST(KitIcon, APictureWithoutItsSpriteDrawsNothing) {
  World world;
  GameObject& root = Canvas(world, "Root");
  Icon(world, root, {.name = "icon", .sprite = "Images/Obj/NoSuchPlane/none", .size = {180, 180}});
  Box(world, root,
      {.name = "Chip", .offset = {0, 300}, .size = {200, 80}, .color = kPaperShade, .radius = kChipRadius});
  engine::DrawList list;
  world.BuildDrawList(list);
  ASSERT_EQ(list.items.size(), 1u) << "only the chip";
  EXPECT_EQ(std::get<engine::DrawRect>(list.items[0].what).color, kPaperShade);
}

// A definition's pivot names the point of the object that its offset places
// (here from the top-left corner of a 1000 x 500 panel in the middle of the
// canvas, whose left edge is at x 40 and top edge at y 1210); the object
// itself stays at its centre.
struct PivotCase {
  const char* what;
  Vec2 pivot;
  engine::Rect rect;
};

void PrintTo(const PivotCase& c, std::ostream* os) { *os << c.what; }

class PivotPlacement : public ::testing::TestWithParam<PivotCase> {};

TEST_P(PivotPlacement, TheOffsetPlacesThePivotAndTheObjectKeepsItsCentre) {
  World world;
  GameObject& root = Canvas(world, "Root");
  GameObject& panel = Panel(world, root, {.name = "Panel", .size = {1000, 500}});
  GameObject& label = Label(world, panel, {.name = "Title", .text = "性能升级", .anchor = {0, 1}, .offset = {126, -62},
                                           .size = {300, 76}, .pivot = GetParam().pivot});
  const engine::Rect got = label.rect()->canvasRect();
  EXPECT_EQ(got, GetParam().rect);
  EXPECT_EQ(label.rect()->pivot, (Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(label.position().x, got.x + 150);
  EXPECT_FLOAT_EQ(label.position().y, got.y + 38);
}

INSTANTIATE_TEST_SUITE_P(
    Pivots, PivotPlacement,
    ::testing::Values(PivotCase{"middle of the left edge", {0, 0.5f}, {166, 1110, 300, 76}},
                      PivotCase{"centre", {0.5f, 0.5f}, {16, 1110, 300, 76}},
                      PivotCase{"bottom-left corner", {0, 0}, {166, 1148, 300, 76}},
                      PivotCase{"top-right corner", {1, 1}, {-134, 1072, 300, 76}}));

// A titled panel: the theme's bar along the panel's top and the title in it.
TEST(KitTitledPanel, PutsTheTitleInTheBarAtTheTopOfThePanel) {
  World world;
  GameObject& root = Canvas(world, "Root");
  GameObject& window = Window(world, &root, "PausePanel");
  TitledPanel p = AddTitledPanel(world, window, {.size = {800, 880}, .title = "暂停一下"});
  ASSERT_NE(p.panel, nullptr);
  ASSERT_NE(p.title, nullptr);
  EXPECT_EQ(p.title->name, "Title");
  EXPECT_EQ(p.title->GetComponent<engine::Text>()->text, "暂停一下");
  const engine::Rect panel = p.panel->rect()->canvasRect();
  const engine::Rect bar = p.panel->FindChild("TitleBar")->rect()->canvasRect();
  const engine::Rect title = p.title->rect()->canvasRect();
  EXPECT_EQ(panel, (engine::Rect{140, 520, 800, 880}));
  EXPECT_FLOAT_EQ(bar.y + bar.h, panel.y + panel.h - 4) << "the bar sits just inside the panel's top";
  EXPECT_FLOAT_EQ(title.y + title.h / 2, bar.y + bar.h / 2) << "the title is in the middle of the bar";
  EXPECT_TRUE(window.GetComponent<engine::Modal>()) << "the window keeps keys and clicks to itself";
}

}  // namespace
}  // namespace content::kit
