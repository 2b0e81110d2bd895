#pragma once
// What one frame draws, in order, in canvas pixels (y up). The platform turns
// it into pixels; the headless platform only counts it (and draws it offscreen
// for a screenshot).
#include <algorithm>
#include <cstddef>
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
  float minFontSize = 0;     // shrink-to-fit floor; 0: always fontSize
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
  // Not drawn: what hidden windows about to open would draw (see
  // ReadyAhead) and the pictures sprites will show next (an animation's
  // frames: SpriteRenderer::ahead), for making them beforehand. Their
  // rectangles give the sizes; clips are left out.
  std::vector<DrawItem> ahead;
  void Clear() {
    items.clear();
    ahead.clear();
    used_ = aheadUsed_ = 0;
    intoAhead_ = false;
  }

  // Building the list again in place, for a list drawn every frame: Rewind(),
  // then Add() each item in drawing order, then Trim(). Each item is written
  // over the one at its place in the list before, so a sprite handle or a
  // text that stays the same there is neither released nor copied again.
  void Rewind() {
    used_ = aheadUsed_ = 0;
    intoAhead_ = false;
  }
  // Between these, Add() and AddSprite() go into `ahead`.
  void BeginAhead() { intoAhead_ = true; }
  void EndAhead() { intoAhead_ = false; }
  void AddSprite(const SpritePtr& sprite, const Rect& rect, Vec2 pivot, float rotation, Color color,
                 bool preserveAspect, bool clipped = false, const Rect& clip = {}) {
    DrawItem& d = Next(clipped, clip);
    auto* s = std::get_if<DrawSprite>(&d.what);
    if (!s) s = &d.what.emplace<DrawSprite>();
    s->sprite = sprite;
    s->rect = rect;
    s->pivot = pivot;
    s->rotation = rotation;
    s->color = color;
    s->preserveAspect = preserveAspect;
  }
  template <class T>
  void Add(const T& what, bool clipped = false, const Rect& clip = {}) {
    DrawItem& d = Next(clipped, clip);
    if (auto* t = std::get_if<T>(&d.what)) *t = what;
    else d.what = what;
  }
  // Drops what is left of the list before.
  void Trim() {
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(std::min(used_, items.size())), items.end());
    ahead.erase(ahead.begin() + static_cast<std::ptrdiff_t>(std::min(aheadUsed_, ahead.size())), ahead.end());
  }

 private:
  DrawItem& Next(bool clipped, const Rect& clip) {
    std::vector<DrawItem>& list = intoAhead_ ? ahead : items;
    size_t& used = intoAhead_ ? aheadUsed_ : used_;
    if (used >= list.size()) list.emplace_back();
    DrawItem& d = list[used++];
    d.clipped = clipped;
    d.clip = clip;
    return d;
  }
  size_t used_ = 0, aheadUsed_ = 0;
  bool intoAhead_ = false;
};

}  // namespace engine
