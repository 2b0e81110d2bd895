#include "platform/sdl/SvgRaster.h"

#include <gtest/gtest.h>

namespace platform_sdl {
namespace {

struct RootCase {
  const char* name;
  std::string svg;
  std::string wantRootStart;  // the rewritten root up to its old attributes
  bool ok;
};
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class ResizeSvgRootTable : public ::testing::TestWithParam<RootCase> {};

TEST_P(ResizeSvgRootTable, RewritesOnlyTheRoot) {
  const RootCase& c = GetParam();
  auto out = ResizeSvgRoot(c.svg, 30, 20);
  ASSERT_EQ(out.has_value(), c.ok);
  if (!c.ok) return;
  EXPECT_NE(out->find(c.wantRootStart), std::string::npos) << *out;
  // Exactly one width attribute on the root, none left over.
  auto root = out->substr(out->find("<svg"), out->find('>', out->find("<svg")) - out->find("<svg"));
  EXPECT_EQ(root.find(" width=", root.find(" width=") + 1), std::string::npos) << root;
}

INSTANTIATE_TEST_SUITE_P(
    Roots, ResizeSvgRootTable,
    ::testing::Values(
        RootCase{"SizedWithViewBox", R"(<?xml version="1.0"?><svg xmlns="x" width="64" height="64" viewBox="0 0 64 64"><rect/></svg>)",
                 R"(<?xml version="1.0"?><svg width="30" height="20" preserveAspectRatio="none" xmlns="x" viewBox="0 0 64 64">)", true},
        RootCase{"NoViewBoxGetsOne", R"(<svg width="64px" height='32'><rect/></svg>)",
                 R"(<svg width="30" height="20" preserveAspectRatio="none" viewBox="0 0 64.000000 32.000000">)", true},
        RootCase{"OldAspectRuleReplaced", R"(<svg viewBox="0 0 8 8" preserveAspectRatio="xMidYMid meet" width="8" height="8"/>)",
                 R"(<svg width="30" height="20" preserveAspectRatio="none" viewBox="0 0 8 8"/>)", true},
        RootCase{"StrokeWidthOnRootKept", R"(<svg stroke-width="3" viewBox="0 0 8 8"><rect/></svg>)",
                 R"(<svg width="30" height="20" preserveAspectRatio="none" stroke-width="3" viewBox="0 0 8 8">)", true},
        RootCase{"CommentBeforeRoot", R"(<!-- <svgish> --><svg viewBox="0 0 1 1"></svg>)",
                 R"(<!-- <svgish> --><svg width="30" height="20")", true},
        RootCase{"NoRoot", "<html></html>", "", false},
        RootCase{"NoSizeAtAll", "<svg><rect/></svg>", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A square drawing of one opaque fill, rasterised into a wide box: every
// corner of the box is covered only if the drawing was stretched.
TEST(RasteriseSvg, StretchesToTheExactBox) {
  std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                       R"(<rect x="0" y="0" width="10" height="10" fill="#00FF00"/></svg>)";
  SurfacePtr s = RasteriseSvg(square, 200, 50);
  ASSERT_NE(s, nullptr) << SDL_GetError();
  EXPECT_EQ(s->w, 200);
  EXPECT_EQ(s->h, 50);
  SurfacePtr argb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  auto px = [&](int x, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch)[x]; };
  for (auto [x, y] : {std::pair{2, 25}, {197, 25}, {100, 2}, {100, 47}}) EXPECT_EQ(px(x, y), 0xFF00FF00u) << x << "," << y;
}

TEST(RasteriseSvg, RejectsANonSvg) { EXPECT_EQ(RasteriseSvg("not an svg", 10, 10), nullptr); }

}  // namespace
}  // namespace platform_sdl

namespace platform_sdl {
namespace {

// Curves and gradients crossing every band's edge, with or without a stroke.
const std::string kFills = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="500" viewBox="0 0 300 500">)svg"
                           R"svg(<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="400" gradientUnits="userSpaceOnUse">)svg"
                           R"svg(<stop offset="0" stop-color="#8CCBF2"/><stop offset="1" stop-color="#DDF1FC"/></linearGradient>)svg"
                           R"svg(<radialGradient id="sun" cx="220" cy="120" r="90" gradientUnits="userSpaceOnUse">)svg"
                           R"svg(<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.6"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>)svg"
                           R"svg(</radialGradient></defs><rect width="300" height="500" fill="url(#sky)"/>)svg"
                           R"svg(<circle cx="220" cy="120" r="90" fill="url(#sun)"/>)svg"
                           R"svg(<path d="M0 300 C60 250 140 420 300 280 L300 500 L0 500 Z" fill="#A9D27C"/>)svg";
const std::string kStroke = R"svg(<path d="M20 60 Q150 480 280 90" fill="none" stroke="#445566" stroke-width="7"/>)svg";

Uint32 Pixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

struct Difference {
  int most = 0;     // the most any channel of any pixel differs
  int pixels = 0;   // pixels with a channel more than one level off
};

Difference Compare(SDL_Surface* a, SDL_Surface* b) {
  Difference d;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      int most = 0;
      for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((Pixel(a, x, y) >> shift) & 0xFF) - int((Pixel(b, x, y) >> shift) & 0xFF)));
      d.most = std::max(d.most, most);
      d.pixels += most > 1;
    }
  return d;
}

struct BandCase {
  const char* name;
  std::string svg;
  int width, height, bands;
  int most;  // levels a channel may differ by
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class RasteriseSvgBandsTable : public ::testing::TestWithParam<BandCase> {};

// Made in bands, the picture is the one made whole: fills and gradients to
// a level. A stroke's anti-aliased edge may differ by a few levels on a few
// pixels: its curve is cut into lines at points that depend on rounding,
// and a band's coordinates round differently.
TEST_P(RasteriseSvgBandsTable, MatchesTheWholePicture) {
  const BandCase& c = GetParam();
  SurfacePtr whole = RasteriseSvg(c.svg, c.width, c.height);
  SurfacePtr banded = RasteriseSvgBands(c.svg, c.width, c.height, c.bands);
  ASSERT_NE(whole, nullptr) << SDL_GetError();
  ASSERT_NE(banded, nullptr) << SDL_GetError();
  ASSERT_EQ(banded->w, c.width);
  ASSERT_EQ(banded->h, c.height);
  ASSERT_EQ(banded->format->format, whole->format->format);
  Difference d = Compare(whole.get(), banded.get());
  EXPECT_LE(d.most, c.most);
  EXPECT_LE(d.pixels, c.width * c.height / 200);
}

const std::string kFillsAndStroke = kFills + kStroke + "</svg>";
INSTANTIATE_TEST_SUITE_P(
    Pictures, RasteriseSvgBandsTable,
    ::testing::Values(BandCase{"FillsFourBands", kFills + "</svg>", 300, 500, 4, 1},
                      BandCase{"FillsUnevenScale", kFills + "</svg>", 217, 383, 3, 1},
                      BandCase{"FillsWindowSize", kFills + "</svg>", 540, 960, 6, 1},
                      BandCase{"FillsBandsOfOneRow", kFills + "</svg>", 40, 7, 5, 1},
                      BandCase{"StrokeEdges", kFillsAndStroke, 540, 960, 4, 24}),
    [](const auto& info) { return std::string(info.param.name); });

// An opaque picture comes in the opaque format asked for, the same
// picture; one that lets anything through keeps its alpha.
TEST(RasteriseSvgBands, ComesInTheOpaqueFormatOnlyWhenOpaque) {
  SurfacePtr whole = RasteriseSvg(kFills + "</svg>", 120, 200);
  SurfacePtr opaque = RasteriseSvgBands(kFills + "</svg>", 120, 200, 3, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(whole, nullptr) << SDL_GetError();
  ASSERT_NE(opaque, nullptr) << SDL_GetError();
  EXPECT_EQ(opaque->format->format, SDL_PIXELFORMAT_RGB888);
  SurfacePtr a(SDL_ConvertSurfaceFormat(whole.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  SurfacePtr b(SDL_ConvertSurfaceFormat(opaque.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  EXPECT_LE(Compare(a.get(), b.get()).most, 1);

  const std::string sun = R"svg(<svg viewBox="0 0 10 10"><circle cx="5" cy="5" r="3" fill="#FF0000"/></svg>)svg";
  SurfacePtr seeThrough = RasteriseSvgBands(sun, 40, 40, 4, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(seeThrough, nullptr) << SDL_GetError();
  EXPECT_NE(seeThrough->format->Amask, 0u);
  SurfacePtr argb(SDL_ConvertSurfaceFormat(seeThrough.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  EXPECT_EQ(Pixel(argb.get(), 0, 0) >> 24, 0u);        // a corner, outside the circle
  EXPECT_EQ(Pixel(argb.get(), 20, 20), 0xFFFF0000u);  // its middle
}

TEST(SvgBand, CutsTheViewBoxToItsRows) {
  auto band = SvgBand(R"(<svg viewBox="10 20 100 200" width="100" height="200"><rect/></svg>)", 50, 100, 25, 50);
  ASSERT_TRUE(band.has_value());
  EXPECT_NE(band->find(R"(<svg width="50" height="50" preserveAspectRatio="none" viewBox="10 70 100 100")"),
            std::string::npos)
      << *band;
  EXPECT_FALSE(SvgBand("<svg viewBox=\"0 0 1 1\"/>", 10, 10, 8, 3).has_value());  // past the bottom
}

}  // namespace
}  // namespace platform_sdl
