// The software renderer's copies done by hand: the same pixels as SDL's own
// blend, fill and copy, alone and in a whole frame drawn onto a window.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "SurfaceCompare.h"
#include "TinyShowcase.h"
#include "engine/DrawList.h"
#include "engine/Resources.h"
#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SoftBlit.h"

namespace platform_sdl {
namespace {

using sdl_test::RowOf;

// Pixels whose colour differs (the window's unused fourth byte aside).
int DifferingColours(SDL_Surface* a, SDL_Surface* b) { return sdl_test::DifferingPixels(a, b, 0xFFFFFF); }

const char* StepsName(BlendWidth steps) { return steps == BlendWidth::Avx2 ? "by AVX2" : "by SSE2"; }

TEST(SoftBlit, BlendsEveryAlphaAndColourAsSdlDoes) {
  // One row per alpha: every picture colour over every window colour (a
  // channel each way), blended in spans of several widths so that both the
  // four- and eight-pixel steps and the pixels left over are seen, by each
  // kind of step the processor has.
  const int w = 256 * 64;
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, w, 256, 32, SDL_PIXELFORMAT_ARGB8888));
  SurfacePtr window(SDL_CreateRGBSurfaceWithFormat(0, w, 256, 32, SDL_PIXELFORMAT_RGB888));
  ASSERT_TRUE(picture && window);
  for (int a = 0; a < 256; ++a)
    for (int x = 0; x < w; ++x) {
      const Uint32 s = x & 255, d = (x >> 8) * 4 + (a & 3);
      RowOf(picture.get(), a)[x] = Uint32(a) << 24 | s << 16 | (255 - s) << 8 | (s * 7 & 255);
      RowOf(window.get(), a)[x] = d << 16 | (d * 3 & 255) << 8 | (255 - d);
    }
  SurfacePtr bySdl(SDL_ConvertSurface(window.get(), window->format, 0));
  ASSERT_TRUE(bySdl);
  SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
  for (BlendWidth steps : {BlendWidth::Sse2, BlendWidth::Avx2}) {
    if (!HasBlendWidth(steps)) continue;
    for (int width : {1, 3, 4, 7, 8, 13, 64, 1000}) {
      SurfacePtr byHand(SDL_ConvertSurface(window.get(), window->format, 0));
      SurfacePtr sdl(SDL_ConvertSurface(window.get(), window->format, 0));
      for (int x = 0; x < w; x += width) {
        const int span = std::min(width, w - x);
        SDL_Rect from{x, 0, span, 256}, to = from;
        SDL_BlitSurface(picture.get(), &from, sdl.get(), &to);
        BlendRows({RowOf(picture.get(), 0) + x, picture->pitch}, {RowOf(byHand.get(), 0) + x, byHand->pitch}, span, 256,
                  steps);
      }
      EXPECT_EQ(DifferingColours(byHand.get(), sdl.get()), 0)
          << "spans of " << width << " " << StepsName(steps);
    }
  }
  // Clear, opaque and part-covering pixels side by side within one step, as
  // at a picture's edges: alpha 0, 255 or anything, picked at random.
  SurfacePtr mixed(SDL_ConvertSurface(picture.get(), picture->format, 0));
  ASSERT_TRUE(mixed);
  Uint32 seed = 12345;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const Uint32 pick = seed >> 24, a = pick < 96 ? 0 : pick < 192 ? 255 : pick;
      RowOf(mixed.get(), y)[x] = a << 24 | (RowOf(mixed.get(), y)[x] & 0xFFFFFF);
    }
  SDL_SetSurfaceBlendMode(mixed.get(), SDL_BLENDMODE_BLEND);
  SurfacePtr sdl(SDL_ConvertSurface(window.get(), window->format, 0));
  SDL_BlitSurface(mixed.get(), nullptr, sdl.get(), nullptr);
  for (BlendWidth steps : {BlendWidth::Sse2, BlendWidth::Avx2}) {
    if (!HasBlendWidth(steps)) continue;
    SurfacePtr byHand(SDL_ConvertSurface(window.get(), window->format, 0));
    BlendRows({RowOf(mixed.get(), 0), mixed->pitch}, {RowOf(byHand.get(), 0), byHand->pitch}, w, 256, steps);
    EXPECT_EQ(DifferingColours(byHand.get(), sdl.get()), 0) << "mixed " << StepsName(steps);
  }
  EXPECT_TRUE(BlendsByHand(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888));
  for (auto [src, dst] : {std::pair{SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888},
                          std::pair{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},
                          std::pair{SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGB888},
                          std::pair{SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB565}})
    EXPECT_FALSE(BlendsByHand(src, dst)) << SDL_GetPixelFormatName(src) << " onto " << SDL_GetPixelFormatName(dst);
}

