// Line breaking (Unicode rules through ICU, the game's rules on top, the
// last-line rule of LastLine.h among them) and shrink-to-fit, measured in the
// game's font: widths are measured, not assumed.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SurfaceCompare.h"
#include "TinyShowcase.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/LineBreaker.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextFit.h"
#include "platform/sdl/TextureAtlas.h"

namespace platform_sdl {
namespace {

class LineBreakTest : public ::testing::Test {
 protected:
  TtfGuard ttf;
  const FontFace& face = FindGameFont();
  FontPtr font{face.found() ? TTF_OpenFontIndex(face.file.c_str(), 40, face.index) : nullptr};

  int Width(std::string_view s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font.get(), std::string(s).c_str(), &w, &h);
    return w;
  }
  std::vector<std::string> Break(const std::string& text, int width, const char* locale) {
    std::string lines = BreakLines(text, width, [this](std::string_view s) { return Width(s); }, locale);
    std::vector<std::string> out;
    std::stringstream in(lines);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

struct BreakCase {
  const char* what;
  const char* locale;
  std::string text;
  std::string widthOf;  // the line width: this text's width, less one pixel when `tight`
  bool tight;
  std::vector<std::string> lines;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.what; }

class LineBreaks : public LineBreakTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LineBreaks, BreakWhereTheTextMayBreak) {
  ASSERT_NE(font, nullptr) << face.error;
  const BreakCase& c = GetParam();
  const int width = Width(c.widthOf) - (c.tight ? 1 : 0);
  std::vector<std::string> lines = Break(c.text, width, c.locale);
  EXPECT_EQ(lines, c.lines);
  for (const std::string& line : lines)
    if (line != "ABCDEFGH" && line != "Unbreakableword") {
      EXPECT_LE(Width(line), width) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chinese, LineBreaks,
    ::testing::Values(
        BreakCase{"fits on one line", "zh", "横风来袭！稳住方向", "横风来袭！稳住方向", false, {"横风来袭！稳住方向"}},
        BreakCase{"between characters", "zh", "一二三四五六", "一二三四", false, {"一二三四", "五六"}},
        // "，" would start the second line: the character before it goes down with it.
        BreakCase{"no comma at a line start", "zh", "一二三，四", "一二三，", true, {"一二", "三，四"}},
        BreakCase{"no opening bracket at a line end", "zh", "一二三（四五）", "一二三（", false, {"一二三", "（四五）"}},
        BreakCase{"a Latin run stays whole", "zh", "风力(1.32)", "风力(1.3", false, {"风力", "(1.32)"}},
        BreakCase{"an arrow stays whole", "zh", "风向(->>>)了", "风向(->>>", false, {"风向", "(->>>)了"}},
        BreakCase{"a space at the break is dropped", "zh", "看视频 赚钱", "看视频 赚", true, {"看视频", "赚钱"}},
        // The crosswind notice: the break moves back to the comma after the force.
        BreakCase{"back to the phrase end", "zh", "注意：横风即将来袭，风力(1.32)，风向(->>>)，持续(4.79秒)。",
                  "注意：横风即将来袭，风力(1.32)，风向(->", false,
                  {"注意：横风即将来袭，风力(1.32)，", "风向(->>>)，持续(4.79秒)。"}},
        BreakCase{"not back to a phrase end that leaves the line short", "zh", "好，一二三四五六七八九",
                  "好，一二三四五", false, {"好，一二三四五", "六七八九"}},
        // No last line of one lone character: the one before it comes down too.
        BreakCase{"no lone last character", "zh", "一二三四五", "一二三四", false, {"一二三", "四五"}},
        BreakCase{"no lone last character in a button", "zh", "星星翻倍", "星星翻", false, {"星星", "翻倍"}},
        BreakCase{"no lone last character before punctuation", "zh", "更改颜色？", "更改颜", false, {"更改", "颜色？"}},
        BreakCase{"no lone last character with its full stop", "zh", "一二三四五。", "一二三四", false,
                  {"一二三", "四五。"}},
        BreakCase{"leading spaces stay on the first line", "zh", "  一二三", "  一二三", false, {"  一二三"}},
        BreakCase{"line ends are kept", "zh", "第一行\n第二行", "第一行第二行", false, {"第一行", "第二行"}},
        BreakCase{"a piece wider than the line keeps a line of its own", "zh", "一ABCDEFGH二三", "一ABC", false,
                  {"一", "ABCDEFGH", "二三"}}));

INSTANTIATE_TEST_SUITE_P(
    English, LineBreaks,
    ::testing::Values(
        BreakCase{"at spaces", "en", "Fly again and again", "Fly again and", false, {"Fly again and", "again"}},
        BreakCase{"never inside a word", "en", "Double stars", "Double st", false, {"Double", "stars"}},
        BreakCase{"not before a comma", "en", "Sorry, too few stars", "Sorry, to", false,
                  {"Sorry,", "too few", "stars"}},
        BreakCase{"a number keeps its unit sign", "en", "lasting (4.79 s).", "lasting (4.7", false,
                  {"lasting", "(4.79 s)."}},
        BreakCase{"a word wider than the line", "en", "An Unbreakableword", "An Unbr", false,
                  {"An", "Unbreakableword"}}));

TEST(LineBreakOpportunities, FollowTheUnicodeRulesForBothScripts) {
  // Between Chinese characters, not before "，"; at the space in English,
  // not inside "don't".
  std::string zh = "一二，三";
  EXPECT_EQ(BreakOpportunities(zh, "zh"), (std::vector<size_t>{3, 9}));
  std::string en = "don't go";
  EXPECT_EQ(BreakOpportunities(en, "en"), (std::vector<size_t>{6}));
}

class TextFitTest : public LineBreakTest {
 protected:
  // A text cache in the game's font, on a software renderer.
  struct Cache {
    explicit Cache(const FontFace& face)
        : target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(target.get())),
          atlas(renderer.get()),
          cache(atlas, face.file, face.index) {}
    SurfacePtr target;
    RendererPtr renderer;
    TextureAtlas atlas;
    TextCache cache;
  };
  std::vector<FontPtr> opened;
  FontAt at = [this](int size) {
    opened.emplace_back(TTF_OpenFontIndex(face.file.c_str(), size, face.index));
    return opened.back().get();
  };
};

TEST_F(TextFitTest, KeepsTheSizeOfTextThatFits) {
  ASSERT_NE(font, nullptr) << face.error;
  TextFit fit = FitText({.text = "再飞一次", .pixelSize = 40, .minPixelSize = 20, .boxWidth = 400, .boxHeight = 80}, at);
  EXPECT_TRUE(fit.fits);
  EXPECT_EQ(fit.pixelSize, 40);
  EXPECT_EQ(fit.lines, "再飞一次");
}

TEST_F(TextFitTest, ShrinksALongLabelUntilItFitsItsBox) {
  ASSERT_NE(font, nullptr) << face.error;
  // One line high and wrapping: at 40 px it would take two lines.
  TextFitRequest r{.text = "Watch a video, earn an ad point", .pixelSize = 40, .minPixelSize = 20,
                   .boxWidth = 420, .boxHeight = 56, .wrap = true};
  EXPECT_FALSE(LayOut(at(40), r, 40).fits);
  TextFit fit = FitText(r, at);
  EXPECT_TRUE(fit.fits);
  EXPECT_LT(fit.pixelSize, 40);
  EXPECT_GE(fit.pixelSize, 20);
  EXPECT_LE(fit.w, 420);
  EXPECT_LE(fit.h, 56);
}

TEST_F(TextFitTest, ReportsWhatCannotFitEvenAtTheFloor) {
  ASSERT_NE(font, nullptr) << face.error;
  TextFit fit = FitText({.text = "Unbreakableword", .pixelSize = 40, .minPixelSize = 30, .boxWidth = 60,
                         .boxHeight = 200, .wrap = true},
                        at);
  EXPECT_FALSE(fit.fits);
  EXPECT_EQ(fit.pixelSize, 30);
}

TEST_F(TextFitTest, TheLayoutIsTheSizeTheRendererDraws) {
  ASSERT_NE(font, nullptr) << face.error;
  for (const char* text : {"一行", "两行文字\n第二行", "Three\nlines\nhere"}) {
    TextFit fit = LayOut(font.get(), {.text = text, .pixelSize = 40, .wrap = false}, 40);
    SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(font.get(), fit.lines.c_str(), SDL_Color{0, 0, 0, 255}, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(fit.w, s->w) << text;
    EXPECT_EQ(fit.h, s->h) << text;
  }
}

TEST_F(TextFitTest, TheTextCacheDrawsALongLabelWithinItsBox) {
  ASSERT_NE(font, nullptr) << face.error;
  Cache software(face);
  TextCache& cache = software.cache;
  TextKey key{.text = "Spend an ad point to get this flight's stars again", .pixelSize = 40, .rgb = 0xFFFFFF,
              .wrapWidth = 400, .boxWidth = 400, .boxHeight = 50, .minPixelSize = 15};
  TextTexture fitted = cache.Get(key);
  ASSERT_NE(fitted.texture, nullptr);
  EXPECT_LE(fitted.w, 400);
  EXPECT_LE(fitted.h, 50);
  // Made early, in a font of its size alone, it is left for the cache to fit.
  EXPECT_EQ(TextCache::RenderSurface(font.get(), key), nullptr);
  TextKey fits = key;
  fits.text = "Fly again";
  EXPECT_NE(TextCache::RenderSurface(font.get(), fits), nullptr);
  key.minPixelSize = 0;  // no floor given: drawn at its size, on several lines
  TextTexture full = cache.Get(key);
  ASSERT_NE(full.texture, nullptr);
  EXPECT_GT(full.h, 50);
}

// A label of one line is drawn by the unwrapped renderer, and of several by
// the wrapped one: either way the pixels the wrapped one draws.
TEST_F(TextFitTest, ALabelOfOneLineIsThePixelsOfTheWrappedRenderer) {
  ASSERT_NE(font, nullptr) << face.error;
  TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);  // as the cache's fonts
  for (const char* text : {"125", "92.8 / 110", "−30", "再飞一次", "Wj,q", "两行\nlines"}) {
    SurfacePtr made = TextCache::RenderSurface(font.get(), {.text = text, .pixelSize = 40, .rgb = 0xFFC80A});
    SurfacePtr wrapped(TTF_RenderUTF8_Blended_Wrapped(font.get(), text, SDL_Color{0xFF, 0xC8, 0x0A, 255}, 0));
    ASSERT_NE(made, nullptr) << text;
    ASSERT_NE(wrapped, nullptr) << text;
    ASSERT_EQ(made->w, wrapped->w) << text;
    ASSERT_EQ(made->h, wrapped->h) << text;
    ASSERT_EQ(made->format->format, wrapped->format->format) << text;
    EXPECT_EQ(sdl_test::DifferingPixels(made.get(), wrapped.get()), 0) << text;
  }
}

// An unwrapped label is drawn before it is measured: one that fits, or has
// no floor to shrink to, is the label at its own size; one too large for its
// box still shrinks into it.
TEST_F(TextFitTest, TheTextCacheDrawsAnUnwrappedLabelAtItsSizeUnlessItMustShrink) {
  ASSERT_NE(font, nullptr) << face.error;
  Cache software(face);
  TextCache& cache = software.cache;
  struct Case {
    const char* what;
    TextKey key;
    bool shrinks;
  } cases[] = {
      {"fits", {.text = "125", .pixelSize = 40, .boxWidth = 300, .boxHeight = 60, .minPixelSize = 20}, false},
      {"fits, bold",
       {.text = "92.8 / 110", .pixelSize = 40, .bold = true, .boxWidth = 300, .boxHeight = 60, .minPixelSize = 20},
       false},
      {"two lines that fit",
       {.text = "第一行\nsecond", .pixelSize = 30, .boxWidth = 400, .boxHeight = 200, .minPixelSize = 12}, false},
      {"too wide, no floor", {.text = "92.8 / 110", .pixelSize = 40, .boxWidth = 120, .boxHeight = 60}, false},
      {"too wide", {.text = "92.8 / 110", .pixelSize = 40, .boxWidth = 120, .boxHeight = 60, .minPixelSize = 12},
       true},
      {"too tall", {.text = "再飞一次", .pixelSize = 40, .boxWidth = 400, .boxHeight = 30, .minPixelSize = 12}, true},
  };
  for (const Case& c : cases) {
    const TextKey& k = c.key;
    // The label at its own size, as the font draws it (the light bold reaches further).
    FontPtr own(TTF_OpenFontIndex(face.file.c_str(), k.pixelSize, face.index));
    TTF_SetFontHinting(own.get(), TTF_HINTING_LIGHT);  // as the cache's fonts
    SurfacePtr whole(TTF_RenderUTF8_Blended_Wrapped(own.get(), k.text.c_str(), SDL_Color{0, 0, 0, 255}, 0));
    ASSERT_NE(whole, nullptr) << c.what;
    const int ownW = whole->w + (k.bold ? BoldReach(k.pixelSize) : 0), ownH = whole->h;
    TextTexture made = cache.Get(k);
    ASSERT_NE(made.texture, nullptr) << c.what;
    if (c.shrinks) {
      EXPECT_LE(made.w, k.boxWidth) << c.what;
      EXPECT_LE(made.h, k.boxHeight) << c.what;
      EXPECT_LT(made.w, ownW) << c.what;
    } else {
      EXPECT_EQ(made.w, ownW) << c.what;
      EXPECT_EQ(made.h, ownH) << c.what;
    }
  }
}

}  // namespace
}  // namespace platform_sdl
