// Sprite and text caches on a software renderer (no display).
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "SurfaceCompare.h"
#include "TinyShowcase.h"
#include "engine/DrawList.h"
#include "engine/Resources.h"
#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/IdleEviction.h"
#include "platform/sdl/RasterWorker.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace platform_sdl {
namespace {

class SoftwareTarget : public ::testing::Test {
 protected:
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  TextureAtlas atlas{renderer.get()};
  std::string star = sdl_test::AssetsRoot() + "/Images/Obj/Star.svg";

  static std::pair<int, int> Size(const AtlasImage& image) { return {image.rect.w, image.rect.h}; }
  static bool Same(const AtlasImage& a, const AtlasImage& b) {
    return a.texture == b.texture && SDL_RectEquals(&a.rect, &b.rect);
  }
};

using SpriteCacheTest = SoftwareTarget;

TEST_F(SpriteCacheTest, RastersOncePerSizeAndAgainWhenTheSizeChanges) {
  SpriteCache cache(atlas);
  AtlasImage a = cache.Get(star, 120, 80);
  ASSERT_TRUE(a);
  EXPECT_EQ(Size(a), std::pair(120, 80));
  cache.EndFrame();
  EXPECT_TRUE(Same(cache.Get(star, 120, 80), a));
  EXPECT_EQ(cache.rasterCount(), 1);
  for (int i = 0; i < 20; ++i) cache.EndFrame();  // a window resize, long after
  EXPECT_EQ(Size(cache.Get(star, 240, 160)), std::pair(240, 160));
  EXPECT_EQ(cache.rasterCount(), 2);
}

TEST_F(SpriteCacheTest, AnAnimatedSizeUsesCoarseStepsThenSettlesExactly) {
  SpriteCache cache(atlas);
  cache.Get(star, 100, 100);
  cache.EndFrame();
  for (int s = 101; s <= 140; ++s) {  // growing by a pixel a frame
    cache.Get(star, s, s);
    cache.EndFrame();
  }
  EXPECT_LT(cache.rasterCount(), 12) << "every animated size got its own raster";
  AtlasImage t;
  for (int i = 0; i < 4; ++i) {
    t = cache.Get(star, 140, 140);
    cache.EndFrame();
  }
  EXPECT_EQ(Size(t), std::pair(140, 140)) << "a size held still must get its exact raster";
}

// A picture moving across the window: its rounded edges make it a pixel
// taller every other frame. That is no animation: once each size has come
// back, both are drawn from their exact rasters.
TEST_F(SpriteCacheTest, ASizeFlippingByAPixelAsThePictureMovesGetsBothExactRasters) {
  SpriteCache cache(atlas);
  for (int frame = 0; frame < 12; ++frame) {
    const int h = 100 + frame % 2;
    SpriteImage image = cache.Get(star, 100, h);
    if (frame >= 3) {
      EXPECT_TRUE(image.exact) << "frame " << frame;
      EXPECT_EQ(Size(image), std::pair(100, h)) << "frame " << frame;
    }
    cache.EndFrame();
  }
}

TEST_F(SpriteCacheTest, EvictsWhatIsNotDrawnAndSurvivesAMissingFile) {
  SpriteCache cache(atlas);
  cache.Get(star, 30, 30);
  EXPECT_EQ(cache.size(), 1u);
  for (int i = 0; i < 12; ++i) cache.EndFrame(10);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_FALSE(cache.Get(sdl_test::AssetsRoot() + "/Images/NoSuch.svg", 30, 30));
  EXPECT_FALSE(cache.Get(star, 0, 30));
}

TEST_F(SpriteCacheTest, ALargeRasterAllowedLaterIsMadeOnTheRasterThread) {
  SpriteCache cache(atlas);
  // A small one is made at once even when it may wait: it costs less than a frame.
  EXPECT_TRUE(cache.Get(star, 40, 40, SpriteCache::Later::Allowed).exact);
  EXPECT_EQ(cache.pending(), 0);
  for (int i = 0; i < 12; ++i) cache.EndFrame();  // not a size animating
  SpriteImage later = cache.Get(star, 300, 300, SpriteCache::Later::Allowed);
  EXPECT_EQ(cache.pending(), 1);
  // Meanwhile the other size stands in, to be drawn scaled.
  ASSERT_TRUE(later);
  EXPECT_FALSE(later.exact);
  EXPECT_EQ(Size(later), std::pair(40, 40));
  cache.EndFrame();
  cache.Collect(/*wait=*/true);
  EXPECT_EQ(cache.pending(), 0);
  SpriteImage now = cache.Get(star, 300, 300, SpriteCache::Later::Allowed);
  EXPECT_TRUE(now.exact);
  EXPECT_EQ(std::pair(now.w, now.h), std::pair(300, 300));
  EXPECT_EQ(cache.rasterCount(), 2);
}

TEST_F(SpriteCacheTest, WithNothingToStandInAPendingRasterSaysItIsWaiting) {
  SpriteCache cache(atlas);
  SpriteImage first = cache.Get(star, 320, 320, SpriteCache::Later::Allowed);
  EXPECT_FALSE(first);
  EXPECT_TRUE(first.waiting);
  // A file that cannot be read is not waiting: it never comes.
  SpriteImage missing = cache.Get(sdl_test::AssetsRoot() + "/Images/NoSuch.svg", 320, 320, SpriteCache::Later::Allowed);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.waiting);
  // Not evicted while on its way, however long it takes.
  for (int i = 0; i < 20; ++i) cache.EndFrame(5);
  cache.Collect(true);
  EXPECT_TRUE(cache.Get(star, 320, 320).exact);
  EXPECT_EQ(cache.rasterCount(), 1);
}

