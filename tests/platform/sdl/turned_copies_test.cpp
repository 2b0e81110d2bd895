// The software painter's kept turned pictures and its panels: what a later
// frame copies is what the first frame drew (software renderer, no display).
#include <cstring>

#include <gtest/gtest.h>

#include "SurfaceCompare.h"
#include "TinyShowcase.h"
#include "engine/DrawList.h"
#include "engine/Resources.h"
#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/FontLocator.h"

namespace platform_sdl {
namespace {

using sdl_test::DifferingPixels;

TEST(TurnedCopies, AKeptTurnedPictureIsCopiedWhereTheRendererDrewItPixelForPixel) {
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
  ASSERT_TRUE(font.found()) << font.error;
  engine::Resources res(sdl_test::AssetsRoot());
  engine::SpritePtr plane = res.LoadSprite("Images/Obj/FeiJi1/feiji1"), star = res.LoadSprite("Images/Obj/Star");
  ASSERT_TRUE(plane && star);
  engine::DrawList list;
  list.clearColor = {0.5f, 0.75f, 0.95f, 1};
  auto add = [&](auto what) { list.items.push_back({what, false, {}}); };
  // Turned about a pivot off centre, on a fraction of a pixel; turned and
  // mirrored; turned, tinted and faded; one reaching out of the canvas; and
  // a rounded panel with an outline and a shadow under them.
  add(engine::DrawRect{{80, 1300, 600, 400}, {0.1f, 0.2f, 0.3f, 0.8f}, 40, 12, 0.4f, {0, 0, 0, 1}, 6, {1, 1, 1, 1}});
  add(engine::DrawSprite{plane, {200.3f, 300.6f, 360, 300}, {0.2f, 0.3f}, 35, engine::kWhite, true});
  add(engine::DrawSprite{plane, {900, 300, -360, 300}, {0.5f, 0.5f}, -12.5f, engine::kWhite, true});
  add(engine::DrawSprite{star, {300, 900, 300, 300}, {0.5f, 0.5f}, -70, {1, 0.3f, 0.3f, 0.6f}, true});
  add(engine::DrawSprite{star, {-100, 1500, 300, 300}, {0.5f, 0.5f}, 100, engine::kWhite, true});

  auto draw = [&](int frames, int* made) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr r(SDL_CreateSoftwareRenderer(s.get()));
    {
      CanvasPainter painter(r.get(), font, sdl_test::AssetsRoot());
      EXPECT_FALSE(painter.batching());
      for (int i = 0; i < frames; ++i) {
        painter.Draw(list, Letterbox::Fit(540, 960));
        SDL_RenderFlush(r.get());
        painter.EndFrame();
      }
      *made = painter.turned().madeCount();
    }
    return s;
  };
  int madeFirst = -1, madeLater = -1;
  SurfacePtr first = draw(1, &madeFirst), later = draw(3, &madeLater);
  EXPECT_EQ(madeFirst, 0) << "a turn seen once is drawn directly";
  EXPECT_EQ(madeLater, 4) << "every turn seen again is kept";
  EXPECT_EQ(DifferingPixels(first.get(), later.get()), 0);
}

}  // namespace
}  // namespace platform_sdl