TEST(SoftBlit, FillsWithEveryAlphaAsSdlDoes) {
  // Every window colour in each channel (x), every alpha (y), a few fill colours.
  SurfacePtr window(SDL_CreateRGBSurfaceWithFormat(0, 256 + 3, 256, 32, SDL_PIXELFORMAT_RGB888));
  ASSERT_TRUE(window);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < window->w; ++x) RowOf(window.get(), y)[x] = Uint32(x & 255) << 16 | Uint32(255 - (x & 255)) << 8 | Uint32(x * 5 & 255);
  for (SDL_Color c : {SDL_Color{255, 255, 255, 0}, SDL_Color{0, 0, 0, 0}, SDL_Color{37, 140, 251, 0}, SDL_Color{255, 0, 128, 0}}) {
    SurfacePtr sdl(SDL_ConvertSurface(window.get(), window->format, 0)), byHand(SDL_ConvertSurface(window.get(), window->format, 0));
    RendererPtr renderer(SDL_CreateSoftwareRenderer(sdl.get()));
    ASSERT_TRUE(renderer);
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    for (int a = 0; a < 256; ++a) {
      SDL_SetRenderDrawColor(renderer.get(), c.r, c.g, c.b, Uint8(a));
      const SDL_Rect row{0, a, window->w, 1};
      SDL_RenderFillRect(renderer.get(), &row);
      FillRows({RowOf(byHand.get(), a), byHand->pitch}, window->w, 1, {c.r, c.g, c.b, Uint8(a)}, *byHand->format);
    }
    SDL_RenderFlush(renderer.get());
    EXPECT_EQ(DifferingColours(byHand.get(), sdl.get()), 0) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    // Each kind of step the processor has, over rows whose width leaves
    // pixels after the last whole step.
    for (BlendWidth steps : {BlendWidth::Sse2, BlendWidth::Avx2}) {
      if (!HasBlendWidth(steps)) continue;
      SurfacePtr again(SDL_ConvertSurface(window.get(), window->format, 0));
      for (int a = 0; a < 256; ++a)
        FillRows({RowOf(again.get(), a), again->pitch}, window->w, 1, {c.r, c.g, c.b, Uint8(a)}, *again->format, steps);
      EXPECT_EQ(DifferingColours(again.get(), sdl.get()), 0) << StepsName(steps);
    }
  }
}