// The first frame's pictures are made while the window opens and taken in
// once the cache exists: drawing them then rasterises nothing.
TEST_F(SpriteCacheTest, TakesInARasterMadeBeforeTheWindowHadARenderer) {
  SpriteCache cache(atlas, /*trim=*/true);
  std::ifstream in(star, std::ios::binary);
  std::ostringstream svg;
  svg << in.rdbuf();
  cache.Adopt(star, 50, 40, PrepareRaster(svg.str(), 50, 40, /*trim=*/false));
  EXPECT_EQ(cache.rasterCount(), 1);
  SpriteImage image = cache.Get(star, 50, 40);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image.exact);
  EXPECT_EQ(std::pair(image.w, image.h), std::pair(50, 40));
  EXPECT_EQ(cache.rasterCount(), 1) << "rasterised again";
  cache.Adopt(star, 50, 40, PrepareRaster(svg.str(), 50, 40, false));  // one there already: ignored
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(Same(cache.Get(star, 50, 40), image));
}

// Two tiles of one scrolling picture, a pixel apart in height as their
// edges round, are first asked for in the same frame: no animation, each
// gets its exact raster at once. A size animating over frames still does not.
TEST_F(SpriteCacheTest, TwoSizesOfAPictureInOneFrameAreNoAnimation) {
  SpriteCache cache(atlas);
  SpriteImage upper = cache.Get(star, 100, 120), lower = cache.Get(star, 100, 121);
  EXPECT_EQ(std::pair(upper.w, upper.h), std::pair(100, 120));
  EXPECT_EQ(std::pair(lower.w, lower.h), std::pair(100, 121));
  cache.EndFrame();
  // Then growing a pixel a frame, two instances a frame: coarse steps.
  for (int s = 130; s < 150; ++s) {
    cache.Get(star, s, s);
    cache.Get(star, s + 100, s + 100);
    cache.EndFrame();
  }
  EXPECT_LT(cache.rasterCount(), 2 + 16) << "every animated size got its own raster";
}

