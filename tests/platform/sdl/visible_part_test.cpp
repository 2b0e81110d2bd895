// The software painter copies only the part of an upright picture that is
// not fully transparent, and a large picture's opaque middle unblended: what
// lands in the window is what copying the whole picture would have left
// there (software renderer, no display).
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "SurfaceCompare.h"
#include "TinyShowcase.h"
#include "engine/DrawList.h"
#include "engine/Resources.h"
#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/RasterWorker.h"

namespace platform_sdl {
namespace {

using sdl_test::DifferingPixels;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(VisiblePart, AnUprightPictureCopiedByItsVisiblePartLandsWhereTheWholeWould) {
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
  ASSERT_TRUE(font.found()) << font.error;
  engine::Resources res(sdl_test::AssetsRoot());
  engine::SpritePtr star = res.LoadSprite("Images/Obj/Star"), plane = res.LoadSprite("Images/Obj/FeiJi1/feiji1"),
                    landmark = res.LoadSprite("Images/ChangJing/ShangBan2");
  ASSERT_TRUE(star && !star->file.empty() && plane && !plane->file.empty() && landmark && !landmark->file.empty());

  const Letterbox box = Letterbox::Fit(540, 960);
  // One size per picture: two sizes of one file in a frame may be taken
  // for an animation and drawn scaled.
  struct Case {
    engine::SpritePtr sprite;
    engine::Rect rect;
    engine::Color color;
  };
  // A large picture with an opaque middle (copied unblended from a texture
  // of its own); a small one inside the canvas, and cut by its left and
  // bottom edges; another, tinted and faded.
  const Case cases[] = {
      {landmark, {100, 700, 700, 1000}, engine::kWhite},
      {star, {200, 300, 300, 300}, engine::kWhite},
      {star, {-130, -90, 300, 300}, engine::kWhite},
      {plane, {500, 1200, 420, 260}, {1, 0.4f, 0.3f, 0.55f}},
  };
  engine::DrawList list;
  list.clearColor = {0, 0, 0, 1};
  for (const Case& c : cases) list.items.push_back({engine::DrawSprite{c.sprite, c.rect, {0.5f, 0.5f}, 0, c.color}, false, {}});

  SurfacePtr drawn(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr r(SDL_CreateSoftwareRenderer(drawn.get()));
  ASSERT_TRUE(r);
  // The painter's page format; none: the picture's own.
  const Uint32 pageFormat = SoftwareBlitFormat(r.get(), false);
  {
    CanvasPainter painter(r.get(), font, sdl_test::AssetsRoot());
    ASSERT_FALSE(painter.batching());
    painter.Draw(list, box);
    SDL_RenderFlush(r.get());
  }

  // The same pictures copied whole, each from a texture of the painter's format.
  SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr w(SDL_CreateSoftwareRenderer(whole.get()));
  ASSERT_TRUE(w);
  SDL_SetRenderDrawColor(w.get(), 0, 0, 0, 255);
  SDL_RenderClear(w.get());
  for (const Case& c : cases) {
    const SDL_Rect dst = box.ToWindowPixels(c.rect);
    PreparedRaster raster = PrepareRaster(ReadFile(c.sprite->file), dst.w, dst.h, /*trim=*/false);
    ASSERT_TRUE(raster.picture);
    // The picture has margins to leave out, or this shows nothing.
    const SDL_Rect shown = VisibleBounds(raster.picture.get());
    ASSERT_GT(shown.w, 0);
    EXPECT_LT(shown.w * shown.h, dst.w * dst.h);
    const Uint32 format = pageFormat != SDL_PIXELFORMAT_UNKNOWN ? pageFormat : raster.picture->format->format;
    SurfacePtr in(SDL_ConvertSurfaceFormat(raster.picture.get(), format, 0));
    ASSERT_TRUE(in);
    TexturePtr t(SDL_CreateTexture(w.get(), format, SDL_TEXTUREACCESS_STATIC, in->w, in->h));
    ASSERT_TRUE(t);
    SDL_UpdateTexture(t.get(), nullptr, in->pixels, in->pitch);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t.get(), Uint8(c.color.r * 255 + 0.5f), Uint8(c.color.g * 255 + 0.5f),
                           Uint8(c.color.b * 255 + 0.5f));
    SDL_SetTextureAlphaMod(t.get(), Uint8(c.color.a * 255 + 0.5f));
    SDL_RenderCopy(w.get(), t.get(), nullptr, &dst);
  }
  SDL_RenderFlush(w.get());
  EXPECT_EQ(DifferingPixels(drawn.get(), whole.get()), 0);
}

// While a picture's own size is being made, another size of it stands in.
// One within a pixel of the size drawn (a ground tile whose rounded edge
// moved) is copied at its own size where the picture goes, not scaled: the
// frame is the one its own size drew, to the pixel. One further off is
// still scaled to the size drawn.
TEST(VisiblePart, AStandInWithinAPixelIsCopiedAtItsOwnSizeNotScaled) {
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
  ASSERT_TRUE(font.found()) << font.error;
  engine::Resources res(sdl_test::AssetsRoot());
  engine::SpritePtr landmark = res.LoadSprite("Images/ChangJing/ShangBan2");
  ASSERT_TRUE(landmark && !landmark->file.empty());
  const Letterbox box = Letterbox::Fit(540, 960);  // half the canvas's pixels
  auto listOf = [&](float canvasWidth) {
    engine::DrawList list;
    list.clearColor = {0, 0, 0, 1};
    list.items.push_back({engine::DrawSprite{landmark, {20, 40, canvasWidth, 1840}, {0.5f, 0.5f}}, false, {}});
    return list;
  };
  auto windowWidth = [&](const engine::DrawList& list) {
    return box.ToWindowPixels(std::get<engine::DrawSprite>(list.items[0].what).rect).w;
  };
  const engine::DrawList own = listOf(1040), wider = listOf(1042), muchWider = listOf(1060);
  ASSERT_EQ(windowWidth(wider), windowWidth(own) + 1);
  ASSERT_GT(windowWidth(muchWider), windowWidth(own) + 1);

  SurfacePtr drawn(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr r(SDL_CreateSoftwareRenderer(drawn.get()));
  ASSERT_TRUE(r);
  CanvasPainter painter(r.get(), font, sdl_test::AssetsRoot());
  painter.SetPicturesLater(true);
  auto frame = [&](const engine::DrawList& list) {
    painter.Draw(list, box);
    SDL_RenderFlush(r.get());
    painter.EndFrame();
    SurfacePtr copy(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return copy;
  };
  painter.Prepare(own, box, 1e9);
  painter.sprites().Collect(/*wait=*/true);
  ASSERT_TRUE(painter.Prepare(own, box, 1e9));
  SurfacePtr ownFrame = frame(own);

  ASSERT_TRUE(painter.Prepare(wider, box, 1e9)) << "another size stands in";
  ASSERT_EQ(painter.sprites().pending(), 1) << "its own size is being made";
  EXPECT_EQ(DifferingPixels(frame(wider).get(), ownFrame.get()), 0);

  ASSERT_TRUE(painter.Prepare(muchWider, box, 1e9));
  EXPECT_GT(DifferingPixels(frame(muchWider).get(), ownFrame.get()), 0) << "scaled to the width drawn";
  painter.sprites().Collect(/*wait=*/true);
}

}  // namespace
}  // namespace platform_sdl
