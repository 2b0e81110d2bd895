// The texture atlas: packing, edge copies, reuse of freed places and page
// resets, through the caches that use it, and the batched painter against
// the copying one (software renderer, no display).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "TinyShowcase.h"
#include "engine/DrawList.h"
#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureAtlas.h"

namespace platform_sdl {
namespace {

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

TEST(ShelfPacker, PlacesNeverOverlapThroughAllocationsAndReleases) {
  ShelfPacker packer(256, 256);
  std::mt19937 rng(7);
  std::vector<SDL_Rect> live;
  int placed = 0, refused = 0;
  for (int step = 0; step < 4000; ++step) {
    if (!live.empty() && rng() % 3 == 0) {
      size_t k = rng() % live.size();
      packer.Release(live[k]);
      live.erase(live.begin() + static_cast<long>(k));
      continue;
    }
    int w = 1 + static_cast<int>(rng() % 60), h = 1 + static_cast<int>(rng() % 40);
    std::optional<SDL_Rect> r = packer.Allocate(w, h);
    if (!r) {
      ++refused;
      continue;
    }
    ++placed;
    ASSERT_EQ(r->w, w);
    ASSERT_EQ(r->h, h);
    ASSERT_TRUE(r->x >= 0 && r->y >= 0 && r->x + w <= 256 && r->y + h <= 256) << "step " << step;
    for (const SDL_Rect& other : live) ASSERT_FALSE(Overlap(*r, other)) << "step " << step;
    live.push_back(*r);
  }
  EXPECT_GT(placed, 1000);
  EXPECT_GT(refused, 0) << "the page never filled up: the test proves little";
  for (const SDL_Rect& r : live) packer.Release(r);
  EXPECT_TRUE(packer.Allocate(256, 256)) << "everything given back must merge into one free page";
}

TEST(ShelfPacker, AFreedPlaceIsTakenAgainWhenThePageIsFull) {
  ShelfPacker packer(100, 100);
  std::vector<SDL_Rect> all;
  while (auto r = packer.Allocate(20, 25)) all.push_back(*r);
  ASSERT_EQ(all.size(), 20u);
  EXPECT_FALSE(packer.Allocate(20, 25));
  packer.Release(all[7]);
  packer.Release(all[8]);  // its neighbour on the same shelf: they merge
  std::optional<SDL_Rect> wide = packer.Allocate(40, 25);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->x, std::min(all[7].x, all[8].x));
  EXPECT_EQ(wide->y, all[7].y);
  EXPECT_FALSE(packer.Allocate(1, 26)) << "no shelf is that tall and there is no room for a new one";
  EXPECT_FALSE(packer.Allocate(101, 1));
}

// Pages on a software renderer; a page's pixels are read back by copying it
// onto a surface.
class AtlasTest : public ::testing::Test {
 protected:
  static constexpr int kPage = 128;
  SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, kPage, kPage, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};

  // A w x h picture of one colour with its top row and left column in others,
  // so that the edge copies can be told apart.
  static SurfacePtr Picture(int w, int h, Uint32 fill) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, fill);
    SDL_Rect top{0, 0, w, 1}, left{0, 1, 1, h - 1};
    SDL_FillRect(s.get(), &top, fill ^ 0x00FF0000);
    SDL_FillRect(s.get(), &left, fill ^ 0x0000FF00);
    return s;
  }
  std::vector<Uint32> ReadPage(SDL_Texture* page) {
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer.get(), page, nullptr, nullptr);
    SDL_RenderFlush(renderer.get());
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> px(kPage * kPage);
    for (int y = 0; y < kPage; ++y)
      std::copy_n(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) + y * target->pitch),
                  kPage, px.begin() + y * kPage);
    return px;
  }
};

