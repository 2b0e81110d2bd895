#pragma once
// A star: touched by the player it adds one to the run's stars and flies to the counter.
// Sits beside ChangJingManager and a trigger collider; touches by objects
// not tagged "Player" are ignored. Contacts count while the run is paused too.
#include "engine/Component.h"

namespace game {

class StarManager : public engine::Component {
  ENGINE_COMPONENT(StarManager)
  ENGINE_CLONEABLE(StarManager)
 public:
  static constexpr const char* kSound = "star";
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
