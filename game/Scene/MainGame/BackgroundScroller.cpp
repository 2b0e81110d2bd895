#include "game/Scene/MainGame/BackgroundScroller.h"

#include "engine/GameObject.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

void BackgroundScroller::Update(float dt) {
  GameSceneManager* run = GameSceneManager::instance();
  if (!run || run->isPause) return;
  const int n = gameObject().childCount();
  if (n == 0 || tileHeight <= 0) return;
  const float step = run->planespeed * dt;
  for (engine::GameObject* tile : gameObject().children()) {
    engine::Vec3 p = tile->localPosition();
    p.y -= step;
    // Below the view by a whole tile: wrap to the top of the stack.
    while (p.y <= -tileHeight) p.y += tileHeight * static_cast<float>(n);
    tile->SetLocalPosition(p);
  }
}

}  // namespace game
