#include "game/Scene/MainGame/BackgroundScroller.h"

#include <cmath>

#include "engine/GameObject.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

void BackgroundScroller::Update(float dt) {
  GameSceneManager* run = GameSceneManager::instance();
  if (!run || run->isPause) return;
  const int n = gameObject().childCount();
  if (n == 0 || tileHeight <= 0) return;
  const float stack = tileHeight * static_cast<float>(n);
  // A step of whole stacks leaves every tile where it was: only the rest moves,
  // so no speed, however large, makes the wrap below loop for long.
  float step = run->planespeed * dt;
  if (!std::isfinite(step)) return;
  step = std::fmod(step, stack);
  for (engine::GameObject* tile : gameObject().children()) {
    engine::Vec3 p = tile->localPosition();
    p.y -= step;
    // Below the view by a whole tile: wrap to the top of the stack.
    while (p.y <= -tileHeight) p.y += stack;
    tile->SetLocalPosition(p);
  }
}

}  // namespace game
