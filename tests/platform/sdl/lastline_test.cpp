// The rule that no label ends on one lone character, on lines given as
// pieces, with a width of one unit per byte.
#include "platform/sdl/LastLine.h"

#include <gtest/gtest.h>

namespace platform_sdl {
namespace {

// Width here is the UTF-8 length, and each Chinese character or full-width mark in the cases takes
// 3 bytes. A maxWidth of 9 therefore holds three of them.
int Bytes(const std::string& s) { return static_cast<int>(s.size()); }

struct LoneCase {
  const char* what;
  std::vector<LinePieces> lines;
  int maxWidth;
  std::vector<LinePieces> expected;
};

TEST(NoLoneLastCharacter, BringsThePieceBeforeDownOnlyWhereThatHelpsAndFits) {
  // In the second case 更 (3) joins 改？ (6) to make 9, which equals the limit, so a line exactly as
  // wide as maxWidth is allowed. In the fifth, 三四 would take 6 against a limit of 5, and the lines
  // stay as they were.
  const LoneCase cases[] = {
      {"a lone character gets company", {{"一", "二", "三"}, {"四"}}, 9, {{"一", "二"}, {"三", "四"}}},
      {"punctuation after it does not count", {{"颜", "色", "更"}, {"改？"}}, 9, {{"颜", "色"}, {"更", "改？"}}},
      {"two characters are company enough", {{"一", "二"}, {"三四"}}, 9, {{"一", "二"}, {"三四"}}},
      {"a line before with one piece keeps it", {{"一二三"}, {"四"}}, 9, {{"一二三"}, {"四"}}},
      {"too wide together: left as it was", {{"一", "二", "三"}, {"四"}}, 5, {{"一", "二", "三"}, {"四"}}},
      {"a Latin word is not one character", {{"A", "B"}, {"OK"}}, 9, {{"A", "B"}, {"OK"}}},
      {"one line: nothing to do", {{"倍"}}, 9, {{"倍"}}},
  };
  for (const LoneCase& c : cases) {
    std::vector<LinePieces> lines = c.lines;
    // The call rewrites the lines in place, so it works on a copy of the constant case.
    NoLoneLastCharacter(lines, Bytes, c.maxWidth);
    EXPECT_EQ(lines, c.expected) << c.what;
  }
}

TEST(NoLoneLastCharacter, CountsCharactersWithoutPunctuationOrSpaces) {
  EXPECT_EQ(CountCharacters("色？"), 1);
  EXPECT_EQ(CountCharacters("（四）"), 1);
  EXPECT_EQ(CountCharacters("9。"), 1);
  EXPECT_EQ(CountCharacters(" "), 0);
  EXPECT_EQ(CountCharacters("翻倍"), 2);
}

}  // namespace
}  // namespace platform_sdl
