#include "platform/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace platform_sdl {
namespace {

struct FitCase {
  int w, h;
  Letterbox want;  // scale ignored
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, CentresTheCanvasWithEvenBars) {
  auto [w, h, want] = GetParam();
  Letterbox lb = Letterbox::Fit(w, h);
  EXPECT_EQ(lb.x, want.x);
  EXPECT_EQ(lb.y, want.y);
  EXPECT_EQ(lb.w, want.w);
  EXPECT_EQ(lb.h, want.h);
  // Bars on opposite sides differ by at most one pixel.
  EXPECT_LE(std::abs((w - lb.x - lb.w) - lb.x), 1);
  EXPECT_LE(std::abs((h - lb.y - lb.h) - lb.y), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(FitCase{540, 960, {0.5f, 0, 0, 540, 960}},
                                           FitCase{1080, 1920, {1, 0, 0, 1080, 1920}},
                                           FitCase{1280, 720, {0, 437, 0, 405, 720}},    // landscape: side bars
                                           FitCase{540, 1200, {0, 0, 120, 540, 960}},   // tall: top and bottom bars
                                           FitCase{541, 960, {0, 0, 0, 540, 960}},      // odd spare pixel
                                           FitCase{0, 0, {0, 0, 0, 1, 1}}));            // minimised

TEST(Letterbox, MapsCanvasCornersAndRoundTrips) {
  Letterbox lb = Letterbox::Fit(1280, 720);
  engine::Vec2 bottomLeft = lb.ToWindow({0, 0});
  EXPECT_FLOAT_EQ(bottomLeft.x, 437);
  EXPECT_FLOAT_EQ(bottomLeft.y, 720);  // y flips: the canvas bottom is the window's last row
  engine::Vec2 topRight = lb.ToWindow({1080, 1920});
  EXPECT_FLOAT_EQ(topRight.x, 437 + 405);
  EXPECT_FLOAT_EQ(topRight.y, 0);
  engine::Vec2 p{321.5f, 1500.25f};
  engine::Vec2 back = lb.ToCanvas(lb.ToWindow(p));
  EXPECT_NEAR(back.x, p.x, 1e-3);
  EXPECT_NEAR(back.y, p.y, 1e-3);
  // A click in the left bar lands left of the canvas, where nothing takes it.
  EXPECT_LT(lb.ToCanvas({10, 360}).x, 0);
}

TEST(Letterbox, TouchingRectanglesStayTouchingInPixels) {
  Letterbox lb = Letterbox::Fit(545, 971);
  SDL_Rect a = lb.ToWindowPixels({100.3f, 200, 333.3f, 50});
  SDL_Rect b = lb.ToWindowPixels({433.6f, 200, 100, 50});
  EXPECT_EQ(a.x + a.w, b.x);
}

}  // namespace
}  // namespace platform_sdl
