#pragma once
// A flying icon from a collected pickup to its counter on the display. Moves
// every frame, also while the run is paused, and goes once it is within half
// a pixel of its target's height. UIStarManager and UIShanDianManager are the
// two kinds.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class FlyingIcon : public engine::Component {
 public:
  engine::Vec3 toPosition{0, 0, 0};  // canvas pixels, set by the run controller
  float moveSpeed = 0;               // canvas pixels per second, 2000 from start

  void Start() override;
  void Update(float dt) override;
  void MoveTo(float dt);
};

}  // namespace game
