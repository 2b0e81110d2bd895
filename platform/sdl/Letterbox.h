#pragma once
// Where the 1080 x 1920 canvas sits in a window: the largest centred
// rectangle of the canvas's shape, with even bars on the two other sides.
// Window pixels have y down; canvas pixels have y up.
#include <SDL.h>

#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace platform_sdl {

struct Letterbox {
  float scale = 0.5f;  // window pixels per canvas pixel
  int x = 0, y = 0;    // top-left of the canvas in window pixels
  int w = 540, h = 960;

  // The fit for a window of this many pixels (output pixels, not points).
  static Letterbox Fit(int windowW, int windowH);

  // Canvas point (y up) -> window pixel (y down), unrounded.
  engine::Vec2 ToWindow(engine::Vec2 canvas) const;
  // Window pixel -> canvas point; points in the bars map outside the canvas.
  engine::Vec2 ToCanvas(engine::Vec2 window) const;
  // A canvas rectangle as a window rectangle (top-left origin), unrounded.
  SDL_FRect ToWindowRect(const engine::Rect& r) const;
  // A canvas rectangle snapped to whole window pixels (edges rounded, so
  // rectangles that touch on the canvas touch in the window).
  SDL_Rect ToWindowPixels(const engine::Rect& r) const;
};

}  // namespace platform_sdl
