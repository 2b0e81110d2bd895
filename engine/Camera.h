#pragma once
// Orthographic camera. The view is 2 * orthographicSize world units tall and
// fills the 1080 x 1920 canvas, so with size 12 one world unit is 80 pixels.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Component {
  ENGINE_COMPONENT(Camera)
  ENGINE_NO_FRAME_HOOKS(Camera)
 public:
  float orthographicSize = 12;
  Color backgroundColor{0.45f, 0.7f, 0.35f, 1};
  // World units by which the world's sprites are drawn shifted (a shake):
  // only the picture moves; the camera's position and its conversions below
  // stay as they are.
  Vec2 drawOffset{0, 0};

  float pixelsPerUnit() const;
  // World point -> canvas pixels (y up, (0, 0) bottom-left); z is kept.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

}  // namespace engine
