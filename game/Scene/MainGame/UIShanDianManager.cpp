/*
 * Moves the icon straight toward toPosition on each update and destroys it once it is within half
 * a unit of the target's height.
 */
#include "game/Scene/MainGame/UIShanDianManager.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

void UIShanDianManager::Start() { moveSpeed = 2000; }

void UIShanDianManager::Update(float dt) { MoveTo(dt); }

void UIShanDianManager::MoveTo(float dt) {
  engine::GameObject& self = gameObject();
  engine::Vec3 p = self.position();
  if (std::fabs(toPosition.y - p.y) < 0.5f) world().Destroy(self);
  // The step scales with dt: 0.01 s at speed 2000 is 20 units.
  self.SetPosition(engine::MoveTowards(p, toPosition, moveSpeed * dt));
}

}  // namespace game
