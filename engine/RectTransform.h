#pragma once
// Marks an object as a UI object on the 1080 x 1920 canvas and gives it a size
// in canvas pixels and a pivot (0..1 within the rectangle). The object's world
// position is the canvas pixel of its pivot; (0, 0) is the canvas's bottom-left.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // left, bottom, width, height
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
  Rect Intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)
  ENGINE_NO_FRAME_HOOKS(RectTransform)
  ENGINE_CLONEABLE(RectTransform)
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  // The rectangle on the canvas, with the object's world scale applied.
  Rect canvasRect() const;
};

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

}  // namespace engine
