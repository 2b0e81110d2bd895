#pragma once
// Reads back a PNG for pixel checks, addressed in canvas pixels (y up) or in
// image pixels (y down).
#include <string>

#include <SDL.h>

#include "engine/RectTransform.h"

namespace sdl_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class PngProbe {
 public:
  explicit PngProbe(const std::string& file);
  PngProbe(const PngProbe&) = delete;
  PngProbe& operator=(const PngProbe&) = delete;
  ~PngProbe();
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgb At(int x, int y) const;  // image pixels, y down
  // The canvas point (y up) of a 1080 x 1920 canvas shown in an image of this size.
  Rgb AtCanvas(float x, float y) const;
  // Pixels inside a canvas rectangle (shrunk by `inset` image pixels) that differ
  // from `background` by more than `tolerance` in some channel.
  int CountDiffering(const engine::Rect& canvas, Rgb background, int tolerance, int inset = 2) const;

 private:
  SDL_Surface* surface_ = nullptr;
};

bool Near(Rgb a, Rgb b, int tolerance);

}  // namespace sdl_test
