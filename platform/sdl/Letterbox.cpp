/*
 * Fit computes the canvas's placement once per window size; the conversions then map through its
 * rounded x, y, w and h rather than `scale`, so canvas edges land exactly on the box's edges.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform_sdl {

using engine::kCanvasHeight;
using engine::kCanvasWidth;

Letterbox Letterbox::Fit(int windowW, int windowH) {
  // At least one pixel each way keeps ToCanvas from dividing by zero.
  windowW = std::max(windowW, 1);
  windowH = std::max(windowH, 1);
  Letterbox lb;
  // The tighter side decides: 540 x 1200 gives min(0.5, 0.625) = 0.5, so a 540 x 960 box at y =
  // 120.
  lb.scale = std::min(windowW / kCanvasWidth, windowH / kCanvasHeight);
  lb.w = std::clamp(static_cast<int>(std::lround(kCanvasWidth * lb.scale)), 1, windowW);
  lb.h = std::clamp(static_cast<int>(std::lround(kCanvasHeight * lb.scale)), 1, windowH);
  lb.x = (windowW - lb.w) / 2;
  lb.y = (windowH - lb.h) / 2;
  return lb;
}

engine::Vec2 Letterbox::ToWindow(engine::Vec2 c) const {
  return {x + c.x * w / kCanvasWidth, y + (kCanvasHeight - c.y) * h / kCanvasHeight};
}

engine::Vec2 Letterbox::ToCanvas(engine::Vec2 p) const {
  return {(p.x - x) * kCanvasWidth / w, kCanvasHeight - (p.y - y) * kCanvasHeight / h};
}

SDL_FRect Letterbox::ToWindowRect(const engine::Rect& r) const {
  // The y flip makes the rectangle's upper edge, r.y + r.h, the window's top.
  engine::Vec2 tl = ToWindow({r.x, r.y + r.h});
  engine::Vec2 br = ToWindow({r.x + r.w, r.y});
  return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

SDL_Rect Letterbox::ToWindowPixels(const engine::Rect& r) const {
  SDL_FRect f = ToWindowRect(r);
  int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
  int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform_sdl
