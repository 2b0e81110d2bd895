// Sprite and text caches on a software renderer (no display).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "TinyShowcase.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace platform_sdl {
namespace {

// Members are built in declared order and destroyed in reverse, so the atlas goes before the
// renderer it was given, and the renderer before the surface it draws into.
class SoftwareTarget : public ::testing::Test {
 protected:
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  TextureAtlas atlas{renderer.get()};
  std::string star = sdl_test::AssetsRoot() + "/Images/Obj/Star.svg";

  static std::pair<int, int> Size(const AtlasImage& image) { return {image.rect.w, image.rect.h}; }
  // Images can share one atlas texture, so an equal texture pointer alone would not prove a cache
  // hit; the rectangle has to match too.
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
  // Twenty frames without a request keep this jump in size apart from an animation, whose sizes
  // may come back coarser, as the next test allows.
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
  // The loop asks for 40 new sizes after the first raster at 100, so one raster per size would
  // make 41.
  EXPECT_LT(cache.rasterCount(), 12) << "every animated size got its own raster";
  AtlasImage t;
  // Only the last of the four results is checked, which leaves the cache a few frames to replace a
  // coarse raster.
  for (int i = 0; i < 4; ++i) {
    t = cache.Get(star, 140, 140);
    cache.EndFrame();
  }
  EXPECT_EQ(Size(t), std::pair(140, 140)) << "a size held still must get its exact raster";
}

TEST_F(SpriteCacheTest, EvictsWhatIsNotDrawnAndSurvivesAMissingFile) {
  SpriteCache cache(atlas);
  cache.Get(star, 30, 30);
  EXPECT_EQ(cache.size(), 1u);
  // Twelve frames end without a request, more than the 10 given to EndFrame, and the entry is
  // dropped.
  for (int i = 0; i < 12; ++i) cache.EndFrame(10);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_FALSE(cache.Get(sdl_test::AssetsRoot() + "/Images/NoSuch.svg", 30, 30));
  EXPECT_FALSE(cache.Get(star, 0, 30));
}

TEST(CoarseSize, IsAtLeastTheSizeAndWithinAStep) {
  for (int n : {1, 31, 32, 33, 100, 500, 1919}) {
    int c = CoarseSize(n);
    EXPECT_GE(c, n);
    // For n = 100 the result must lie from 100 to 107, and for n = 1 it must be 1 or 2; the added
    // 1 leaves room for rounding up at small sizes.
    EXPECT_LE(c, n * 1.06 + 1) << n;
    EXPECT_EQ(CoarseSize(c), c) << "steps are fixed points";
  }
}

class TextCacheTest : public SoftwareTarget {
 protected:
  // The guard is a fixture member so that it outlives the TextCache local to each test body.
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
};

TEST_F(TextCacheTest, LineBreaksAndWrappingMakeTallerTextWithinTheWidth) {
  ASSERT_TRUE(font.found()) << font.error;
  TextCache cache(atlas, font.file, font.index);
  TextTexture one = cache.Get({.text = "星星", .pixelSize = 30, .rgba = 0xFFFFFFFF});
  TextTexture two = cache.Get({.text = "星星\n飞机", .pixelSize = 30, .rgba = 0xFFFFFFFF});
  ASSERT_NE(one.texture, nullptr);
  ASSERT_NE(two.texture, nullptr);
  EXPECT_GE(two.h, 2 * one.h - 2);
  EXPECT_LT(two.w, 2 * one.w) << "the break must not be drawn as a glyph on one line";
  // Ten full-width characters at 30 pixels need about 300 on one line, so a width of 100 forces at
  // least the three lines checked below.
  TextTexture wrapped = cache.Get({.text = "一二三四五六七八九十", .pixelSize = 30, .rgba = 0xFFFFFFFF, .wrapWidth = 100});
  ASSERT_NE(wrapped.texture, nullptr);
  EXPECT_LE(wrapped.w, 100);
  EXPECT_GE(wrapped.h, 3 * one.h - 3);
}

TEST_F(TextCacheTest, CachesUntilSomethingThatChangesThePixelsChanges) {
  ASSERT_TRUE(font.found()) << font.error;
  TextCache cache(atlas, font.file, font.index);
  TextKey key{.text = "里程 12", .pixelSize = 40, .rgba = 0x112233FF};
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
  recoloured.rgba = 0xFF0000FF;
  TextKey bigger = key;
  bigger.pixelSize = 41;
  // Each variant differs from key in one field and must miss the cache: one render before plus
  // three here gives the 4 below.
  for (const TextKey& k : {bold, recoloured, bigger}) EXPECT_FALSE(same(cache.Get(k), first));
  EXPECT_EQ(cache.renderCount(), 4);
  EXPECT_GT(cache.Get(bold).w, cache.Get(key).w) << "bold is wider";
  for (int i = 0; i < 5; ++i) cache.EndFrame(3);
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextCacheTest, BoldIsALightBoldOfTheSameLines) {
  ASSERT_TRUE(font.found()) << font.error;
  TextCache cache(atlas, font.file, font.index);
  TextKey plain{.text = "删除飞机", .pixelSize = 23, .rgba = 0xFFFFFFFF};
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

TEST(FontLocator, FindsThePinnedFamilyAndRefusesASubstitute) {
  const FontFace& face = FindGameFont();
  ASSERT_TRUE(face.found()) << face.error;
  EXPECT_TRUE(std::filesystem::exists(face.file));
  // fontconfig answers an unknown family with its nearest match, so the finder must not accept
  // whatever it is handed; the error also has to name the package to install.
  FontFace none = FindFont("Ventaloft No Such Family");
  EXPECT_FALSE(none.found()) << "fontconfig's fallback " << none.file << " was taken";
  EXPECT_NE(none.error.find("fonts-wqy-microhei"), std::string::npos) << none.error;
}

}  // namespace
}  // namespace platform_sdl
