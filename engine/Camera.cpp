/*
 * Maps points between world units and canvas pixels, with the camera's position at the canvas
 * centre; its rotation is ignored.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

float Camera::pixelsPerUnit() const { return kCanvasHeight / (2 * orthographicSize); }

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
  Vec3 c = gameObject().position();
  float ppu = pixelsPerUnit();
  return {(w.x - c.x) * ppu + kCanvasWidth / 2, (w.y - c.y) * ppu + kCanvasHeight / 2, w.z};
}

// Removes the centre shift before dividing: at size 12, x = 620 gives (620 - 540) / 80 = 1 unit
// right of the camera.
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  Vec3 c = gameObject().position();
  float ppu = pixelsPerUnit();
  return {(s.x - kCanvasWidth / 2) / ppu + c.x, (s.y - kCanvasHeight / 2) / ppu + c.y, s.z};
}

}  // namespace engine