// Rasters from the raster thread become textures a share a frame: the first
// that arrived always, more while they come to no more than
// kHandOverPixels; the rest stay pending (drawn once taken in).
TEST_F(SpriteCacheTest, RastersFromTheRasterThreadAreTakenInAShareAFrame) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> sizes;
    std::vector<int> perFrame;  // rasters taken in, frame by frame
  };
  const Case cases[] = {
      {"three large backgrounds: one a frame", {{1200, 1000}, {1200, 1001}, {1200, 1002}}, {1, 1, 1}},
      {"small enough for the atlas: all in one frame", {{300, 300}, {310, 310}, {320, 320}, {330, 330}}, {4}},
      {"one larger than the share: alone, but taken", {{2000, 1900}, {400, 400}}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextureAtlas pages(renderer.get());
    SpriteCache cache(pages);
    for (auto [w, h] : c.sizes) EXPECT_FALSE(cache.Get(star, w, h, SpriteCache::Later::Allowed)) << w << "x" << h;
    cache.WaitRastered();
    std::vector<int> perFrame;
    for (int frame = 0; frame < 10 && cache.pending() > 0; ++frame) {
      const int before = cache.pending();
      cache.Collect();
      // A second look in the same frame takes in nothing more beyond the share.
      cache.Collect();
      perFrame.push_back(before - cache.pending());
      if (perFrame.back() > 1) {
        EXPECT_LE(cache.handedOver(), SpriteCache::kHandOverPixels);
      }
      int ready = 0;
      for (auto [w, h] : c.sizes) {
        SpriteImage image = cache.Get(star, w, h, SpriteCache::Later::Allowed);
        ready += image && image.exact && image.w == w && image.h == h;
      }
      EXPECT_EQ(ready, int(c.sizes.size()) - cache.pending()) << "frame " << frame;
      cache.EndFrame();
    }
    EXPECT_EQ(perFrame, c.perFrame);
  }
}

// A large picture made on the raster thread (its format converted and its
// opaque middle cut out there) is the picture made at once, to the pixel.
TEST_F(SpriteCacheTest, APictureMadeOnTheRasterThreadIsThePictureMadeAtOnce) {
  const std::string landmark = sdl_test::AssetsRoot() + "/Images/ChangJing/XiaoHe.svg";
  const int w = 1080, h = 480;  // too large for an atlas page: a texture of its own
  // A window's software renderer (SDL's dummy video, no display), so that
  // the pictures are converted to the format it copies fastest.
  struct Video {
    bool ok = SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ~Video() {
      if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // the tests after this one see the display again
    }
  } video;
  ASSERT_TRUE(video.ok) << SDL_GetError();
  WindowPtr window(SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN));
  ASSERT_TRUE(window) << SDL_GetError();
  RendererPtr r(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  ASSERT_TRUE(r) << SDL_GetError();
  ASSERT_NE(SoftwareBlitFormat(r.get(), true), Uint32(SDL_PIXELFORMAT_UNKNOWN));
  TextureAtlas laterPages(r.get()), nowPages(r.get());
  SpriteCache later(laterPages), now(nowPages);
  EXPECT_FALSE(later.Get(landmark, w, h, SpriteCache::Later::Allowed));
  later.Collect(/*wait=*/true);
  SpriteImage a = later.Get(landmark, w, h, SpriteCache::Later::Allowed), b = now.Get(landmark, w, h);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(SDL_RectEquals(&a.solid, &b.solid));
  EXPECT_TRUE(SDL_RectEquals(&a.shown, &b.shown));
  EXPECT_GT(a.solid.w * a.solid.h, kSolidPixels) << "the landmark should have an opaque middle";
  ASSERT_TRUE(a.solidTexture && b.solidTexture);
  // Each texture copied unblended onto a cleared window and read back.
  auto pixels = [&](SDL_Texture* t) {
    SDL_SetRenderDrawColor(r.get(), 0, 0, 0, 255);
    SDL_RenderClear(r.get());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r.get(), t, nullptr, nullptr);
    SDL_RenderFlush(r.get());
    std::vector<Uint32> out(size_t(w) * h);
    SDL_RenderReadPixels(r.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    return out;
  };
  EXPECT_TRUE(pixels(a.texture) == pixels(b.texture));
  EXPECT_TRUE(pixels(a.solidTexture) == pixels(b.solidTexture));
  Uint32 fa = 0, fb = 0;
  SDL_QueryTexture(a.texture, &fa, nullptr, nullptr, nullptr);
  SDL_QueryTexture(b.texture, &fb, nullptr, nullptr, nullptr);
  EXPECT_EQ(fa, fb);
  EXPECT_EQ(fa, SoftwareBlitFormat(r.get(), false));
}

// A painter drawing by software onto a 540x960 window, pictures made on
// the raster thread, and the star to draw.
class CanvasPainterPrepare : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(font.found()) << font.error;
    ASSERT_TRUE(star && !star->file.empty());
    ASSERT_TRUE(r);
    painter = std::make_unique<CanvasPainter>(r.get(), font, sdl_test::AssetsRoot());
    painter->SetPicturesLater(true);
  }
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
  engine::Resources res{sdl_test::AssetsRoot()};
  engine::SpritePtr star = res.LoadSprite("Images/Obj/Star");
  SurfacePtr drawn{SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr r{SDL_CreateSoftwareRenderer(drawn.get())};
  std::unique_ptr<CanvasPainter> painter;
};

