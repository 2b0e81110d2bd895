/*
 * Moves an icon straight toward toPosition at 2000 units a second and destroys it once its height
 * is within half a unit of the target's.
 */
#include "game/Scene/MainGame/UIStarManager.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

void UIStarManager::Start() { moveSpeed = 2000; }

void UIStarManager::Update(float dt) { MoveTo(dt); }

void UIStarManager::MoveTo(float dt) {
  engine::GameObject& self = gameObject();
  engine::Vec3 p = self.position();
  if (std::fabs(toPosition.y - p.y) < 0.5f) world().Destroy(self);
  self.SetPosition(engine::MoveTowards(p, toPosition, moveSpeed * dt));
}

}  // namespace game
