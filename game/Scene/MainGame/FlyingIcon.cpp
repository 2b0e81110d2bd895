/*
 * Steps an icon toward toPosition by at most moveSpeed * dt each frame, about 33 pixels at 60
 * frames a second.
 */
#include "game/Scene/MainGame/FlyingIcon.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

void FlyingIcon::Start() { moveSpeed = 2000; }

void FlyingIcon::Update(float dt) { MoveTo(dt); }

void FlyingIcon::MoveTo(float dt) {
  engine::GameObject& self = gameObject();
  engine::Vec3 p = self.position();
  if (std::fabs(toPosition.y - p.y) < 0.5f) world().Destroy(self);
  self.SetPosition(engine::MoveTowards(p, toPosition, moveSpeed * dt));
}

}  // namespace game
