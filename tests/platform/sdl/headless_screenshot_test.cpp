// The screenshot of a headless run: drawn in software with no display at all.
#include <cstdlib>
#include <filesystem>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "PngProbe.h"
#include "TinyShowcase.h"
#include "engine/DrawList.h"
#include "engine/World.h"
#include "platform/sdl/SdlPlatform.h"

namespace sdl_test {
namespace {

namespace fs = std::filesystem;

// Builds a small world, turns it into a draw list and renders that to a PNG, then checks points
// and regions of the picture read back from disk. The display variables are cleared first so that
// SDL has no screen to connect to.
TEST(HeadlessScreenshot, ShowsTheFrameWithoutADisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  engine::World world(AssetsRoot());
  BuildTinyShowcase(world);
  engine::DrawList list;
  world.BuildDrawList(list);
  fs::path dir = fs::path(VENTALOFT_TEST_OUTPUT) / "shots";
  fs::create_directories(dir);
  std::string file = (dir / "headless.png").string();
  // A picture left by an earlier run could otherwise be read in place of the new one.
  fs::remove(file);

  ASSERT_TRUE(platform_sdl::RenderToPng(list, AssetsRoot(), file));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the offscreen path must not need the video subsystem";

  PngProbe shot(file);
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.width(), 1080);
  EXPECT_EQ(shot.height(), 1920);
  EXPECT_TRUE(Near(shot.AtCanvas(kRedSquare.center().x, kRedSquare.center().y), {255, 0, 0}, 2));
  // Just outside the red square is the clear colour again.
  EXPECT_FALSE(Near(shot.AtCanvas(kRedSquare.x + kRedSquare.w + 4, kRedSquare.center().y), {255, 0, 0}, 60));
  EXPECT_GT(shot.CountDiffering(kLabelRect, {26, 26, 77}, 40), 400) << "no text pixels in the label";
  // The star sprite (64 x 64 drawn at 200 x 200): its gold body at (22, 34) of the SVG.
  float s = kStarRect.w / 64;
  // SVG y runs down and canvas y runs up, hence 64 - 34. At 200 wide s is 3.125, so the probe sits
  // 68.75 to the right of the rectangle's origin and 93.75 above it.
  EXPECT_TRUE(Near(shot.AtCanvas(kStarRect.x + 22 * s, kStarRect.y + (64 - 34) * s), {0xF6, 0xC3, 0x43}, 12));
}

TEST(HeadlessScreenshot, IsOpaqueUnderTranslucentPanels) {
  unsetenv("DISPLAY");
  engine::DrawList list;
  list.clearColor = {0.2f, 0.3f, 0.4f, 1};
  // A translucent panel with a shadow and an outline, and a round one.
  list.items.push_back({engine::DrawRect{{100, 300, 800, 600}, {1, 1, 1, 0.45f}, 40, 12, 0.4f, {0, 0, 0, 1}, 6,
                                         {0.1f, 0.2f, 0.9f, 0.7f}},
                        false,
                        {}});
  list.items.push_back({engine::DrawRect{{300, 1200, 400, 400}, {1, 0.8f, 0.2f, 0.6f}, 200}, false, {}});
  fs::path dir = fs::path(VENTALOFT_TEST_OUTPUT) / "shots";
  fs::create_directories(dir);
  std::string file = (dir / "translucent.png").string();
  ASSERT_TRUE(platform_sdl::RenderToPng(list, AssetsRoot(), file));
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // Whatever format the PNG loads as, this one keeps alpha in the top byte of each 32-bit pixel,
  // where the shift by 24 below finds it.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(argb, nullptr);
  int seeThrough = 0;
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may include padding, so the row is found through a byte pointer
    // before the cast to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) seeThrough += (row[x] >> 24) != 0xFF;
  }
  SDL_FreeSurface(argb);
  EXPECT_EQ(seeThrough, 0) << "pixels of the screenshot that are not opaque";
}

// The directory in the path does not exist, so the file cannot be created, and RenderToPng has to
// report that through its return value.
TEST(HeadlessScreenshot, FailsCleanlyOnAnUnwritableFile) {
  engine::DrawList list;
  EXPECT_FALSE(platform_sdl::RenderToPng(list, AssetsRoot(), "/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace sdl_test