// The window keeps the last frame on screen while Prepare says no. A
// scene's first frame waits for its large pictures at their own size and
// is drawn the frame after they became textures; later frames take another
// size of a picture, drawn scaled, while their own is being made.
TEST_F(CanvasPainterPrepare, AScenesFirstFrameWaitsForItsPicturesAtTheirOwnSize) {
  const Letterbox box = Letterbox::Fit(540, 960);
  auto listOf = [&](float side) {  // canvas pixels: half as many in the window
    engine::DrawList list;
    list.items.push_back({engine::DrawSprite{star, {100, 100, side, side}, {0.5f, 0.5f}}, false, {}});
    return list;
  };
  const engine::DrawList first = listOf(800);
  const bool exact = true;
  EXPECT_FALSE(painter->Prepare(first, box, 1e9, exact)) << "its picture is still being made";
  painter->sprites().WaitRastered();
  EXPECT_FALSE(painter->Prepare(first, box, 1e9, exact)) << "the frame that made it a texture";
  EXPECT_TRUE(painter->Prepare(first, box, 1e9, exact));
  painter->Draw(first, box);
  for (int i = 0; i < 20; ++i) painter->EndFrame();
  // Another size: the one there stands in, but not for a scene's first frame.
  const engine::DrawList larger = listOf(840);
  EXPECT_TRUE(painter->Prepare(larger, box, 1e9, !exact));
  EXPECT_FALSE(painter->Prepare(larger, box, 1e9, exact));
  painter->sprites().Collect(/*wait=*/true);
  painter->EndFrame();
  EXPECT_TRUE(painter->Prepare(larger, box, 1e9, exact));
  // A small picture, made at once in later frames, is made on the raster
  // thread for a scene's first frame, which waits for it.
  const engine::DrawList small = listOf(60);
  EXPECT_FALSE(painter->Prepare(small, box, 1e9, exact));
  EXPECT_EQ(painter->sprites().pending(), 1);
  painter->sprites().Collect(/*wait=*/true);
  EXPECT_TRUE(painter->Prepare(small, box, 1e9, exact));
}

// Later in a scene, a picture still being made with no other size to stand
// in holds the frame only once more than a sliver of it is in view: one
// scrolling in at the window's top edge is left out until its picture comes.
TEST_F(CanvasPainterPrepare, APictureScrollingInHoldsTheFrameOnlyOnceMoreThanASliverShows) {
  const Letterbox box = Letterbox::Fit(540, 960);  // half the canvas's pixels
  // Its bottom edge this many window pixels below the window's top.
  auto showing = [&](int rows) {
    engine::DrawList list;
    const float canvasTop = engine::kCanvasHeight;
    list.items.push_back({engine::DrawSprite{star, {100, canvasTop - 2.0f * rows, 800, 800}, {0.5f, 0.5f}}, false, {}});
    return list;
  };
  const int sliver = int(960 * CanvasPainter::kSliverOfHeight);
  EXPECT_TRUE(painter->Prepare(showing(2), box, 1e9)) << "two rows in view do not hold the frame";
  ASSERT_EQ(painter->sprites().pending(), 1) << "its picture is being made";
  EXPECT_TRUE(painter->Prepare(showing(sliver - 1), box, 1e9));
  EXPECT_FALSE(painter->Prepare(showing(sliver + 2), box, 1e9)) << "more than a sliver in view";
  EXPECT_FALSE(painter->Prepare(showing(2), box, 1e9, /*exactPictures=*/true)) << "a scene's first frame waits";
  painter->sprites().Collect(/*wait=*/true);
  EXPECT_TRUE(painter->Prepare(showing(sliver + 2), box, 1e9));
}

