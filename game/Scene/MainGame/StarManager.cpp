#include "game/Scene/MainGame/StarManager.h"

#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Scene/MainGame/GameSceneManager.h"

namespace game {

void StarManager::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "Player" || gameObject().destroyed()) return;
  GameSceneManager* run = GameSceneManager::instance();
  // Once the run has ended its counters are final: the panel books and shows them.
  if (!run || run->isEnd) return;
  run->starcount += 1;
  run->InitView();
  run->GetStar(gameObject().position().xy());
  CommController::PlayYinXiaoByPathAndYinLiang(kSound, 1);
  world().Destroy(gameObject());
}

}  // namespace game