TEST_F(AtlasTest, EachPictureKeepsItsPixelsAndACopyOfItsEdgeAroundIt) {
  TextureAtlas atlas(renderer.get(), {.pageSize = kPage, .maxPages = 1});
  struct Added {
    AtlasImage image;
    Uint32 fill;
  };
  std::vector<Added> added;
  for (int i = 0; i < 9; ++i) {
    Uint32 fill = 0xFF000000 | Uint32(0x10 + 0x18 * i) << 16 | Uint32(0x90 - 0x08 * i) << 8 | Uint32(0x20 * i);
    SurfacePtr p = Picture(10 + 3 * i, 7 + 2 * (i % 4), fill);
    AtlasSlot slot = atlas.Add(p.get());
    ASSERT_TRUE(slot) << i;
    added.push_back({atlas.Use(slot), fill});
  }
  ASSERT_EQ(atlas.pageCount(), 1);
  std::vector<Uint32> page = ReadPage(added[0].image.texture);
  auto at = [&](int x, int y) { return page[y * kPage + x]; };
  const SDL_FPoint white = atlas.WhiteUv();
  EXPECT_EQ(at(int(white.x * kPage), int(white.y * kPage)), 0xFFFFFFFFu) << "the white block for shapes";
  for (size_t i = 0; i < added.size(); ++i) {
    const SDL_Rect r = added[i].image.rect;
    const Uint32 fill = added[i].fill, top = fill ^ 0x00FF0000, left = fill ^ 0x0000FF00;
    SCOPED_TRACE(i);
    EXPECT_EQ(at(r.x + r.w - 1, r.y + r.h - 1), fill);
    EXPECT_EQ(at(r.x + 3, r.y), top);
    // The ring one pixel around the picture repeats its edge...
    EXPECT_EQ(at(r.x + 3, r.y - 1), top);
    EXPECT_EQ(at(r.x - 1, r.y + 3), left);
    EXPECT_EQ(at(r.x + r.w, r.y + r.h), fill);
    EXPECT_EQ(at(r.x - 1, r.y - 1), top) << "the corner copies the corner";
    // ...and no other picture reaches into it.
    SDL_Rect ring{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
    for (size_t k = 0; k < added.size(); ++k)
      if (k != i) {
        EXPECT_FALSE(Overlap(ring, added[k].image.rect)) << "with " << k;
      }
  }
}

TEST_F(AtlasTest, AFullPageFreesIdlePlacesFirstAndClearsOnlyAPageNotDrawnFromThisFrame) {
  // Room for four 100 x 100 pictures.
  TextureAtlas atlas(renderer.get(), {.pageSize = 256, .maxPages = 1, .idleFrames = 2, .shareDivisor = 1});
  SurfacePtr big = Picture(100, 100, 0xFF336699);
  std::vector<AtlasSlot> first;
  for (int i = 0; i < 4; ++i) first.push_back(atlas.Add(big.get()));
  ASSERT_TRUE(std::all_of(first.begin(), first.end(), [](AtlasSlot s) { return bool(s); }));
  for (int f = 0; f < 3; ++f) {  // only the first two are drawn
    atlas.EndFrame();
    atlas.Use(first[0]);
    atlas.Use(first[1]);
  }
  // No room: the two places idle for three frames go, the ones in use stay.
  AtlasSlot e = atlas.Add(big.get()), f = atlas.Add(big.get());
  ASSERT_TRUE(e && f);
  EXPECT_FALSE(atlas.Alive(first[2]) || atlas.Alive(first[3]));
  EXPECT_FALSE(atlas.Use(first[2]));
  EXPECT_TRUE(atlas.Alive(first[0]) && atlas.Alive(first[1]));
  EXPECT_EQ(atlas.pageResets(), 0);
  // Everything on the page is drawn this frame: nothing may be cleared.
  EXPECT_FALSE(atlas.Add(big.get()));
  EXPECT_TRUE(atlas.Alive(first[0]) && atlas.Alive(e) && atlas.Alive(f));
  // Next frame, all still recent: the page is cleared for the newcomer.
  atlas.EndFrame();
  AtlasSlot g = atlas.Add(big.get());
  ASSERT_TRUE(g);
  EXPECT_EQ(atlas.pageResets(), 1);
  for (AtlasSlot s : {first[0], first[1], e, f}) EXPECT_FALSE(atlas.Alive(s));
  EXPECT_TRUE(atlas.Use(g));
  atlas.Free(g);
  EXPECT_FALSE(atlas.Alive(g)) << "a freed slot is stale";
  EXPECT_FALSE(atlas.Accepts(256, 8)) << "no room for the edge copy";
}

class AtlasCacheTest : public AtlasTest {
 protected:
  std::string Asset(const char* path) { return sdl_test::AssetsRoot() + "/" + path; }
  static std::pair<int, int> Size(const AtlasImage& image) { return {image.rect.w, image.rect.h}; }
};

TEST_F(AtlasCacheTest, AFullFrameGetsTexturesOfItsOwnAndSpritesOnAClearedPageAreMadeAgain) {
  // Room for four 100 x 100 sprites.
  TextureAtlas atlas(renderer.get(), {.pageSize = 256, .maxPages = 1, .shareDivisor = 1});
  SpriteCache cache(atlas);
  const char* files[] = {"Images/Obj/Star.svg", "Images/Menu/cloud1.svg", "Images/Obj/Boom.svg",
                         "Images/Obj/DiJi1.svg", "Images/Obj/DiJi2.svg"};
  for (int i = 0; i < 5; ++i) {
    AtlasImage image = cache.Get(Asset(files[i]), 100, 100);
    ASSERT_TRUE(image) << files[i];
    EXPECT_EQ(Size(image), std::pair(100, 100));
    EXPECT_EQ(atlas.IsPage(image.texture), i < 4) << files[i] << ": the fifth does not fit this frame";
  }
  cache.EndFrame();
  atlas.EndFrame();
  AtlasImage newcomer = cache.Get(Asset("Images/Obj/DiJi3.svg"), 100, 100);
  EXPECT_TRUE(atlas.IsPage(newcomer.texture));
  EXPECT_EQ(atlas.pageResets(), 1);
  const int rasters = cache.rasterCount();
  AtlasImage again = cache.Get(Asset(files[0]), 100, 100);
  EXPECT_TRUE(atlas.IsPage(again.texture));
  EXPECT_EQ(Size(again), std::pair(100, 100));
  EXPECT_EQ(cache.rasterCount(), rasters + 1) << "its page was cleared: rasterised again";
  cache.EndFrame();
  atlas.EndFrame();
  AtlasImage steady = cache.Get(Asset(files[0]), 100, 100);
  EXPECT_TRUE(SDL_RectEquals(&steady.rect, &again.rect));
  EXPECT_EQ(cache.rasterCount(), rasters + 1);
}

TEST_F(AtlasCacheTest, TrimmingKeepsOnlyTheOpaquePartWithATransparentRing) {
  TextureAtlas atlas(renderer.get(), {.pageSize = 512});
  SpriteCache whole(atlas), trimmed(atlas, true);
  const std::string boom = Asset("Images/Obj/Boom.svg");  // a small burst in the middle of its box
  SpriteImage a = whole.Get(boom, 120, 120), b = trimmed.Get(boom, 120, 120);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a.part.x == 0 && a.part.y == 0 && a.part.w == 120 && a.part.h == 120 && a.rect.w == 120) << "untrimmed";
  EXPECT_EQ(std::pair(b.w, b.h), std::pair(120, 120));
  EXPECT_EQ(std::pair(b.rect.w, b.rect.h), std::pair(b.part.w, b.part.h));
  EXPECT_LT(b.part.w * b.part.h, 120 * 120 / 2) << "the margins were kept";
  EXPECT_GT(b.part.x, 0);
  EXPECT_LE(b.part.x + b.part.w, 120);
  // The cut keeps a fully transparent ring: the first and last rows of the part are clear.
  SurfacePtr big(SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr reader(SDL_CreateSoftwareRenderer(big.get()));
  TextureAtlas mirror(reader.get(), {.pageSize = 512});
  SpriteCache cut(mirror, true);
  SpriteImage c = cut.Get(boom, 120, 120);
  ASSERT_TRUE(c);
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(reader.get(), c.texture, nullptr, nullptr);
  SDL_RenderFlush(reader.get());
  auto alpha = [&](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(big->pixels) + y * big->pitch)[x] >> 24;
  };
  Uint32 edge = 0, inside = 0;
  for (int x = c.rect.x; x < c.rect.x + c.rect.w; ++x) edge = std::max({edge, alpha(x, c.rect.y), alpha(x, c.rect.y + c.rect.h - 1)});
  for (int y = c.rect.y; y < c.rect.y + c.rect.h; ++y) inside = std::max(inside, alpha(c.rect.x + c.rect.w / 2, y));
  EXPECT_EQ(edge, 0u);
  EXPECT_GT(inside, 0u);
}

