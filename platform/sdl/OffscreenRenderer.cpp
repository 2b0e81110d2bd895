/*
 * Draws a display list into a plain memory surface through SDL's software renderer, and writes
 * such a surface out as PNG. RenderOffscreen hands the surface to its caller; the font library,
 * renderer and painter last only for the call.
 */
#include "platform/sdl/OffscreenRenderer.h"

#include <SDL_image.h>

#include "platform/sdl/CanvasPainter.h"
#include "platform/sdl/FontLocator.h"

namespace platform_sdl {

SurfacePtr RenderOffscreen(const engine::DrawList& list, const std::string& assetsRoot, int width, int height,
                           std::string& error) {
  const FontFace& font = FindGameFont();
  if (!font.found()) {
    error = font.error;
    return nullptr;
  }
  TtfGuard ttf;
  if (!ttf.ok()) {
    error = std::string("SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  // Draws straight into the surface's pixels. Declared after the surface, it is destroyed first; a
  // null surface ends in the same error branch.
  RendererPtr renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
  if (!renderer) {
    error = std::string("software renderer: ") + SDL_GetError();
    return nullptr;
  }
  {
    CanvasPainter painter(renderer.get(), font, assetsRoot);
    painter.Draw(list, Letterbox::Fit(width, height));
    // SDL batches draw commands; the flush carries them out while the painter's textures still
    // exist.
    SDL_RenderFlush(renderer.get());
  }  // textures go before their renderer
  return surface;
}

bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error) {
  // A frame is opaque; a blend onto the frame's alpha channel may leave it a
  // level short of full (SDL's fast blend divides by 256).
  if (surface->format->BytesPerPixel == 4 && surface->format->Amask && SDL_LockSurface(surface) == 0) {
    // Sets all alpha bits and leaves the colour alone: an alpha of 0xFE becomes 0xFF. Rows are
    // stepped by pitch, in bytes, since they may be padded.
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) row[x] |= surface->format->Amask;
    }
    SDL_UnlockSurface(surface);
  }
  if (IMG_SavePNG(surface, file.c_str()) != 0) {
    error = "cannot write " + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace platform_sdl
