/*
 * Decodes a PNG into one 32-bit surface that every pixel question reads. Canvas questions first
 * map through a centred, aspect-keeping fit that turns y over; a failed load leaves size 0.
 */
#include "PngProbe.h"

#include <cmath>
#include <cstdlib>

#include <SDL_image.h>

namespace sdl_test {

PngProbe::PngProbe(const std::string& file) {
  if (SDL_Surface* raw = IMG_Load(file.c_str())) {
    // One fixed layout lets At use the same shifts whatever format the file had.
    surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
  }
}

PngProbe::~PngProbe() { SDL_FreeSurface(surface_); }

Rgb PngProbe::At(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {-1, -1, -1};
  auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
  return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

Rgb PngProbe::AtCanvas(float x, float y) const {
  // In a 1280 x 720 image s is 0.375 and ox 437.5, so canvas (160, 160) lands on pixel (497, 660).
  float s = std::min(width() / engine::kCanvasWidth, height() / engine::kCanvasHeight);
  float ox = (width() - engine::kCanvasWidth * s) / 2, oy = (height() - engine::kCanvasHeight * s) / 2;
  return At(int(std::floor(ox + x * s)), int(std::floor(oy + (engine::kCanvasHeight - y) * s)));
}

int PngProbe::CountDiffering(const engine::Rect& r, Rgb background, int tolerance, int inset) const {
  float s = std::min(width() / engine::kCanvasWidth, height() / engine::kCanvasHeight);
  float ox = (width() - engine::kCanvasWidth * s) / 2, oy = (height() - engine::kCanvasHeight * s) / 2;
  // Rounding inward, then the inset, keeps blended edge pixels out of the count: at 540 x 960
  // kLabelRect gives x 72 to 467.
  int x0 = int(std::ceil(ox + r.x * s)) + inset, x1 = int(std::floor(ox + (r.x + r.w) * s)) - inset;
  int y0 = int(std::ceil(oy + (engine::kCanvasHeight - r.y - r.h) * s)) + inset;
  int y1 = int(std::floor(oy + (engine::kCanvasHeight - r.y) * s)) - inset;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!Near(At(x, y), background, tolerance)) ++n;
  return n;
}

bool Near(Rgb a, Rgb b, int t) { return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t; }

}  // namespace sdl_test
