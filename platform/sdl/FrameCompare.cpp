#include "platform/sdl/FrameCompare.h"

namespace platform_sdl {

namespace {

using namespace engine;

bool Same(const DrawSprite& a, const DrawSprite& b) {
  bool sameSprite = a.sprite == b.sprite || (a.sprite && b.sprite && a.sprite->file == b.sprite->file);
  return sameSprite && a.rect == b.rect && a.pivot == b.pivot && a.rotation == b.rotation && a.color == b.color &&
         a.preserveAspect == b.preserveAspect;
}

bool Same(const DrawRect& a, const DrawRect& b) {
  return a.rect == b.rect && a.color == b.color && a.radius == b.radius && a.shadowOffset == b.shadowOffset &&
         a.shadowAlpha == b.shadowAlpha && a.shadowColor == b.shadowColor && a.outline == b.outline && a.outlineColor == b.outlineColor;
}

bool Same(const DrawText& a, const DrawText& b) {
  return a.text == b.text && a.rect == b.rect && a.fontSize == b.fontSize && a.color == b.color &&
         a.align == b.align && a.wrap == b.wrap && a.bold == b.bold;
}

bool Same(const DrawItem& a, const DrawItem& b) {
  if (a.what.index() != b.what.index() || a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip))) return false;
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        return Same(x, std::get<T>(b.what));
      },
      a.what);
}

}  // namespace

bool SameFrame(const DrawList& a, const DrawList& b) {
  if (!(a.clearColor == b.clearColor) || a.items.size() != b.items.size()) return false;
  for (size_t i = 0; i < a.items.size(); ++i)
    if (!Same(a.items[i], b.items[i])) return false;
  return true;
}

}  // namespace platform_sdl
