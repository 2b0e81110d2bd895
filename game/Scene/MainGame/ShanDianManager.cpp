/*
 * On contact with the player, raises the run's energy up to its capacity, reports the gain to the
 * feedback, the run and the sound, then destroys itself.
 */
#include "game/Scene/MainGame/ShanDianManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/World.h"
#include "game/Comm/CommController.h"
#include "game/Scene/MainGame/GameSceneManager.h"
#include "game/Scene/MainGame/RunFeedback.h"

namespace game {

void ShanDianManager::OnTriggerEnter2D(engine::Collider2D& other) {
  // The destroyed check keeps a second contact from adding energy again.
  if (other.gameObject().tag != "Player" || gameObject().destroyed()) return;
  GameSceneManager* run = GameSceneManager::instance();
  if (!run || run->isEnd) return;  // the run's figures are final once it has ended
  // Kept to report the real gain: at 90 of 100 the cap leaves 100, so the label gets 10, not 30.
  const float before = run->planecurrentnengliang;
  run->planecurrentnengliang = std::min(run->planecurrentnengliang + kEnergy, run->planemaxnengliang);
  if (RunFeedback* feedback = RunFeedback::instance()) feedback->OnEnergyAdded(run->planecurrentnengliang - before);
  run->GetShanDian(gameObject().position().xy());
  CommController::PlayYinXiaoByPathAndYinLiang(kSound, 1);
  run->InitView();
  world().Destroy(gameObject());
}

}  // namespace game
