/*
 * Compares two draw lists by clear colour and item count, then item by item in order, stopping at
 * the first difference. The overload for DrawItem settles kind and clip, then visits the variant
 * to reach the overload for that kind. The slack loosens rectangles and clips only.
 */
#include "platform/sdl/FrameCompare.h"

#include <cmath>

namespace platform_sdl {

namespace {

using namespace engine;

bool Near(const Rect& a, const Rect& b, float slack) {
  if (slack <= 0) return a == b;
  // Comparing far edges catches a move and a growth that add up: with slack 0.5, x 10 to 10.4 and
  // w 100 to 100.4 pass singly, but the right edge goes from 110 to 110.8 and fails.
  auto near = [slack](float u, float v) { return std::fabs(u - v) <= slack; };
  // Both vertical edges and both horizontal edges, not only the corner.
  return near(a.x, b.x) && near(a.y, b.y) && near(a.x + a.w, b.x + b.w) && near(a.y + a.h, b.y + b.h);
}

bool Same(const DrawSprite& a, const DrawSprite& b, float slack) {
  bool sameSprite = a.sprite == b.sprite || (a.sprite && b.sprite && a.sprite->file == b.sprite->file);
  return sameSprite && Near(a.rect, b.rect, slack) && a.pivot == b.pivot && a.rotation == b.rotation && a.color == b.color &&
         a.preserveAspect == b.preserveAspect;
}

bool Same(const DrawRect& a, const DrawRect& b, float slack) {
  return Near(a.rect, b.rect, slack) && a.color == b.color && a.radius == b.radius && a.shadowOffset == b.shadowOffset &&
         a.shadowAlpha == b.shadowAlpha && a.shadowColor == b.shadowColor && a.outline == b.outline && a.outlineColor == b.outlineColor;
}

bool Same(const DrawText& a, const DrawText& b, float slack) {
  return a.text == b.text && Near(a.rect, b.rect, slack) && a.fontSize == b.fontSize && a.color == b.color &&
         a.align == b.align && a.wrap == b.wrap && a.bold == b.bold;
}

bool Same(const DrawItem& a, const DrawItem& b, float slack) {
  // The kinds must agree before the visit below, where std::get would throw on a mismatch. A clip
  // counts only when both items are clipped.
  if (a.what.index() != b.what.index() || a.clipped != b.clipped || (a.clipped && !Near(a.clip, b.clip, slack)))
    return false;
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        return Same(x, std::get<T>(b.what), slack);
      },
      a.what);
}

}  // namespace

bool SameFrame(const DrawList& a, const DrawList& b, float slack) {
  if (!(a.clearColor == b.clearColor) || a.items.size() != b.items.size()) return false;
  for (size_t i = 0; i < a.items.size(); ++i)
    if (!Same(a.items[i], b.items[i], slack)) return false;
  return true;
}

}  // namespace platform_sdl