TEST_F(AtlasCacheTest, ALabelChangingEveryFrameReusesFreedPlacesWithoutClearingThePage) {
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
  ASSERT_TRUE(font.found()) << font.error;
  TextureAtlas atlas(renderer.get(), {.pageSize = 256, .maxPages = 1});
  TextCache texts(atlas, font.file, font.index);
  TextTexture still = texts.Get({.text = "星星 37 升级飞机", .pixelSize = 20, .rgb = 0xFFFFFF});
  ASSERT_TRUE(atlas.IsPage(still.texture));
  for (int frame = 0; frame < 600; ++frame) {
    TextTexture counter = texts.Get({.text = "里程：" + std::to_string(frame * 7) + " 米", .pixelSize = 20, .rgb = 0xFFFFFF});
    ASSERT_TRUE(atlas.IsPage(counter.texture)) << "frame " << frame;
    TextTexture label = texts.Get({.text = "星星 37 升级飞机", .pixelSize = 20, .rgb = 0xFFFFFF});
    ASSERT_TRUE(SDL_RectEquals(&label.rect, &still.rect)) << "the steady label moved at frame " << frame;
    texts.EndFrame();
    atlas.EndFrame();
  }
  EXPECT_EQ(atlas.pageResets(), 0);
  EXPECT_EQ(texts.renderCount(), 601) << "the steady label was rendered again";
}