// One that comes into view at once (an explosion, a panel's picture) is made
// in its frame unless it is large: held for, it would cost a whole frame.
TEST_F(CanvasPainterPrepare, APictureComingIntoViewAtOnceIsMadeInItsFrameUnlessLarge) {
  const Letterbox box = Letterbox::Fit(540, 960);  // half the canvas's pixels
  auto listOf = [&](float canvasSide) {
    engine::DrawList list;
    list.items.push_back({engine::DrawSprite{star, {300, 900, canvasSide, canvasSide}, {0.5f, 0.5f}}, false, {}});
    return list;
  };
  // 190x190 in the window: more than the raster thread's least, less than
  // what is made in its frame.
  static_assert(190 * 190 >= SpriteCache::kLaterPixels && 190 * 190 < CanvasPainter::kInViewNowPixels);
  EXPECT_FALSE(painter->Prepare(listOf(600), box, 1e9)) << "a large one is made on the raster thread";
  EXPECT_EQ(painter->sprites().pending(), 1);
  EXPECT_TRUE(painter->Prepare(listOf(380), box, 1e9));
  EXPECT_EQ(painter->sprites().pending(), 1) << "no more on the raster thread";
  EXPECT_EQ(painter->sprites().rasterCount(), 2);
}

// What hidden windows would draw (the list's `ahead`) is made beforehand:
// pictures on the raster thread, labels within the budget, and kept while
// listed, where a label no longer drawn goes after two seconds.
TEST_F(CanvasPainterPrepare, WhatAHiddenWindowWouldDrawIsMadeWithinTheBudgetAndKept) {
  const Letterbox box = Letterbox::Fit(540, 960);
  std::vector<engine::DrawItem> ahead;
  ahead.push_back({engine::DrawText{"再飞一次", {200, 800, 400, 100}, 46}, false, {}});
  ahead.push_back({engine::DrawText{"返回首页", {200, 600, 400, 100}, 46}, false, {}});
  ahead.push_back({engine::DrawSprite{star, {300, 900, 120, 120}, {0.5f, 0.5f}}, false, {}});
  ahead.push_back({engine::DrawRect{{100, 100, 600, 300}, {0.9f, 0.95f, 1, 1}, 24}, false, {}});
  painter->PrepareAhead(ahead, box, 0);
  EXPECT_EQ(painter->texts().renderCount(), 0) << "no budget, no label";
  EXPECT_EQ(painter->sprites().pending(), 1) << "the picture is asked of the raster thread";
  EXPECT_EQ(painter->shapeMasks(), 1u) << "the panel's rounded mask";
  painter->PrepareAhead(ahead, box, 1e-6);
  EXPECT_EQ(painter->texts().renderCount(), 1) << "one label when the budget is spent by it";
  painter->PrepareAhead(ahead, box, 1e-6);
  EXPECT_EQ(painter->texts().renderCount(), 2);
  painter->sprites().Collect(/*wait=*/true);

  engine::DrawList shown;  // what the window draws meanwhile: the label of the one
  shown.items.push_back(ahead[0]);
  shown.ahead = ahead;
  for (int frame = 0; frame < 400; ++frame) {
    painter->PrepareAhead(shown.ahead, box, 1);
    painter->EndFrame();
  }
  EXPECT_TRUE(painter->Prepare(shown, box, 1e9)) << "every picture and label ready";
  EXPECT_EQ(painter->texts().renderCount(), 2) << "kept, not made again";
  EXPECT_EQ(painter->sprites().rasterCount(), 1);
  EXPECT_EQ(painter->shapeMasks(), 1u);

  for (int frame = 0; frame < 400; ++frame) painter->EndFrame();  // no longer listed
  EXPECT_EQ(painter->shapeMasks(), 0u);
  EXPECT_TRUE(painter->Prepare(shown, box, 1e9));
  EXPECT_EQ(painter->texts().renderCount(), 3) << "made again once no longer kept";
}

// Its figures are new labels made as it opens, in the face of its labels: a
// face unused for five minutes is closed, but not one a hidden window keeps.
TEST_F(CanvasPainterPrepare, AHiddenWindowKeepsTheFaceOfItsLabelsOpen) {
  const Letterbox box = Letterbox::Fit(540, 960);
  std::vector<engine::DrawItem> ahead;
  ahead.push_back({engine::DrawText{"0", {200, 800, 400, 100}, 46, {0, 0, 0, 1}, engine::TextAlign::Right}, false, {}});
  painter->PrepareAhead(ahead, box, 1);
  ASSERT_EQ(painter->texts().openFonts(), 1u);
  constexpr int kSixMinutes = 60 * 60 * 6;
  for (int frame = 0; frame < kSixMinutes; ++frame) {
    painter->PrepareAhead(ahead, box, 1);
    painter->EndFrame();
  }
  EXPECT_EQ(painter->texts().openFonts(), 1u);
  for (int frame = 0; frame < kSixMinutes; ++frame) painter->EndFrame();
  EXPECT_EQ(painter->texts().openFonts(), 0u) << "closed once no window keeps it";
}

