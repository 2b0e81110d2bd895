#pragma once
// The scrolling behaviour on the root of every landmark, decoration, star,
// lightning and enemy: moves the object from where it was created toward a
// target point below the view and removes it there. Frozen while the run is
// paused.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class ChangJingManager : public engine::Component {
  ENGINE_COMPONENT(ChangJingManager)
  ENGINE_CLONEABLE(ChangJingManager)
 public:
  // Before start: how far below y = -12 the object travels before it goes.
  // From start on: the vanish height, -12 minus that distance.
  float xiaoshijuli = 0;
  float speed = 0;                 // world units per second, set by the spawner
  engine::Vec2 lastPosition{0, 0}; // target; aimed enemies get it from the spawner
  bool isChangJing = false;        // a landmark

  void Start() override;
  void Update(float dt) override;
  void MoveTo(float dt);

 private:
  float routeExtent_ = 0;  // a landmark's route value, kept for clearing the landmark flag
  bool clearedFlag_ = false;
};

}  // namespace game
