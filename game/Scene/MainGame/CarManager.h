#pragma once
// A car riding on a landmark: drives right at 1 world unit per second until
// x = 10, at its own height above the landmark. Keeps driving while paused.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class CarManager : public engine::Component {
  ENGINE_COMPONENT(CarManager)
  ENGINE_CLONEABLE(CarManager)
 public:
  engine::Vec2 lastPosition{0, 0};
  float speed = 0;
  float selfY = 0;  // height above the landmark (the landmark is created at y = 12)

  void Start() override;
  void Update(float dt) override;
  void MoveTo(float dt);
};

}  // namespace game