// A floating label fades out over a second: made once, then faded as drawn.
TEST_F(CanvasPainterPrepare, ALabelFadingOutIsMadeOnceAndFadedAsItIsDrawn) {
  const Letterbox box = Letterbox::Fit(540, 960);
  auto frameAt = [&](float alpha) {
    engine::DrawList list;
    list.items.push_back({engine::DrawText{"−30", {200, 800, 400, 200}, 64, {1, 1, 1, alpha}}, false, {}});
    SDL_FillRect(drawn.get(), nullptr, SDL_MapRGB(drawn->format, 0, 0, 0));
    EXPECT_TRUE(painter->Prepare(list, box, 1e9));
    painter->Draw(list, box);
    painter->EndFrame();
    long sum = 0;  // of the red channel, on black
    const auto* px = static_cast<const Uint32*>(drawn->pixels);
    for (int i = 0; i < drawn->w * drawn->h; ++i) sum += (px[i] >> 16) & 0xFF;
    return sum;
  };
  const long opaque = frameAt(1);
  ASSERT_GT(opaque, 0);
  long last = opaque;
  for (float a = 0.9f; a > 0.05f; a -= 0.1f) {
    const long faded = frameAt(a);
    EXPECT_LT(faded, last) << "at alpha " << a;
    EXPECT_NEAR(double(faded) / double(opaque), a, 0.02) << "at alpha " << a;
    last = faded;
  }
  EXPECT_EQ(painter->texts().renderCount(), 1) << "made again as it faded";
}

// The evictor skips walks that could drop nothing: it must drop exactly what a
// walk every frame drops, in the same frame, also when the idle limit changes
// and when an entry's last use goes back (told by Recheck).
TEST(IdleEvictor, DropsWhatAWalkEveryFrameDrops) {
  std::mt19937 random(7);
  std::map<int, long> walked, skipping;
  IdleEvictor evict;
  int released = 0;
  for (long frame = 0; frame < 3000; ++frame) {
    const long maxIdle = frame < 1510 ? 20 : frame < 2210 ? 5 : 40;
    for (int i = 0; i < 3 && frame % 150 < 3; ++i) {  // bursts of use, then none
      const int key = int(random() % 60);
      walked[key] = skipping[key] = frame;
    }
    if (frame % 97 == 0 && !walked.empty()) {  // a last use counted as now, then no longer
      const int key = walked.begin()->first;
      walked[key] = skipping[key] = frame - 30;
      evict.Recheck();
    }
    EvictIdle(walked, frame, maxIdle, [](long used) { return used; });
    evict(skipping, frame, maxIdle, [](long used) { return used; }, [&](long) { ++released; });
    ASSERT_EQ(walked, skipping) << "frame " << frame;
  }
  EXPECT_GT(released, 100);
}

TEST(CoarseSize, IsAtLeastTheSizeAndWithinAStep) {
  for (int n : {1, 31, 32, 33, 100, 500, 1919}) {
    int c = CoarseSize(n);
    EXPECT_GE(c, n);
    EXPECT_LE(c, n * 1.06 + 1) << n;
    EXPECT_EQ(CoarseSize(c), c) << "steps are fixed points";
  }
}

class TextCacheTest : public SoftwareTarget {
 protected:
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
};

TEST_F(TextCacheTest, LineBreaksAndWrappingMakeTallerTextWithinTheWidth) {
  ASSERT_TRUE(font.found()) << font.error;
  TextCache cache(atlas, font.file, font.index);
  TextTexture one = cache.Get({.text = "星星", .pixelSize = 30, .rgb = 0xFFFFFF});
  TextTexture two = cache.Get({.text = "星星\n飞机", .pixelSize = 30, .rgb = 0xFFFFFF});
  ASSERT_NE(one.texture, nullptr);
  ASSERT_NE(two.texture, nullptr);
  EXPECT_GE(two.h, 2 * one.h - 2);
  EXPECT_LT(two.w, 2 * one.w) << "the break must not be drawn as a glyph on one line";
  TextTexture wrapped = cache.Get({.text = "一二三四五六七八九十", .pixelSize = 30, .rgb = 0xFFFFFF, .wrapWidth = 100});
  ASSERT_NE(wrapped.texture, nullptr);
  EXPECT_LE(wrapped.w, 100);
  EXPECT_GE(wrapped.h, 3 * one.h - 3);
}