// A window of SDL's dummy video driver (a plain framebuffer in memory).
class DummyWindow {
 public:
  DummyWindow(int w, int h) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    video_ = SubsystemGuard(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    window_.reset(SDL_CreateWindow("soft blit", 0, 0, w, h, SDL_WINDOW_HIDDEN));
    if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  ~DummyWindow() {
    renderer_.reset();
    window_.reset();
  }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  SDL_Surface* surface() const { return SDL_GetWindowSurface(window_.get()); }

 private:
  SubsystemGuard video_;
  WindowPtr window_;
  RendererPtr renderer_;
};

TEST(SoftBlit, AFrameDrawnOntoTheWindowByHandIsTheFrameSdlDraws) {
  TtfGuard ttf;
  const FontFace& font = FindGameFont();
  ASSERT_TRUE(font.found()) << font.error;
  engine::Resources res(sdl_test::AssetsRoot());
  engine::SpritePtr ground = res.LoadSprite("Images/Bg/ground"), plane = res.LoadSprite("Images/Obj/FeiJi1/feiji1"),
                    star = res.LoadSprite("Images/Obj/Star"), landmark = res.LoadSprite("Images/ChangJing/XiaoXue");
  ASSERT_TRUE(ground && plane && star && landmark);
  engine::DrawList list;
  list.clearColor = {0.5f, 0.75f, 0.95f, 1};
  auto add = [&](auto what, bool clipped = false, engine::Rect clip = {}) { list.items.push_back({what, clipped, clip}); };
  // The opaque ground, a large landmark (its opaque middle copied apart), a
  // translucent panel with outline and shadow, upright pictures reaching out
  // of the canvas and out of a clip, a faded and a tinted one (left to
  // SDL), a turned one, labels, and a dimmed view with an opaque window
  // over some of them (what the window's body covers is not drawn first)
  // and a picture over the window.
  add(engine::DrawSprite{ground, {0, -300, 1080, 1920}, {0.5f, 0.5f}, 0, engine::kWhite, false});
  add(engine::DrawSprite{landmark, {100, 700, 800, 900}, {0.5f, 0.5f}, 0, engine::kWhite, true});
  add(engine::DrawRect{{80, 1300, 600, 400}, {0.1f, 0.2f, 0.3f, 0.8f}, 40, 12, 0.4f, {0, 0, 0, 1}, 6, {1, 1, 1, 1}});
  add(engine::DrawRect{{700, 100, 300, 150}, {0.9f, 0.6f, 0.1f, 1}, 20, 0, 0, {0, 0, 0, 1}, 0, {1, 1, 1, 1}});
  add(engine::DrawSprite{plane, {-120, 200, 360, 300}, {0.5f, 0.5f}, 0, engine::kWhite, true});
  add(engine::DrawSprite{star, {800, 1750, 300, 300}, {0.5f, 0.5f}, 0, engine::kWhite, true});
  add(engine::DrawSprite{star, {400, 400, 300, 300}, {0.5f, 0.5f}, 0, engine::kWhite, true}, true, {450, 450, 120, 90});
  add(engine::DrawSprite{star, {600, 300, 200, 200}, {0.5f, 0.5f}, 0, {1, 1, 1, 0.5f}, true});
  add(engine::DrawSprite{star, {600, 600, 200, 200}, {0.5f, 0.5f}, 0, {1, 0.3f, 0.3f, 1}, true});
  add(engine::DrawSprite{plane, {300, 1000, 360, 300}, {0.5f, 0.5f}, 30, engine::kWhite, true});
  engine::DrawText label;
  label.text = "Ventaloft 12345";
  label.rect = {100, 1400, 500, 120};
  label.fontSize = 60;
  label.color = {1, 1, 1, 1};
  add(label);
  label.rect.y = 1550;
  label.color = {1, 0.9f, 0.2f, 0.6f};
  add(label);
  add(engine::DrawRect{{0, 0, 1080, 1920}, {0, 0, 0, 0.45f}, 0, 0, 0, {0, 0, 0, 1}, 0, {1, 1, 1, 1}});
  add(engine::DrawRect{{150, 350, 700, 1000}, {0.96f, 0.97f, 0.98f, 1}, 36, 12, 0.3f, {0, 0, 0, 1}, 4,
                       {0.6f, 0.7f, 0.8f, 1}});
  add(engine::DrawSprite{star, {450, 800, 200, 200}, {0.5f, 0.5f}, 0, engine::kWhite, true});

  DummyWindow byHand(540, 960), bySdl(540, 960);
  ASSERT_TRUE(byHand.renderer() && bySdl.renderer()) << SDL_GetError();
  ASSERT_TRUE(byHand.surface() && bySdl.surface());
  ASSERT_TRUE(BlendsByHand(SDL_PIXELFORMAT_ARGB8888, byHand.surface()->format->format))
      << "the dummy window is " << SDL_GetPixelFormatName(byHand.surface()->format->format);
  for (int frames : {1, 3}) {  // the second time with every picture kept and turned copies made
    {
      CanvasPainter hand(byHand.renderer(), font, sdl_test::AssetsRoot()), sdl(bySdl.renderer(), font, sdl_test::AssetsRoot());
      sdl.SetHandCopies(false);
      for (int i = 0; i < frames; ++i) {
        for (auto [painter, window] : {std::pair{&hand, &byHand}, std::pair{&sdl, &bySdl}}) {
          painter->Draw(list, Letterbox::Fit(540, 960));
          SDL_RenderFlush(window->renderer());
          painter->EndFrame();
        }
      }
    }
    EXPECT_EQ(DifferingColours(byHand.surface(), bySdl.surface()), 0) << frames << " frames";
  }
}

}  // namespace
}  // namespace platform_sdl
