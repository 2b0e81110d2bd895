/*
 * Turns the player's touch into an energy loss during a live run, then replaces the enemy with an
 * explosion and a sound.
 */
#include "game/Scene/MainGame/DiJiManager.h"

#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Comm/CommManager.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/RunFeedback.h"

namespace game {

void DiJiManager::OnTriggerEnter2D(engine::Collider2D& other) {
  // A further contact on an enemy already marked destroyed is dropped, so one enemy charges its 30
  // only once.
  if (other.gameObject().tag != "Player" || gameObject().destroyed()) return;
  GameSceneManager* run = GameSceneManager::instance();
  if (!run || run->isEnd) return;  // the run's figures are final once it has ended
  // The subtraction has no floor: 20 becomes -10.
  run->planecurrentnengliang -= kCost;
  run->InitView();
  if (RunFeedback* feedback = RunFeedback::instance()) feedback->OnEnemyHit(kCost);
  CommManager::AddPrefabForObject("Prefabs/Obj/Boom", gameObject().position());
  CommController::PlayYinXiaoByPathAndYinLiang(kSound, 1);
  world().Destroy(gameObject());
}

}  // namespace game
