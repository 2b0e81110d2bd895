/*
 * Start fixes the height offset once, and each Update re-aims at x = 10 from the parent's current
 * height.
 */
#include "game/Scene/MainGame/CarManager.h"

#include "engine/GameObject.h"

namespace game {

void CarManager::Start() {
  speed = 1;
  // With the parent at 12, a car at 15 stores 3; once the parent is at 5 it aims for y = 8.
  selfY = gameObject().position().y - 12;
}

void CarManager::Update(float dt) { MoveTo(dt); }

void CarManager::MoveTo(float dt) {
  engine::GameObject& self = gameObject();
  float parentY = self.parent() ? self.parent()->position().y : 0.0f;
  lastPosition = {10, parentY + selfY};
  self.SetPosition(engine::MoveTowards(self.position(), {lastPosition.x, lastPosition.y, 0}, speed * dt));
}

}  // namespace game
