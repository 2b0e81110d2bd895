#pragma once
// What one frame draws, in order, in canvas pixels (y up). The platform turns
// it into pixels; the headless platform can keep it for tests.
#include <string>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"

namespace engine {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct DrawSprite {
  SpritePtr sprite;
  Rect rect;             // unrotated rectangle
  Vec2 pivot;            // rotation centre, 0..1 within rect
  float rotation = 0;    // degrees, counter-clockwise
  Color color = kWhite;
  bool preserveAspect = false;
};

struct DrawRect {
  Rect rect;
  Color color;
  float radius = 0;        // corner radius in canvas pixels
  float shadowOffset = 0;  // a translucent dark copy this far down-right; 0 for none
  float shadowAlpha = 0;
  Color shadowColor{0, 0, 0, 1};  // its alpha is shadowAlpha
  float outline = 0;       // outline width, 0 for none
  Color outlineColor{0, 0, 0, 0};
};

struct DrawText {
  std::string text;  // UTF-8, '\n' breaks lines
  Rect rect;
  float fontSize = 40;
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::Center;
  bool wrap = true;
  bool bold = false;
  Vec2 shadowOffset{0, 0};   // canvas pixels (x right, y up); {0, 0} for no shadow
  Color shadowColor{0, 0, 0, 0};
};

struct DrawItem {
  std::variant<DrawSprite, DrawRect, DrawText> what;
  bool clipped = false;
  Rect clip;
};

class DrawList {
 public:
  Color clearColor{0, 0, 0, 1};
  std::vector<DrawItem> items;
  void Clear() { items.clear(); }
};

}  // namespace engine
