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
