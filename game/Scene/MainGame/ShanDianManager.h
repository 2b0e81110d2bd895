#pragma once
// A lightning: touched by the player it adds 30 energy, up to the capacity.
// Sits beside ChangJingManager and a trigger collider; touches by objects
// not tagged "Player" are ignored. Contacts count while the run is paused too.
#include "engine/Component.h"

namespace game {

class ShanDianManager : public engine::Component {
  ENGINE_COMPONENT(ShanDianManager)
  ENGINE_CLONEABLE(ShanDianManager)
 public:
  static constexpr float kEnergy = 30;               // the energy it adds at most
  static constexpr const char* kSound = "shandian";
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
