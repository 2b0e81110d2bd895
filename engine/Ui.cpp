/*
 * Works out where widgets lie on the canvas and turns their values into sizes and local positions.
 * Slider, scroll view and layout write straight into the transforms of other objects, using the
 * sizes in place at the time of the call, so a list has to be arranged before the scroll view
 * around it is applied. The stick joins two sources, a held pointer and the world's input axis,
 * and is worked out afresh on each read. Y points up throughout: a rectangle's y is its bottom
 * edge.
 */
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {

// Rectangles that don't meet give a width or height of 0, not a negative one: spans 0..10 and
// 20..30 give l = 20, r = 10 and so w = 0.
Rect Rect::Intersect(const Rect& o) const {
  float l = std::max(x, o.x), b = std::max(y, o.y);
  float r = std::min(x + w, o.x + o.w), t = std::min(y + h, o.y + o.h);
  return {l, b, std::max(0.0f, r - l), std::max(0.0f, t - b)};
}

Rect RectTransform::canvasRect() const {
  // The object's position is its pivot point, so the lower left corner lies pivot times size
  // before it: x 300, width 200 and pivot 0.5 give a left edge of 200. Rotation is not counted.
  Vec3 p = gameObject().position();
  Vec3 s = gameObject().lossyScale();
  float w = size.x * s.x, h = size.y * s.y;
  return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

std::string Text::displayText() const {
  std::string out;
  out.reserve(text.size());
  for (size_t from = 0;;) {
    size_t at = text.find("<br>", from);
    out.append(text, from, at == std::string::npos ? std::string::npos : at - from);
    if (at == std::string::npos) return out;
    out += '\n';
    from = at + 4;
  }
}

void Button::Click() {
  if (!interactable) return;
  if (onClick) {
    auto fn = onClick;  // the handler may replace onClick or remove the button
    fn();
  }
}

// ---- Slider ----

void Slider::SetMinValue(float v) {
  min_ = v;
  // The other end moves along, because std::clamp in SetValue needs min_ <= max_.
  if (max_ < min_) max_ = min_;
  SetValue(value_);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  SetValue(value_);
}
void Slider::SetValue(float v) {
  value_ = std::clamp(v, min_, max_);
  Apply();
}
void Slider::SetDirection(FillDirection d) {
  direction_ = d;
  Apply();
}
float Slider::normalizedValue() const {
  // An empty range would divide by zero; it shows as an empty bar.
  if (max_ == min_) return 0;
  return (value_ - min_) / (max_ - min_);
}
void Slider::Apply() {
  GameObject* f = fill.get();
  RectTransform* track = gameObject().rect();
  if (!f || !track || !f->rect()) return;
  RectTransform* fr = f->rect();
  float W = track->size.x, H = track->size.y;
  float t = normalizedValue();
  fr->size.x = W * t;
  // Centres the fill vertically on the track whatever the two pivots are: with both at 0, H = 40
  // and a fill 20 high, y is 20 - 10 = 10, so it covers 10..30.
  float y = (0.5f - track->pivot.y) * H + (fr->pivot.y - 0.5f) * fr->size.y;
  if (direction_ == FillDirection::LeftToRight) {
    fr->pivot.x = 0;
    f->SetLocalPosition({-track->pivot.x * W, y, f->localPosition().z});
  } else {
    fr->pivot.x = 1;
    f->SetLocalPosition({(1 - track->pivot.x) * W, y, f->localPosition().z});
  }
}

// ---- VerticalLayout ----

void VerticalLayout::Arrange() {
  RectTransform* self = gameObject().rect();
  if (!self) return;
  // y is the distance down from the top edge: padding 10, spacing 16 and rows of 100 and 50 put
  // the row tops at 10 and 126.
  float y = paddingTop;
  bool first = true;
  for (GameObject* c : gameObject().children()) {
    if (!c->activeSelf() || !c->rect()) continue;
    RectTransform* r = c->rect();
    if (!first) y += spacing;
    first = false;
    float h = r->size.y * c->localScale().y;
    float top = (1 - self->pivot.y) * self->size.y - y;  // local y of this row's top edge
    float localY = top - (1 - r->pivot.y) * h;
    float localX = (0.5f - self->pivot.x) * self->size.x + (r->pivot.x - 0.5f) * r->size.x * c->localScale().x;
    c->SetLocalPosition({localX, localY, c->localPosition().z});
    y += h;
  }
  y += paddingBottom;
  self->size.y = y;
}

// ---- ScrollView ----

float ScrollView::maxOffset() const {
  GameObject* c = content.get();
  RectTransform* vp = gameObject().rect();
  if (!c || !c->rect() || !vp) return 0;
  return std::max(0.0f, c->rect()->size.y - vp->size.y);
}

void ScrollView::ScrollBy(float pixels) { ScrollTo(offset_ + pixels); }

void ScrollView::ScrollTo(float pixels) {
  offset_ = std::clamp(pixels, 0.0f, maxOffset());
  Apply();
}

void ScrollView::Apply() {
  GameObject* c = content.get();
  RectTransform* vp = gameObject().rect();
  if (!c || !c->rect() || !vp) return;
  // The content may have shrunk since the offset was set, so it is clamped again.
  offset_ = std::clamp(offset_, 0.0f, maxOffset());
  RectTransform* cr = c->rect();
  float top = (1 - vp->pivot.y) * vp->size.y;
  float x = (0.5f - vp->pivot.x) * vp->size.x + (cr->pivot.x - 0.5f) * cr->size.x;
  c->SetLocalPosition({x, top - (1 - cr->pivot.y) * cr->size.y + offset_, c->localPosition().z});
}

// ---- Joystick ----

Vec2 Joystick::deflection() const {
  Vec2 d;
  if (held_) {
    Rect r = gameObject().rect() ? gameObject().rect()->canvasRect() : Rect{};
    Vec2 c = r.center();
    // With a range of 140, a pointer 70 pixels right of the centre gives 0.5; one 280 away gives
    // 2, which is cut to length 1 below with its direction kept.
    d = (pointer_ - c) * (1.0f / std::max(1.0f, handleRange));
  } else {
    d = world().input().axis();
  }
  float len = d.Length();
  if (len > 1) d = d * (1 / len), len = 1;
  if (len < deadZone) return {0, 0};
  return d;
}

float Joystick::Horizontal() const { return deflection().x; }
float Joystick::Vertical() const { return deflection().y; }

void Joystick::PointerAt(Vec2 canvas) {
  held_ = true;
  pointer_ = canvas;
}

void Joystick::Release() { held_ = false; }

void Joystick::Update(float) {
  GameObject* h = handle.get();
  if (!h) return;
  Vec2 d = deflection();
  Vec3 lp = h->localPosition();
  h->SetLocalPosition({d.x * handleRange, d.y * handleRange, lp.z});
}

// ---- placement helpers ----

void PlaceUi(GameObject& obj, Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot) {
  RectTransform* r = obj.rect();
  if (!r) return;
  r->size = size;
  r->pivot = pivot;
  GameObject* p = obj.parent();
  Vec2 origin;
  if (p && p->rect()) {
    RectTransform* pr = p->rect();
    // Local positions count from the parent's pivot: anchor 1, pivot 0.5 and width 400 give 200.
    origin = {(anchor.x - pr->pivot.x) * pr->size.x, (anchor.y - pr->pivot.y) * pr->size.y};
  } else {
    origin = {anchor.x * kCanvasWidth, anchor.y * kCanvasHeight};
  }
  obj.SetLocalPosition({origin.x + offset.x, origin.y + offset.y, obj.localPosition().z});
}

void StretchUi(GameObject& obj, float left, float bottom, float right, float top) {
  GameObject* p = obj.parent();
  Vec2 ps = (p && p->rect()) ? p->rect()->size : Vec2{kCanvasWidth, kCanvasHeight};
  Vec2 size{ps.x - left - right, ps.y - bottom - top};
  // The offset leads to the centre, to match the pivot: in a parent 400 wide, margins of 20 left
  // and 40 right give a width of 340 and an offset of 190, so the object covers 20..360.
  PlaceUi(obj, {0, 0}, {left + size.x / 2, bottom + size.y / 2}, size, {0.5f, 0.5f});
}

}  // namespace engine
