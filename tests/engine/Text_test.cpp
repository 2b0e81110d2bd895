// "<br>" in a label's text is a line break; everything else is kept byte for byte.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/DrawList.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace engine {
namespace {

// Checks that a label's line-break tags become newlines when it is shown while the text as set
// stays the same. A table of pairs compares the stored text with its display form, and a separate
// test follows one label into the draw list, where the converted text must arrive.
struct BreakCase {
  const char* what;
  std::string text, shown;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.what; }

class TextBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextBreaks, DisplayTextTurnsBrIntoNewlines) {
  World world;
  auto& t = world.CreateUiObject("content", nullptr, {600, 200}).AddComponent<Text>();
  t.text = GetParam().text;
  EXPECT_EQ(t.displayText(), GetParam().shown);
  EXPECT_EQ(t.text, GetParam().text);  // the text as set is untouched
}

// Matching is exact: "<BR>" and the unclosed "<br" pass through, and two tags in a row give two
// newlines, not one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBreaks,
    ::testing::Values(BreakCase{"none", "Hello", "Hello"}, BreakCase{"one", "a<br>b", "a\nb"},
                      BreakCase{"at both ends", "<br>a<br>", "\na\n"},
                      BreakCase{"two in a row", "a<br><br>b", "a\n\nb"},
                      BreakCase{"Chinese text", "确定要退出吗？<br>进度将保存", "确定要退出吗？\n进度将保存"},
                      BreakCase{"other case is not a break", "a<BR>b", "a<BR>b"},
                      BreakCase{"unfinished tag is kept", "a<br", "a<br"},
                      BreakCase{"a real newline stays", "a\nb", "a\nb"},
                      BreakCase{"empty", "", ""}));

TEST(TextDraw, TheDrawnLabelCarriesTheBrokenLines) {
  World world;
  GameObject& o = world.CreateUiObject("content", nullptr, {600, 200});
  o.SetLocalPosition({540, 960, 0});
  o.AddComponent<Text>().text = "第一行<br>第二行";
  DrawList list;
  world.BuildDrawList(list);
  // Stops the test on a mismatch, since the next line indexes the list.
  ASSERT_EQ(list.items.size(), 1u);
  const auto* t = std::get_if<DrawText>(&list.items[0].what);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "第一行\n第二行");
  // The centre 540, 960 less half of 600 x 200 gives the corner 240, 860.
  EXPECT_EQ(t->rect, (Rect{240, 860, 600, 200}));
}

}  // namespace
}  // namespace engine