// The batched painter (textured triangles) against the copying one on the
// same software renderer: the same picture up to sampling at the edges.
TEST(BatchedPainter, DrawsWhatTheCopyingPainterDraws) {
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
  ASSERT_TRUE(font.found()) << font.error;
  engine::Resources res(sdl_test::AssetsRoot());
  engine::SpritePtr plane = res.LoadSprite("Images/Obj/FeiJi1/feiji1"), star = res.LoadSprite("Images/Obj/Star");
  ASSERT_TRUE(plane && star);
  engine::DrawList list;
  list.clearColor = {0.5f, 0.75f, 0.95f, 1};
  auto add = [&](auto what) { list.items.push_back({what, false, {}}); };
  add(engine::DrawRect{{80, 1500, 600, 200}, {0.1f, 0.2f, 0.3f, 0.8f}, 40, 12, 0.4f, {0, 0, 0, 1}, 6, {1, 1, 1, 1}});
  add(engine::DrawText{"里程：1864 米", {80, 1500, 600, 200}, 60, engine::kWhite});
  // Turned about a pivot off centre, mirrored, tinted and faded.
  add(engine::DrawSprite{plane, {200, 300, 360, 300}, {0.2f, 0.3f}, 35, engine::kWhite, true});
  add(engine::DrawSprite{plane, {600, 300, -360, 300}, {0.5f, 0.5f}, 0, engine::kWhite, true});
  add(engine::DrawSprite{star, {300, 900, 300, 300}, {0.5f, 0.5f}, -70, {1, 0.3f, 0.3f, 0.6f}, true});
  add(engine::DrawSprite{star, {650, 950, 200, 200}, {0.5f, 0.5f}, 0, {0.3f, 1, 0.3f, 1}, true});

  auto draw = [&](CanvasPainter::Batching batching) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr r(SDL_CreateSoftwareRenderer(s.get()));
    {
      CanvasPainter painter(r.get(), font, sdl_test::AssetsRoot(), batching);
      EXPECT_EQ(painter.batching(), batching == CanvasPainter::Batching::On);
      painter.Draw(list, Letterbox::Fit(540, 960));
      SDL_RenderFlush(r.get());
      if (batching == CanvasPainter::Batching::On) {
        EXPECT_EQ(painter.drawCalls(), 1) << "one page, one clip";
      }
    }
    return s;
  };
  SurfacePtr copied = draw(CanvasPainter::Batching::Off), batched = draw(CanvasPainter::Batching::On);
  // Edges differ (the software renderer samples triangles nearest), so the
  // pictures are compared in 6 x 6 blocks: a piece turned the wrong way,
  // mirrored, misplaced or mis-tinted moves whole blocks.
  constexpr int kBlock = 6;
  int worst = 0;
  for (int by = 0; by < 960 / kBlock; ++by) {
    for (int bx = 0; bx < 540 / kBlock; ++bx) {
      for (int shift : {0, 8, 16}) {
        int sum[2] = {0, 0};
        for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
          for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
            int k = 0;
            for (SDL_Surface* s : {copied.get(), batched.get()})
              sum[k++] += int(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >> shift & 0xFF);
          }
        }
        worst = std::max(worst, std::abs(sum[0] - sum[1]) / (kBlock * kBlock));
      }
    }
  }
  // About 60 from edges alone (software triangles sample nearest and may
  // land a trimmed sprite a pixel off); a sprite turned the wrong way, or a
  // mirrored one placed by its unmirrored margins, gives over 110.
  EXPECT_LE(worst, 80) << "the largest difference of a block's mean";
}

}  // namespace
}  // namespace platform_sdl