TEST_F(TextCacheTest, TakesInTextRenderedWithAFontOfItsOwn) {
  ASSERT_TRUE(font.found()) << font.error;
  TextCache cache(atlas, font.file, font.index);
  TextKey key{.text = "开始游戏", .pixelSize = 23, .rgb = 0xFFFFFF};
  FontPtr own = TextCache::OpenFont(font.file, font.index, key.pixelSize);
  ASSERT_TRUE(own);
  SurfacePtr made = TextCache::RenderSurface(own.get(), key);
  ASSERT_TRUE(made);
  const int w = made->w, h = made->h;
  cache.AdoptFont(key.pixelSize, std::move(own));
  cache.Adopt(key, std::move(made));
  EXPECT_TRUE(cache.Has(key));
  TextTexture t = cache.Get(key);
  ASSERT_NE(t.texture, nullptr);
  EXPECT_EQ(std::pair(t.w, t.h), std::pair(w, h));
  EXPECT_EQ(cache.renderCount(), 1) << "rendered again";
  // The adopted font serves the next text of that size.
  EXPECT_NE(cache.Get({.text = "设置", .pixelSize = 23, .rgb = 0xFFFFFF}).texture, nullptr);
}

// The cache's faces read the font from memory: each draws what a face read
// from the file draws, at every size and for the face asked for; a file that
// is missing or no font opens nothing.
TEST_F(TextCacheTest, AFaceReadFromMemoryDrawsWhatOneReadFromTheFileDraws) {
  ASSERT_TRUE(font.found()) << font.error;
  for (int size : {15, 23, 40}) {
    const TextKey key{.text = "注意：横风即将来袭，风力(1.32)", .pixelSize = size, .rgb = 0xFFFFFF};
    FontPtr mapped = TextCache::OpenFont(font.file, font.index, size);
    FontPtr read(TTF_OpenFontIndex(font.file.c_str(), size, font.index));
    ASSERT_TRUE(mapped && read) << size;
    TTF_SetFontHinting(read.get(), TTF_HINTING_LIGHT);
    EXPECT_STREQ(TTF_FontFaceFamilyName(mapped.get()), TTF_FontFaceFamilyName(read.get()));
    SurfacePtr a = TextCache::RenderSurface(mapped.get(), key), b = TextCache::RenderSurface(read.get(), key);
    ASSERT_TRUE(a && b) << size;
    ASSERT_EQ(std::pair(a->w, a->h), std::pair(b->w, b->h)) << size;
    EXPECT_EQ(sdl_test::DifferingPixels(a.get(), b.get()), 0) << size;
  }
  const std::string notAFont = testing::TempDir() + "/not-a-font.ttc";
  std::ofstream(notAFont) << "no font here";
  for (const std::string& file : {sdl_test::AssetsRoot() + "/NoSuchFont.ttc", notAFont})
    EXPECT_FALSE(TextCache::OpenFont(file, 0, 20)) << file;
  std::remove(notAFont.c_str());
}

