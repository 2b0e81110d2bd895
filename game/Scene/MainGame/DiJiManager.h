#pragma once
// An enemy plane: touched by the player it takes 30 energy, explodes and goes.
// Sits beside ChangJingManager and a trigger collider; touches by objects
// not tagged "Player" are ignored. Contacts count while the run is paused too.
#include "engine/Component.h"

namespace game {

class DiJiManager : public engine::Component {
  ENGINE_COMPONENT(DiJiManager)
  ENGINE_CLONEABLE(DiJiManager)
 public:
  static constexpr float kCost = 30;               // the energy a hit takes
  static constexpr const char* kSound = "baozha";  // the explosion's
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