TEST_F(TextCacheTest, CachesUntilSomethingThatChangesThePixelsChanges) {
  ASSERT_TRUE(font.found()) << font.error;
  TextCache cache(atlas, font.file, font.index);
  TextKey key{.text = "里程 12", .pixelSize = 40, .rgb = 0x112233};
  TextTexture first = cache.Get(key);
  ASSERT_NE(first.texture, nullptr);
  auto same = [](const TextTexture& a, const TextTexture& b) {
    return a.texture == b.texture && SDL_RectEquals(&a.rect, &b.rect);
  };
  EXPECT_TRUE(same(cache.Get(key), first));
  EXPECT_EQ(cache.renderCount(), 1);
  TextKey bold = key;
  bold.bold = true;
  TextKey recoloured = key;
  recoloured.rgb = 0xFF0000;
  TextKey bigger = key;
  bigger.pixelSize = 41;
  for (const TextKey& k : {bold, recoloured, bigger}) EXPECT_FALSE(same(cache.Get(k), first));
  EXPECT_EQ(cache.renderCount(), 4);
  EXPECT_GT(cache.Get(bold).w, cache.Get(key).w) << "bold is wider";
  for (int i = 0; i < 5; ++i) cache.EndFrame(3);
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextCacheTest, BoldIsALightBoldOfTheSameLines) {
  ASSERT_TRUE(font.found()) << font.error;
  TextCache cache(atlas, font.file, font.index);
  TextKey plain{.text = "删除飞机", .pixelSize = 23, .rgb = 0xFFFFFF};
  TextKey bold = plain;
  bold.bold = true;
  TextTexture a = cache.Get(plain), b = cache.Get(bold);
  ASSERT_NE(a.texture, nullptr);
  ASSERT_NE(b.texture, nullptr);
  EXPECT_EQ(b.w, a.w + 1) << "one pixel heavier at button size in the default window";
  EXPECT_EQ(b.h, a.h);
  TextKey big = bold;
  big.pixelSize = 46;
  plain.pixelSize = 46;
  EXPECT_EQ(cache.Get(big).w, cache.Get(plain).w + 2) << "two pixels at full canvas size";
}

// The light bold, pixel by pixel: each pixel takes the first of itself and
// the `reach` pixels left of it with the highest coverage; none covering, 0.
SurfacePtr BoldByDefinition(SDL_Surface* in, int reach) {
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, in->w + reach, in->h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < in->h; ++y)
    for (int x = 0; x < out->w; ++x) {
      Uint32 best = 0;
      for (int k = 0; k <= reach; ++k) {
        const int sx = x - k;
        if (sx < 0 || sx >= in->w) continue;
        const Uint32 p = static_cast<const Uint32*>(in->pixels)[y * in->pitch / 4 + sx];
        if ((p >> 24) > (best >> 24)) best = p;
      }
      static_cast<Uint32*>(out->pixels)[y * out->pitch / 4 + x] = best;
    }
  return out;
}

// A label of one colour (what the font draws) takes a quicker way to the
// same pixels; one of several colours the pixel-by-pixel way.
TEST_F(TextCacheTest, TheLightBoldIsTheSamePixelsByEitherWay) {
  ASSERT_TRUE(font.found()) << font.error;
  FontPtr face = TextCache::OpenFont(font.file, font.index, 57);
  ASSERT_NE(face, nullptr);
  SurfacePtr label(TTF_RenderUTF8_Blended(face.get(), "92.8 / 110 删", SDL_Color{0x12, 0xC8, 0xFF, 255}));
  ASSERT_NE(label, nullptr);
  // Two colours, ties of coverage and uncovered runs, 5 x 1.
  SurfacePtr mixed(SDL_CreateRGBSurfaceWithFormat(0, 5, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  const Uint32 row[5] = {0x00FFFFFF, 0x80FF0000, 0x8000FF00, 0x00000000, 0x10FF0000};
  std::memcpy(mixed->pixels, row, sizeof row);
  for (SDL_Surface* in : {label.get(), mixed.get()})
    for (int reach : {1, 2, 3}) {
      SurfacePtr quick = Embolden(in, reach), byHand = BoldByDefinition(in, reach);
      ASSERT_NE(quick, nullptr);
      ASSERT_EQ(quick->w, byHand->w);
      ASSERT_EQ(quick->h, byHand->h);
      EXPECT_EQ(sdl_test::DifferingPixels(quick.get(), byHand.get()), 0) << in->w << "x" << in->h << ", reach " << reach;
    }
}

TEST(FontLocator, FindsThePinnedFamilyAndRefusesASubstitute) {
  const FontFace& face = FindGameFont();
  ASSERT_TRUE(face.found()) << face.error;
  EXPECT_TRUE(std::filesystem::exists(face.file));
  FontFace none = FindFont("Ventaloft No Such Family");
  EXPECT_FALSE(none.found()) << "fontconfig's fallback " << none.file << " was taken";
  EXPECT_NE(none.error.find("fonts-wqy-microhei"), std::string::npos) << none.error;
}

}  // namespace
}  // namespace platform_sdl
